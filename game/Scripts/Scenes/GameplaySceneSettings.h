#pragma once
// GameplaySceneSettings ("Gameplay/Scene"): where the battle scene's fixed pieces stand and how big
// its volumes are. The scene's structure is code; these are the numbers an author tunes.

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"

#include <vector>

namespace game
{

class GameplaySceneSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "GameplaySceneSettings";

    // The battle rig.
    float rigSpeed = 1.5f;
    float maxDistanceFromLastUnit = 5.0f;
    // Covers count while they overlap this volume (relative to the rig).
    engine::Vector3 playableAreaCenter{0.0f, 1.0f, 14.0f};
    engine::Vector3 playableAreaSize{12.0f, 4.0f, 24.0f};
    // Zombies inside this volume are the squad's targets (relative to the rig).
    engine::Vector3 enemyAreaCenter{0.0f, 1.0f, 20.0f};
    engine::Vector3 enemyAreaSize{12.0f, 4.0f, 34.0f};
    // The camera, relative to the rig.
    engine::Vector3 cameraPosition{0.0f, 14.0f, -9.0f};
    engine::Vector3 cameraEulerAngles{45.0f, 0.0f, 0.0f};
    float cameraFieldOfView = 50.0f;
    // Where the camera holder travels between (local to the rig's forward operator), and its
    // distance ahead of the rig with the drawer closed.
    struct Viewpoint
    {
        engine::Vector3 position;
        engine::Vector3 eulerAngles;
    };
    std::vector<Viewpoint> cameraViewpoints{{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}};
    float cameraForwardDistance = 14.0f;
    // The squad's starting line.
    engine::Vector3 unitSpawnerPosition{0.0f, 0.0f, 2.0f};
    float unitSpawnRange = 2.0f;

    void Read(engine::AssetReader& reader) override;
    void Validate(engine::AssetReader& reader) override;
};

} // namespace game
