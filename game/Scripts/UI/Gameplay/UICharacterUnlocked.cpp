/*
 * Opens the unlock panel and puts a live unit on a small stage behind it. ShowUnitPreview goes
 * from the selected level to its unlock list, then to a copy of the base unit set up with the
 * first entry.
 */
#include "Scripts/UI/Gameplay/UICharacterUnlocked.h"

#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game
{

void UICharacterUnlocked::ShowUnitPreview()
{
    const LevelSettings* level = LevelManager::SelectedLevel();
    if (!level)
    {
        return;
    }
    // Checked before anything is shown, so a level that unlocks nobody opens no empty panel and
    // plays no sound.
    const std::vector<UnitSettings*> units = level->UnitsToUnlock();
    if (units.empty())
    {
        return;
    }
    if (engine::GameObject* holder = previewHolder.Get())
    {
        holder->SetActive(true);
    }
    sfx.Play();

    engine::GameObject* point = unitPreviewSpawnPoint.Get();
    if (!point)
    {
        engine::Log::Error("ui", "the unlocked character's preview has no spawn point; no unit is shown");
        return;
    }
    // The stage (and the camera filming it for the screen) wakes only for the preview.
    point->SetActive(true);
    engine::GameObject* copy = engine::Templates::Instantiate(
        UnitManager::unitBase(), point->transform.Position(), point->transform.Rotation(), &point->transform);
    Unit* unit = copy ? copy->GetComponent<Unit>() : nullptr;
    if (!unit)
    {
        if (copy)
        {
            // A copy without a Unit cannot be set up, so it is removed rather than left standing
            // on the stage.
            engine::World::Destroy(copy);
        }
        return;
    }
    // The shared template becomes this character only here; the reference is stored after that, so
    // PreviewUnit does not hand out a unit before its setup.
    unit->Init(units.front(), true);
    previewUnit = unit;
}

Unit* UICharacterUnlocked::PreviewUnit() const
{
    return previewUnit.Get();
}

} // namespace game
