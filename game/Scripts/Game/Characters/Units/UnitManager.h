#pragma once
// UnitManager: the squad registry. It holds the unit roster (every entry under "Unit Settings",
// loaded once at launch in resource path order: the spawn order and the team screen's index), the
// template every squad and preview unit is copied from, and the living units of the current battle;
// it decides that the battle is lost when the last unit is killed.
//
// Units are kept as handles (they read as none once a unit is destroyed) in the order they were
// added. Each battle unit is paired with its own roster entry: entries may share one stat record, so
// the record cannot tell which entry a unit came from.

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string_view>
#include <vector>

namespace game
{

class Unit;
class UnitSettings;

class UnitManager
{
public:
    static constexpr std::string_view UnitDataPath = "Unit Settings";
    static constexpr std::string_view UnitBasePrefabPath = "Unit Base";

    // Launch initializer: loads the roster, takes the unit template and restores every entry's flags.
    static void Init();

    // Every roster entry, in resource path order.
    static const std::vector<UnitSettings*>& UnitDataArray();
    // The template path of the unit every squad and preview unit is copied from (with
    // engine::Templates::Instantiate); empty before Init or when no such template is registered.
    static std::string_view unitBase();

    // --- The battle's squad ---------------------------------------------------------------------------

    // The living battle units, in the order they were added.
    static const std::vector<engine::ObjectRef<Unit>>& Units();

    // Called by a unit when it is set up for battle: appends it, pairs it with its roster entry (the
    // one it was initialised with) and raises onUnitAdded.
    static void AddUnit(Unit* unit);
    // Called by a unit when it dies (killed) or is destroyed (not killed). A destroyed unit also loses
    // its roster pairing. When a killed unit was the last one in the list, onAllUnitsDead is raised and
    // then the game state becomes LevelFailed: the battle is lost at the death of the last unit, never
    // when units go with their scene.
    static void RemoveUnit(Unit* unit, bool killed);

    // The roster entry of a battle unit; none, with an error, for a unit that was never added (or was
    // destroyed since).
    static UnitSettings* GetUnitData(Unit* unit);

    // The registry reset of a new battle: no units and no pairings are left from the last one.
    static void ClearUnits();

    static engine::Event<Unit*>& onUnitAdded();
    static engine::Event<>& onAllUnitsDead();

    // --- Team screen queries over the roster ("unlocked" as UnitSettings::IsUnlocked) --------------------

    // Some entry is unlocked and not selected.
    static bool unlockedUnitsAvailable();
    // Some entry is new: unlocked during play and not shown yet (UnitSettings::IsNew).
    static bool newUnitsAvailable();
    // The number of selected entries.
    static int teamCount();
    // The highest index of an unlocked entry; 0 if none.
    static int bestUnlockedUnitIndex();
    // The highest index of a new entry; when that gives 0 (none, or only index 0), the highest index
    // of an unlocked entry that is not selected; 0 if none.
    static int bestAvailableUnitIndex();
};

} // namespace game
