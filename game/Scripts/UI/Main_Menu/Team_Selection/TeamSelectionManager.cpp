/*
 * Drives a one-unit-at-a-time view of the roster. The paging buttons move currentUnitIndex and
 * pass it to ShowUnit, which refreshes the preview, the stats, the buttons, the add icons and the
 * new-units mark. Two indices are kept: currentUnitIndex belongs to the component and is where
 * paging continues, while the starred index lives in the world's state and records what was shown
 * last. ShowUnit writes only the starred one, so a caller that wants paging to go on from its unit
 * also needs SetIndex.
 */
#include "Scripts/UI/Main_Menu/Team_Selection/TeamSelectionManager.h"

#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/UI/Main_Menu/SelectionButton.h"
#include "Scripts/UI/Main_Menu/Team_Selection/SelectionManager.h"
#include "Scripts/UI/Main_Menu/Team_Selection/UIUnitsStats.h"
#include "Scripts/UI/Main_Menu/Team_Selection/UnitPreview.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game
{

namespace
{
struct ViewerState
{
    int starredUnitIndex = 0;
};

int LastIndex()
{
    // The cast comes before the subtraction, so an empty roster gives -1 instead of an unsigned
    // wrap, and ShowUnit then rejects index 0 as well.
    return static_cast<int>(UnitManager::UnitDataArray().size()) - 1;
}

bool TeamHasRoom()
{
    return UnitManager::teamCount() < SelectionManager::SlotCount();
}
} // namespace

int TeamSelectionManager::StarredUnitIndex()
{
    return engine::WorldState<ViewerState>::Get().starredUnitIndex;
}

void TeamSelectionManager::SetStarredUnitIndex(int index)
{
    engine::WorldState<ViewerState>::Get().starredUnitIndex = index;
}

void TeamSelectionManager::Awake()
{
    currentUnitIndex = UnitManager::bestAvailableUnitIndex();
    if (engine::Button* button = previousButton.Get())
    {
        previousClick = button->onClick.Add<&TeamSelectionManager::PreviousUnit>(this);
    }
    if (engine::Button* button = nextButton.Get())
    {
        nextClick = button->onClick.Add<&TeamSelectionManager::NextUnit>(this);
    }
    UpdateNewUnitsMark();
}

void TeamSelectionManager::Start()
{
    if (automaticTeamScreenOpening)
    {
        CheckForNewCharacters();
    }
}

void TeamSelectionManager::ShowUnit(int index, bool /*forceUpdate*/)
{
    const auto& roster = UnitManager::UnitDataArray();
    if (index < 0 || index > LastIndex())
    {
        return;
    }
    UnitSettings* entry = roster[static_cast<std::size_t>(index)];
    if (engine::Button* button = previousButton.Get())
    {
        // Paging does not wrap around; with a single roster entry both buttons are off.
        button->interactable = index != 0;
    }
    if (engine::Button* button = nextButton.Get())
    {
        button->interactable = index != LastIndex();
    }
    if (UnitPreview* preview = unitPreview.Get())
    {
        preview->ShowUnit(entry);
    }
    if (UIUnitsStats* stats = unitsStats.Get())
    {
        stats->ShowUnit(entry, false);
    }
    if (entry->IsUnlocked())
    {
        // This has to come before UpdateNewUnitsMark below, so that the mark is worked out after
        // this unit counts as seen.
        entry->ShowToPlayer();
    }
    SetStarredUnitIndex(index);
    PulseAddIcons(entry->IsUnlocked() && !entry->IsSelected());
    UpdateNewUnitsMark();
}

void TeamSelectionManager::PulseAddIcons(bool pulse)
{
    for (const auto& held : addUnitIcons)
    {
        engine::GameObject* icon = held.Get();
        if (!icon)
        {
            continue;
        }
        // A stopped pulse leaves the icon at the scale it had.
        engine::Tween::Kill(icon->transform);
        if (pulse)
        {
            // The pulse must start from 1: an icon stopped halfway at 1.1 would otherwise swing
            // between 1.1 and 1.2. A full swing out and back takes 0.4 seconds.
            icon->transform.localScale = {1.0f, 1.0f, 1.0f};
            engine::Tween::Scale(icon->transform, PulseScale, PulseTime)
                .SetEase(engine::Ease::InOutQuad)
                .SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
}

void TeamSelectionManager::PreviousUnit()
{
    currentUnitIndex = std::max(currentUnitIndex - 1, 0);
    ShowUnit(currentUnitIndex, false);
}

void TeamSelectionManager::NextUnit()
{
    currentUnitIndex = std::min(currentUnitIndex + 1, LastIndex());
    ShowUnit(currentUnitIndex, false);
}

void TeamSelectionManager::SetIndex(int index)
{
    currentUnitIndex = index;
    SetStarredUnitIndex(index);
}

// Only moves the index and draws nothing, so it has to run before OnOpen, which shows whatever
// index it finds.
void TeamSelectionManager::UpdateIndex()
{
    currentUnitIndex = TeamHasRoom() && UnitManager::unlockedUnitsAvailable()
                           ? UnitManager::bestAvailableUnitIndex()
                           : UnitManager::bestUnlockedUnitIndex();
}

void TeamSelectionManager::OnOpen()
{
    ShowUnit(currentUnitIndex, false);
}

void TeamSelectionManager::CheckForNewCharacters()
{
    if (UnitManager::newUnitsAvailable() || (TeamHasRoom() && UnitManager::unlockedUnitsAvailable()))
    {
        if (SelectionButton* button = teamSelectionButton.Get())
        {
            button->HandleButtonPress();
        }
    }
}

void TeamSelectionManager::UpdateNewUnitsMark()
{
    if (engine::GameObject* mark = newUnitsMark.Get())
    {
        // IsNew already means unlocked during play and not seen yet.
        mark->SetActive(UnitManager::newUnitsAvailable());
    }
}

} // namespace game
