#pragma once
// SelectionManager: the team screen's row of slots. The row shows the team (the selected roster
// entries) in roster order, the k-th member in teamSlot k; the number of slots is the team's size limit,
// so members beyond the last teamSlot (possible from saved data, or a team made elsewhere) are deselected
// when the row is built. The row is built when the screen is created and again on every
// TeamChangeEvent, so a team changed anywhere else shows at once.
//
// The slots are the UITeamUnitIcon components among the object's children, in child order.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

#include <vector>

namespace game
{

class TeamSelectionManager;
class UITeamUnitIcon;

class SelectionManager : public engine::Behaviour
{
public:
    // The size of the team before any row of slots was built in this world.
    static constexpr int DefaultSlotCount = 4;
    // The number of team slots: the slots of the row built last in this world, DefaultSlotCount before
    // one. Every "the team has room" rule reads this.
    static int SlotCount();

    // Collected from the children when created.
    std::vector<engine::ObjectRef<UITeamUnitIcon>> selectionButtons;
    // Authored: the viewer, shown the unit a teamSlot adds or is tapped on.
    engine::ObjectRef<TeamSelectionManager> teamSelectionManager;

    // Fills the slots from the roster (and deselects members beyond the last teamSlot).
    void UpdateAllButtons();
    // An add button: selects the viewer's unit, or, when the viewer shows a locked or selected unit,
    // the best unit left out (shown first). Nothing when the row is full or no unlocked unit is left
    // out; the unit added is never one already in the team.
    void HandleAdd(UITeamUnitIcon* teamSlot);
    // A remove button: deselects the teamSlot's unit.
    void HandleRemove(UITeamUnitIcon* teamSlot);
    // A tap on a filled teamSlot: shows its unit.
    void HandleSelect(UITeamUnitIcon* teamSlot);

    // The roster index of the unit an add would take when the viewer's unit cannot be added: the best
    // available unit when that one is unlocked and left out, else the highest unlocked unit left out;
    // -1 when every unlocked unit is in the team.
    static int UnitToAddIndex();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleTeamChange();

    std::vector<engine::Subscription> slotEvents;
    engine::Subscription teamChange;
    // The row deselects surplus members while it is being built; their events must not rebuild it
    // again from inside.
    bool rebuilding = false;
};

} // namespace game
