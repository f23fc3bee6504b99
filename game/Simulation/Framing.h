#pragma once
// Framing: whether the battle camera shows the squad where a player can see it, above the upgrade
// drawer's closed strip. Camera maths only, so it runs headless; the simulator measures every frame
// with it and a camera tuner can call it from a test.
//
// The view is the world's screen (540 x 960 pixels headless unless a test sets another size), origin
// at the bottom left as engine::Camera has it. A unit counts by its transform position (its feet):
// framed when that point is in front of the camera and projects inside the view at or above the
// strip's top edge.

#include "engine/core/Math.h"

namespace engine
{
class Camera;
}

namespace game
{

class Framing
{
public:
    // Pixels of the world's screen that the closed drawer's strip covers from the bottom edge: the
    // strip's height in the drawer's screen asset times the battle canvas's scale factor for this
    // screen (its reference resolution and match, and the player's interface size). 0, with a log
    // error, when the assets cannot be read.
    static float DrawerStripHeight();

    // True when `worldPoint` lies in front of `camera` and projects inside the screen with a y of at
    // least `stripHeight` pixels.
    static bool IsPointFramed(const engine::Camera& camera, engine::Vector3 worldPoint, float stripHeight);

    // True when every living unit of the squad is framed (also when none lives).
    static bool AreUnitsFramed(const engine::Camera& camera, float stripHeight);
};

} // namespace game
