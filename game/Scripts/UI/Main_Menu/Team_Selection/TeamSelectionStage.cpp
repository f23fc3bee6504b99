#include "Scripts/UI/Main_Menu/Team_Selection/TeamSelectionStage.h"

#include "Scripts/UI/Main_Menu/Team_Selection/UnitPreview.h"
#include "Scripts/UI/Main_Menu/Team_Selection/UnitRotation.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/RenderTexture.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"

#include <memory>

namespace game
{

// Far below the world maps, the preview camera sees the unit alone; its texture clears to nothing, so
// the page shows through around the unit and a black tint makes a silhouette.
void MenuScene::BuildTeamSelectionStage(engine::GameObject& menuScreen)
{
    UnitPreview* preview = menuScreen.GetComponentInChildren<UnitPreview>(true);
    if (!preview)
    {
        return;
    }
    engine::GameObject* stage = engine::GameObject::Create("Team Preview Stage");
    stage->transform.localPosition = {0.0f, -400.0f, 0.0f};
    engine::GameObject* holder = engine::GameObject::Create("Unit Preview Holder", &stage->transform);
    engine::GameObject* spawnPoint = engine::GameObject::Create("Unit Spawn Point", &holder->transform);
    // The camera stands where the sun comes from, so the unit is seen lit, turned a little to show
    // its weapon side.
    spawnPoint->transform.localRotation = engine::Quaternion::Euler(0.0f, 160.0f, 0.0f);
    engine::GameObject* eye = engine::GameObject::Create("Team Preview Camera", &stage->transform);
    eye->transform.localPosition = {0.0f, 1.32f, -4.9f}; // the big-headed, helmeted soldier whole
    eye->transform.localRotation = engine::Quaternion::Euler(6.0f, 0.0f, 0.0f);
    eye->AddComponent<engine::Camera>()->fieldOfView = 36.0f;
    auto texture = std::make_shared<engine::RenderTexture>(512, 512);
    auto* target = eye->AddComponent<engine::CameraTarget>();
    target->texture = texture;
    target->transparent = true;

    preview->spawnPoint = spawnPoint;
    preview->previewTarget = target;
    if (auto* image = preview->GetGameObject().GetComponent<engine::RawImage>())
    {
        image->texture = texture;
    }
    if (UnitRotation* rotation = menuScreen.GetComponentInChildren<UnitRotation>(true))
    {
        rotation->unitPreviewHolder = holder;
    }
}

} // namespace game
