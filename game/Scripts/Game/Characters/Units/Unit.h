#pragma once
// Unit: one soldier of the player's squad, copied from the "Unit Base" template and built from a
// roster entry. The same class serves as a still preview model in the menus.
//
// What is here is the unit's life in the squad: its stats from the entry's stat record (kept up to
// date on every upgrade, health fraction kept), its lane, joining the squad when set up for battle,
// leaving it killed on death and not killed on destruction. The decision layer (targets, covers,
// detectors, the states of a battle unit), the model, the weapon and the effects build on this:
// InitStateDictionary fills the state table, and Init and Die gain their further steps.

#include "Scripts/Game/Characters/Character.h"
#include "Scripts/Game/Cover/ZombieDetector.h"
#include "engine/physics/Collider.h"

namespace game
{

class UnitSettings;

class Unit : public Character
{
public:
    Unit() { characterType = game::CharacterType::Unit; }

    // Authored on the template: the melee detector's sphere (its radius is `range`), the melee
    // detector on it, and the detector whose volume is the distance at which a running unit stops
    // to shoot. All on children of the unit, living as long as it does.
    engine::ObjectRef<engine::SphereCollider> zombieTrigger;
    engine::ObjectRef<game::ZombieDetector> zombieDetector;
    engine::ObjectRef<game::ZombieDetector> shootRangeDetector;

    game::ZombieDetector* ZombieDetector() const { return zombieDetector.Get(); }
    game::ZombieDetector* ShootRangeDetector() const { return shootRangeDetector.Get(); }

    // Builds the unit from a roster entry. With isPreview false (the squad spawner) the unit is a
    // battle unit: its agent is on and it joins UnitManager's squad. With isPreview true (reward,
    // team and characters screens) its agent is off and it joins nothing.
    void Init(game::UnitSettings* unitSettings, bool isPreview);

    // The unit's lane: the world x at which it was placed.
    float PosX() const { return posX; }
    void SetPosX(float value) { posX = value; }

    // The roster entry the unit was built from; none before Init.
    game::UnitSettings* UnitData() const { return unitData; }
    bool IsPreview() const { return isPreview; }

protected:
    void InitStateDictionary() override {}
    // The base death, then the unit leaves the squad as killed (the last one loses the battle).
    void Die() override;
    // The base destruction, then every listener goes and the unit leaves the squad, not killed.
    void OnDestroy() override;

private:
    void HandleStatsUpgrade();
    void ListenToSettings(game::CharacterSettings* settings);

    game::UnitSettings* unitData = nullptr;
    // The record whose onUpgrade this unit listens to (an asset: it outlives the unit).
    game::CharacterSettings* listenedSettings = nullptr;
    float posX = 0.0f;
    bool isPreview = false;
    bool inSquad = false;
};

} // namespace game
