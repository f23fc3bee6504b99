#include "Scripts/UI/Main_Menu/Map_Screen/WorldMapStage.h"

#include "Scripts/Game/World_Map/WorldMapTemplates.h"
#include "Scripts/UI/Main_Menu/Map_Screen/LocationsScreenManager.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"

#include <cmath>

namespace game
{

namespace
{
// Degrees the camera looks down on the maps' ground: a bird's-eye view that keeps some depth.
constexpr float GroundTilt = 58.0f;
// World units of map (along its depth, times the tilt's sine) the camera's height should frame.
constexpr float FramedDepth = 28.0f;
// Share of the screen's height the maps sit above its middle: the play button and the bottom bar
// cover the lowest part of the screen.
constexpr float RaisedBy = 0.12f;
} // namespace

void MenuScene::BuildWorldMaps(engine::GameObject& menuScreen, engine::GameObject& mainCamera)
{
    WorldMapTemplates::Register();
    engine::GameObject* root = engine::GameObject::Create("World Maps");
    const auto* camera = mainCamera.GetComponent<engine::Camera>();
    const float fieldOfView = camera ? camera->fieldOfView : 60.0f;
    const float halfHeight = std::tan(fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float distance = FramedDepth * std::sin(GroundTilt * 3.14159265f / 180.0f) * 0.5f / halfHeight;
    const engine::Quaternion view = mainCamera.transform.Rotation();
    root->transform.localPosition =
        mainCamera.transform.Position() +
        view * engine::Vector3{0.0f, RaisedBy * 2.0f * halfHeight * distance, distance};
    root->transform.localRotation = view * engine::Quaternion::Euler(-GroundTilt, 0.0f, 0.0f);
    if (auto* locations = menuScreen.GetComponentInChildren<LocationsScreenManager>(true))
    {
        locations->mapsRoot = root;
    }
}

} // namespace game
