/*
 * Turns a press on the world map into the start of a level. Update waits for the primary pointer
 * to go down and asks SpotAt, which first rules out hidden maps and presses on the interface and
 * only then casts a ray into the 3D world.
 */
#include "Scripts/UI/Main_Menu/Map_Screen/UILevelPicker.h"

#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/World_Map/LevelSpot.h"
#include "Scripts/UI/Main_Menu/Map_Screen/LocationsScreenManager.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"

namespace game
{

// Keeps a camera that was set beforehand and looks for the main one only when there is none.
void UILevelPicker::Awake()
{
    if (!mainCamera)
    {
        mainCamera = engine::Camera::Main();
    }
}

bool UILevelPicker::HitsInterface(engine::Vector2 screenPoint) const
{
    // What holds the pages (the strip, the menu's root) may take presses for its swipes; a press
    // there is still on the map. Anything else hit (a button, a bar, a card) is the interface's.
    const engine::Transform* page = locations ? &locations->GetTransform() : nullptr;
    for (const engine::UiRaycastHit& hit : engine::EventSystem::RaycastAll(screenPoint))
    {
        const engine::Transform* hitTransform = hit.gameObject ? &hit.gameObject->transform : nullptr;
        // Only the page itself and its ancestors let a press through. The page's own children,
        // such as its buttons, block it, and so does a hit without an object.
        const bool holdsPage =
            page && hitTransform && (hitTransform == page || page->IsChildOf(hitTransform));
        if (!holdsPage)
        {
            return true;
        }
    }
    return false;
}

LevelSpot* UILevelPicker::SpotAt(engine::Vector2 screenPoint) const
{
    engine::Camera* camera = mainCamera.Get();
    // The order matters: IsMapShown ends the test before the interface is searched for hits.
    if (!camera || !locations || !locations->IsMapShown() || HitsInterface(screenPoint))
    {
        return nullptr;
    }
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit) || !hit.collider)
    {
        return nullptr;
    }
    // The spot is looked for on the collider's own object, so both have to sit together.
    LevelSpot* spot = hit.collider->GetGameObject().GetComponent<LevelSpot>();
    if (!spot || !spot->levelSettings() || !spot->levelSettings()->IsUnlocked())
    {
        return nullptr;
    }
    return spot;
}

void UILevelPicker::Update()
{
    const std::optional<engine::PointerState> pointer = engine::EventSystem::PrimaryPointer();
    if (!pointer || !pointer->pressedThisFrame)
    {
        return;
    }
    if (LevelSpot* spot = SpotAt(pointer->position))
    {
        // Selected before loading, since LoadScene is told only which scene to open, not which
        // level.
        LevelManager::SelectLevel(spot->levelSettings());
        LevelManager::LoadScene(SceneType::Game);
    }
}

} // namespace game
