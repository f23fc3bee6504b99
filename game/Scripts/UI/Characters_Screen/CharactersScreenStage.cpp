/*
 * Builds the set that the characters screen shows as a picture: a row object with the unit
 * spawner, and a camera that draws into a texture. The screen's RawImage displays that texture, so
 * the row appears inside the UI. The links run both ways: the camera controller gets the spawner
 * and the screen, and the screen gets the controller and the stage.
 */
#include "Scripts/Scenes/MenuScene.h"
#include "Scripts/UI/Characters_Screen/CameraController.h"
#include "Scripts/UI/Characters_Screen/CharacterSpawner.h"
#include "Scripts/UI/Characters_Screen/CharactersScreenManager.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/RenderTexture.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"

#include <memory>

namespace game
{

// Below the world maps and the team page's stage, the row stands alone before its own camera. The
// stage sleeps (no units updating, no camera drawing) until the screen opens.
void MenuScene::BuildCharactersStage(engine::GameObject& menuScreen)
{
    CharactersScreenManager* screen = menuScreen.GetComponentInChildren<CharactersScreenManager>(true);
    if (!screen)
    {
        return;
    }
    engine::GameObject* stage = engine::GameObject::Create("Characters Stage", nullptr, false);
    stage->transform.localPosition = {0.0f, -600.0f, 0.0f};
    engine::GameObject* row = engine::GameObject::Create("Character Row", &stage->transform);
    auto* spawner = row->AddComponent<CharacterSpawner>();
    engine::GameObject* eye = engine::GameObject::Create("Characters Camera", &stage->transform);
    // Position and tilt are local to the stage, so moving the stage carries row and camera
    // together and the framing stays the same.
    eye->transform.localPosition = {0.0f, 1.16f, -6.4f};
    eye->transform.localRotation = engine::Quaternion::Euler(4.0f, 0.0f, 0.0f);
    eye->AddComponent<engine::Camera>()->fieldOfView = 38.0f;
    // Sized to the screen once, when the stage is built; the camera target and the RawImage share
    // this one texture.
    auto texture = std::make_shared<engine::RenderTexture>(engine::Screen::Width(), engine::Screen::Height());
    auto* target = eye->AddComponent<engine::CameraTarget>();
    target->texture = texture;
    target->transparent = true;
    auto* camera = eye->AddComponent<CameraController>();
    camera->characterSpawner = spawner;
    camera->charactersScreenManager = screen;

    screen->cameraController = camera;
    screen->stage = stage;
    // A screen without a RawImage still gets its stage and controller; only the picture is left
    // out.
    if (auto* view = screen->GetGameObject().GetComponentInChildren<engine::RawImage>(true))
    {
        view->texture = texture;
    }
}

} // namespace game
