/*
 * Keeps a row of team slots in step with the selected entries of UnitManager's roster. The roster
 * holds the truth and the slots are a view of it: adding and removing change an entry first, then
 * UpdateAllButtons refills the row, as it also does on a TeamChangeEvent. The slot handlers then
 * tell the TeamSelectionManager, when one is assigned, which unit to show. The slot count lives in
 * world state, so the static SlotCount needs no instance.
 */
#include "Scripts/UI/Main_Menu/Team_Selection/SelectionManager.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/TeamChangeEvent.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/UI/Main_Menu/Team_Selection/TeamSelectionManager.h"
#include "Scripts/UI/Main_Menu/Team_Selection/UITeamUnitIcon.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace game
{

namespace
{
struct SlotState
{
    // This default is what SlotCount returns until an Awake has found slots.
    int count = SelectionManager::DefaultSlotCount;
};

// An index out of range gives null, including the -1 that marks an empty slot, so callers need
// only test the pointer.
UnitSettings* EntryAt(int index)
{
    const auto& roster = UnitManager::UnitDataArray();
    return index >= 0 && index < static_cast<int>(roster.size()) ? roster[static_cast<std::size_t>(index)]
                                                                 : nullptr;
}
} // namespace

int SelectionManager::SlotCount()
{
    return engine::WorldState<SlotState>::Get().count;
}

int SelectionManager::UnitToAddIndex()
{
    const auto addable = [](const UnitSettings* entry)
    { return entry && entry->IsUnlocked() && !entry->IsSelected(); };
    // The viewer's pick may be a new unit that is already in the team (chosen on another screen).
    const int best = UnitManager::bestAvailableUnitIndex();
    if (addable(EntryAt(best)))
    {
        return best;
    }
    const auto& roster = UnitManager::UnitDataArray();
    // Scans from the end, so if entries 2 and 5 can both be added, 5 is returned.
    for (int index = static_cast<int>(roster.size()) - 1; index >= 0; --index)
    {
        if (addable(EntryAt(index)))
        {
            return index;
        }
    }
    return -1;
}

void SelectionManager::Awake()
{
    std::vector<UITeamUnitIcon*> slots;
    GetGameObject().GetComponentsInChildren(slots, true);
    selectionButtons.assign(slots.begin(), slots.end());
    // A row without slots leaves the shared count as it was.
    if (!slots.empty())
    {
        engine::WorldState<SlotState>::Get().count = static_cast<int>(slots.size());
    }
    for (UITeamUnitIcon* teamSlot : slots)
    {
        slotEvents.push_back(teamSlot->onAdd.Add<&SelectionManager::HandleAdd>(this));
        slotEvents.push_back(teamSlot->onRemove.Add<&SelectionManager::HandleRemove>(this));
        slotEvents.push_back(teamSlot->onSelect.Add<&SelectionManager::HandleSelect>(this));
    }
    teamChange = PubSubManager::RegisterListener<TeamChangeEvent>(
        Action::Bind<&SelectionManager::HandleTeamChange>(this));
    UpdateAllButtons();
}

void SelectionManager::OnDestroy()
{
    slotEvents.clear();
    teamChange.Reset();
}

void SelectionManager::HandleTeamChange()
{
    UpdateAllButtons();
}

void SelectionManager::UpdateAllButtons()
{
    // If Deselect below raises a team change, HandleTeamChange leads back here; the flag turns
    // that nested call away while the row is half filled.
    if (rebuilding)
    {
        return;
    }
    rebuilding = true;
    for (const auto& held : selectionButtons)
    {
        if (UITeamUnitIcon* teamSlot = held.Get())
        {
            // All slots are emptied first, because the filling below doesn't reach those beyond a
            // team that has shrunk.
            teamSlot->UpdateButton({});
            teamSlot->SetSelectedUnitIndex(-1);
        }
    }
    const auto& roster = UnitManager::UnitDataArray();
    std::size_t filled = 0;
    for (std::size_t index = 0; index < roster.size(); ++index)
    {
        UnitSettings* entry = roster[index];
        if (!entry->IsSelected())
        {
            continue;
        }
        // Members fill the slots in roster order. With three slots and entries 1, 4, 6 and 8
        // selected, the slots get 1, 4 and 6, and 8 is deselected, so the team never outgrows the
        // row.
        if (filled < selectionButtons.size())
        {
            if (UITeamUnitIcon* teamSlot = selectionButtons[filled].Get())
            {
                teamSlot->UpdateButton(entry->UnitIcon());
                teamSlot->SetSelectedUnitIndex(static_cast<int>(index));
            }
            ++filled;
        }
        else
        {
            entry->Deselect();
        }
    }
    rebuilding = false;
}

void SelectionManager::HandleAdd(UITeamUnitIcon* teamSlot)
{
    // With a full team the press is ignored. Which slot was pressed doesn't matter otherwise,
    // since the rebuild decides the new member's place.
    if (!teamSlot || UnitManager::teamCount() >= static_cast<int>(selectionButtons.size()))
    {
        return;
    }
    TeamSelectionManager* viewer = teamSelectionManager.Get();
    int index = TeamSelectionManager::StarredUnitIndex();
    const UnitSettings* shown = EntryAt(index);
    // The starred unit is added if it can be; if it is missing, locked or already in the team,
    // UnitToAddIndex picks another.
    if (!shown || !shown->IsUnlocked() || shown->IsSelected())
    {
        index = UnitToAddIndex();
        if (index < 0)
        {
            return;
        }
        if (viewer)
        {
            viewer->ShowUnit(index, false);
        }
        // Written directly so that the star moves even when there is no viewer.
        TeamSelectionManager::SetStarredUnitIndex(index);
    }
    // Selecting rebuilds the row: the new member takes its place in roster order.
    EntryAt(index)->Select();
    UpdateAllButtons();
    if (viewer)
    {
        // Shown again now that the unit's selected state has changed.
        viewer->ShowUnit(index, false);
        viewer->SetIndex(index);
    }
}

void SelectionManager::HandleRemove(UITeamUnitIcon* teamSlot)
{
    if (!teamSlot)
    {
        return;
    }
    // An empty slot holds -1, so no entry is found and nothing is deselected.
    if (UnitSettings* entry = EntryAt(teamSlot->SelectedUnitIndex()))
    {
        entry->Deselect();
    }
    teamSlot->UpdateButton({});
    teamSlot->SetSelectedUnitIndex(-1);
    // Closes the gap: removing the first of entries 1, 4 and 6 moves 4 and 6 one slot forward.
    UpdateAllButtons();
    if (TeamSelectionManager* viewer = teamSelectionManager.Get())
    {
        // The viewer stays on the starred unit, which need not be the one removed.
        viewer->ShowUnit(TeamSelectionManager::StarredUnitIndex(), false);
    }
}

void SelectionManager::HandleSelect(UITeamUnitIcon* teamSlot)
{
    if (!teamSlot || teamSlot->SelectedUnitIndex() < 0)
    {
        return;
    }
    const int index = teamSlot->SelectedUnitIndex();
    if (TeamSelectionManager* viewer = teamSelectionManager.Get())
    {
        viewer->ShowUnit(index, false);
        viewer->SetIndex(index);
    }
    else
    {
        // Without a viewer the choice is still recorded, and HandleAdd reads it later.
        TeamSelectionManager::SetStarredUnitIndex(index);
    }
}

} // namespace game
