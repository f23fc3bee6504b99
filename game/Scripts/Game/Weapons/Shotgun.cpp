/*
 * Launches all pellets of a shot first, then gives the feedback once.
 */
#include "Scripts/Game/Weapons/Shotgun.h"

namespace game
{

void Shotgun::Fire()
{
    for (int i = 0; i < shotBulletCount; ++i)
    {
        InstantiateBullet();
    }
    ShotFeedback();
}

} // namespace game
