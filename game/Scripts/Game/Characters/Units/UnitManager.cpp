/*
 * Keeps the roster, the template path and the current battle's squad in one state object per
 * world, which the static methods reach through Registry. Init must run before the roster queries
 * mean anything, since they scan the list it loads. During a battle AddUnit fills two lists, the
 * living units and their roster pairings, and RemoveUnit shrinks them at different moments: a
 * death takes the unit off the living list, a destruction also drops its pairing. ClearUnits
 * empties both lists but leaves the roster, the template path and the event subscriptions alone.
 */
#include "Scripts/Game/Characters/Units/UnitManager.h"

#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <utility>

namespace game
{

namespace
{
struct UnitPairing
{
    engine::ObjectRef<Unit> unit;
    UnitSettings* unitData = nullptr;
};

struct UnitManagerState
{
    std::vector<UnitSettings*> unitDataArray;
    std::string_view unitBase;
    std::vector<engine::ObjectRef<Unit>> units;
    // A handful of units per battle: a small list in the order of addition.
    std::vector<UnitPairing> unitDataDictionary;
    engine::Event<Unit*> onUnitAdded;
    engine::Event<> onAllUnitsDead;
};

UnitManagerState& Registry()
{
    return engine::WorldState<UnitManagerState>::Get();
}

// A linear search by handle; it returns the end of the pairing list when the unit has none, so
// callers must compare before they dereference.
std::vector<UnitPairing>::iterator FindPairing(UnitManagerState& state, Unit* unit)
{
    const engine::ObjectRef<Unit> key(unit);
    return std::find_if(state.unitDataDictionary.begin(), state.unitDataDictionary.end(),
                        [&](const UnitPairing& pairing) { return pairing.unit == key; });
}

// Walks from the back so that the first match is the highest index. A result of 0 is ambiguous:
// either entry 0 passed the test or nothing did, and an empty roster gives 0 too.
template <class Test> int HighestIndex(const std::vector<UnitSettings*>& roster, Test test)
{
    // The index is unsigned, so it is compared before it is decremented: with 3 entries the body
    // sees 2, 1, 0 and then stops, where a test of i >= 0 would never end.
    for (std::size_t i = roster.size(); i-- > 0;)
    {
        if (test(*roster[i]))
        {
            return static_cast<int>(i);
        }
    }
    return 0;
}

bool IsUnlockedAndFree(const UnitSettings& entry)
{
    return entry.IsUnlocked() && !entry.IsSelected();
}
} // namespace

void UnitManager::Init()
{
    UnitManagerState& state = Registry();
    state.unitDataArray = engine::Assets::LoadAll<UnitSettings>(UnitDataPath);
    if (engine::Templates::IsRegistered(UnitBasePrefabPath))
    {
        // The view points at a compile-time constant, so it cannot dangle.
        state.unitBase = UnitBasePrefabPath;
    }
    else
    {
        state.unitBase = {};
        engine::Log::Error("units", "no template is registered under \"{}\"; no unit can be placed",
                           UnitBasePrefabPath);
    }
    // The flags are restored only after the whole roster is in place; until then the entries hold
    // their initial values and the team queries would miscount.
    for (UnitSettings* unit : state.unitDataArray)
    {
        unit->Init();
    }
}

const std::vector<UnitSettings*>& UnitManager::UnitDataArray()
{
    return Registry().unitDataArray;
}

std::string_view UnitManager::unitBase()
{
    return Registry().unitBase;
}

const std::vector<engine::ObjectRef<Unit>>& UnitManager::Units()
{
    return Registry().units;
}

void UnitManager::AddUnit(Unit* unit)
{
    if (!unit)
    {
        return;
    }
    UnitManagerState& state = Registry();
    state.units.emplace_back(unit);
    // Guards against a second pairing for the same unit; an existing one keeps the roster entry it
    // was made with.
    if (FindPairing(state, unit) == state.unitDataDictionary.end())
    {
        state.unitDataDictionary.push_back({unit, unit->UnitData()});
    }
    // Raised last, so a listener already finds the unit in Units and can ask GetUnitData for its
    // entry.
    state.onUnitAdded.Invoke(unit);
}

// Example with units A and B: killing A leaves B listed and nothing is raised; killing B empties
// the list, raises onAllUnitsDead and fails the level. When B's object is destroyed later, it is
// no longer listed and only its pairing goes.
void UnitManager::RemoveUnit(Unit* unit, bool killed)
{
    if (!unit)
    {
        return;
    }
    UnitManagerState& state = Registry();
    const engine::ObjectRef<Unit> key(unit);
    auto found = std::find(state.units.begin(), state.units.end(), key);
    // Taken before the erase, which invalidates the iterator; the end-of-battle test below still
    // needs the answer.
    const bool wasListed = found != state.units.end();
    if (wasListed)
    {
        state.units.erase(found);
    }
    // A killed unit keeps its pairing, so GetUnitData still answers for it until it is destroyed
    // or the registry is cleared.
    if (!killed)
    {
        auto pairing = FindPairing(state, unit);
        if (pairing != state.unitDataDictionary.end())
        {
            state.unitDataDictionary.erase(pairing);
        }
    }
    // Only the removal that empties the list ends the battle: a unit of the last battle that dies
    // after the reset never fails the new one.
    if (killed && wasListed && state.units.empty())
    {
        state.onAllUnitsDead.Invoke();
        GameStateManager::SetCurrentState(GameState::LevelFailed);
    }
}

UnitSettings* UnitManager::GetUnitData(Unit* unit)
{
    UnitManagerState& state = Registry();
    auto pairing = FindPairing(state, unit);
    // The null test stands on its own, so a null unit is reported whatever the search returned.
    if (!unit || pairing == state.unitDataDictionary.end())
    {
        engine::Log::Error("units", "\"{}\" is not a unit of this battle; it has no roster entry",
                           unit ? unit->GetGameObject().name : std::string("none"));
        return nullptr;
    }
    return pairing->unitData;
}

void UnitManager::ClearUnits()
{
    UnitManagerState& state = Registry();
    state.units.clear();
    state.unitDataDictionary.clear();
}

engine::Event<Unit*>& UnitManager::onUnitAdded()
{
    return Registry().onUnitAdded;
}

engine::Event<>& UnitManager::onAllUnitsDead()
{
    return Registry().onAllUnitsDead;
}

bool UnitManager::unlockedUnitsAvailable()
{
    const auto& roster = Registry().unitDataArray;
    return std::any_of(roster.begin(), roster.end(),
                       [](const UnitSettings* entry) { return IsUnlockedAndFree(*entry); });
}

bool UnitManager::newUnitsAvailable()
{
    const auto& roster = Registry().unitDataArray;
    return std::any_of(roster.begin(), roster.end(),
                       [](const UnitSettings* entry) { return entry->IsNew(); });
}

int UnitManager::teamCount()
{
    const auto& roster = Registry().unitDataArray;
    return static_cast<int>(std::count_if(roster.begin(), roster.end(),
                                          [](const UnitSettings* entry) { return entry->IsSelected(); }));
}

int UnitManager::bestUnlockedUnitIndex()
{
    return HighestIndex(Registry().unitDataArray,
                        [](const UnitSettings& entry) { return entry.IsUnlocked(); });
}

// Falls back when only entry 0 is new, because 0 also means no match. With entry 0 new and entries
// 1 and 3 unlocked but not selected, the result is 3; with entry 2 new as well, it is 2.
int UnitManager::bestAvailableUnitIndex()
{
    const auto& roster = Registry().unitDataArray;
    const int newest = HighestIndex(roster, [](const UnitSettings& entry) { return entry.IsNew(); });
    if (newest != 0)
    {
        return newest;
    }
    return HighestIndex(roster, IsUnlockedAndFree);
}

} // namespace game
