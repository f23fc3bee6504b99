/*
 * Keeps one preview object per roster entry in a list and controls which of them is active.
 * ShowUnit hides the object of the entry shown before, finds or builds the new one, tints the
 * image and remembers the entry; PreviewOf is the linear search it uses for both lookups.
 * LateUpdate works apart from that and switches the camera target to match whether the image
 * overlaps the screen.
 */
#include "Scripts/UI/Main_Menu/Team_Selection/UnitPreview.h"

#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "engine/assets/Templates.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game
{

engine::GameObject* UnitPreview::PreviewOf(const UnitSettings* entry) const
{
    for (const auto& [owner, preview] : unitPreviews)
    {
        if (owner == entry)
        {
            return preview.Get();
        }
    }
    return nullptr;
}

void UnitPreview::ShowUnit(UnitSettings* entry)
{
    if (!entry)
    {
        return;
    }
    // Showing the same entry twice in a row skips the hide, so its object is not switched off and
    // on again.
    if (lastUnitSettings && lastUnitSettings != entry)
    {
        if (engine::GameObject* last = PreviewOf(lastUnitSettings))
        {
            last->SetActive(false);
        }
    }
    engine::GameObject* preview = PreviewOf(entry);
    if (!preview)
    {
        engine::GameObject* point = spawnPoint.Get();
        if (!point)
        {
            engine::Log::Error("ui", "the team preview has no spawn point; no unit is shown");
            return;
        }
        preview = engine::Templates::Instantiate(UnitManager::unitBase(), point->transform.Position(),
                                                 point->transform.Rotation(), &point->transform);
        Unit* unit = preview ? preview->GetComponent<Unit>() : nullptr;
        // A copy without a Unit cannot be set up, so it is destroyed instead of being left on the
        // spawn point. Nothing is added to unitPreviews, so the next call for this entry tries
        // again.
        if (!unit)
        {
            if (preview)
            {
                engine::World::Destroy(preview);
            }
            return;
        }
        unit->Init(entry, true);
        unitPreviews.emplace_back(entry, preview);
    }
    if (engine::Graphic* image = previewImage.Get())
    {
        image->color = entry->IsUnlocked() ? engine::Color::White() : engine::Color::Black();
    }
    preview->SetActive(true);
    lastUnitSettings = entry;
}

void UnitPreview::LateUpdate()
{
    engine::CameraTarget* target = previewTarget.Get();
    const engine::Graphic* image = previewImage.Get();
    if (!target || !image)
    {
        return;
    }
    const auto* rect = image->GetGameObject().GetComponent<engine::RectTransform>();
    const engine::Rect shown = rect ? rect->ScreenRect() : engine::Rect{};
    // Merely touching an edge counts as off screen: at a width of 1080, an image slid to x = 1080
    // fails the x test.
    const bool onScreen = image->IsActiveAndEnabled() && shown.XMax() > 0.0f && shown.YMax() > 0.0f &&
                          shown.x < static_cast<float>(engine::Screen::Width()) &&
                          shown.y < static_cast<float>(engine::Screen::Height());
    if (target->IsEnabled() != onScreen)
    {
        target->SetEnabled(onScreen);
    }
}

} // namespace game
