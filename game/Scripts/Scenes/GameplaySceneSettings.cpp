/*
 * Fills the battle scene's numbers from an asset and replaces unusable ones with the defaults
 * declared in the class. Read copies the fields by name and handles the viewpoint list apart,
 * since it must never end up empty through bad entries. Validate then works on the values already
 * stored, so it has to run after Read.
 */
#include "Scripts/Scenes/GameplaySceneSettings.h"

#include <string>

namespace game
{

void GameplaySceneSettings::Read(engine::AssetReader& reader)
{
    reader.Read("rigSpeed", rigSpeed);
    reader.Read("maxDistanceFromLastUnit", maxDistanceFromLastUnit);
    reader.Read("playableAreaCenter", playableAreaCenter);
    reader.Read("playableAreaSize", playableAreaSize);
    reader.Read("enemyAreaCenter", enemyAreaCenter);
    reader.Read("enemyAreaSize", enemyAreaSize);
    reader.Read("cameraPosition", cameraPosition);
    reader.Read("cameraEulerAngles", cameraEulerAngles);
    reader.Read("cameraFieldOfView", cameraFieldOfView);
    reader.Read("cameraForwardDistance", cameraForwardDistance);
    if (const std::optional<engine::AssetReader> list = reader.Array("cameraViewpoints"))
    {
        // Entries are gathered apart and count just when both position and angles are read: three
        // entries, one without eulerAngles, give two viewpoints. If none qualifies, the list
        // already held stays.
        std::vector<Viewpoint> read;
        for (std::size_t i = 0; i < list->Size(); ++i)
        {
            const engine::AssetReader entry = list->Item(i);
            Viewpoint point;
            if (entry.Read("position", point.position) && entry.Read("eulerAngles", point.eulerAngles))
            {
                read.push_back(point);
            }
        }
        if (!read.empty())
        {
            cameraViewpoints = std::move(read);
        }
    }
    reader.Read("unitSpawnerPosition", unitSpawnerPosition);
    reader.Read("unitSpawnRange", unitSpawnRange);
}

void GameplaySceneSettings::Validate(engine::AssetReader& reader)
{
    GameplaySceneSettings defaults;
    auto positive = [&](const char* field, float& value, float fallback)
    {
        // Written as a negated comparison so that NaN, which fails every ordering test, is
        // replaced too.
        if (!(value > 0.0f))
        {
            reader.Error(field, "must be above 0; using the default");
            value = fallback;
        }
    };
    auto positiveSize = [&](const char* field, engine::Vector3& size, engine::Vector3 fallback)
    {
        // One bad axis replaces the whole vector: a playable area of 20, 0, 30 becomes 12, 4, 24,
        // not 20, 4, 30.
        if (!(size.x > 0.0f && size.y > 0.0f && size.z > 0.0f))
        {
            reader.Error(field, "must be above 0 on every axis; using the default");
            size = fallback;
        }
    };
    positive("rigSpeed", rigSpeed, defaults.rigSpeed);
    positive("maxDistanceFromLastUnit", maxDistanceFromLastUnit, defaults.maxDistanceFromLastUnit);
    positive("cameraFieldOfView", cameraFieldOfView, defaults.cameraFieldOfView);
    positive("unitSpawnRange", unitSpawnRange, defaults.unitSpawnRange);
    positiveSize("playableAreaSize", playableAreaSize, defaults.playableAreaSize);
    positiveSize("enemyAreaSize", enemyAreaSize, defaults.enemyAreaSize);
}

} // namespace game
