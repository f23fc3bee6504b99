#pragma once
// EnemyManager: the horde registry. It keeps the zombies inside the battle area (the units' possible
// targets, in order of entry) and the zombies placed by the spawner that are still in play, and it
// declares the level cleared (LevelClearedEvent) once the gates have been reached and the last of
// those placed zombies is gone: dead, or out of the battle area, which counts the same.
//
// Zombies are kept as EnemyHandle: a destroyed zombie reads as none and counts as gone. A zombie in
// the area that the spawner did not place is a target but never holds up the clearing.

#include "Scripts/Game/Characters/IEnemy.h"
#include "engine/core/Math.h"

#include <vector>

namespace game
{

class EnemyManager
{
public:
    // Launch initializer: listens to GatesReachedByEnemyEvent (once per world) and clears the wait.
    static void Init();

    // The zombies inside the battle area, in order of entry; a zombie that entered twice is listed
    // twice.
    static const std::vector<EnemyHandle>& EnemyList();
    // The zombies placed by the spawner that have not died or left the battle area, in the order they
    // were placed, each once.
    static const std::vector<EnemyHandle>& EnemySpawned();
    // True from the gates being reached until the level is declared cleared.
    static bool waitForLastEnemyOnLevel();
    // Some zombie is inside the battle area.
    static bool EnemyAvailable();

    // Battle-area membership, kept by EnemyAreaTrigger: AddEnemy appends without a duplicate test;
    // RemoveEnemy takes out the first entry and the placed entry, then clears the level when the
    // gates were reached and no placed zombie is left. Zombies also call RemoveEnemy when they die or
    // are destroyed.
    static void AddEnemy(IEnemy* enemy);
    static void RemoveEnemy(IEnemy* enemy);
    // Called by the spawner for every zombie it places.
    static void AddEnemySpawned(IEnemy* enemy);

    // The target for a unit standing at `unitPos`: over EnemyList in order, the zombie with the
    // smallest z + |x - unitPos.x| of its Position (the nearest along the track, preferring the
    // unit's own lane); on a tie the earlier one. None when no zombie is in the area. Valid for the
    // current frame; keep it as an EnemyHandle.
    static IEnemy* GetEnemy(engine::Vector3 unitPos);

    // GatesReachedByEnemyEvent: wait for the last placed zombie, or clear the level at once when none
    // is left.
    static void HandleGatesReached();

    // The registry reset of a new battle: no targets, no placed zombies and no wait are left from the
    // last one, so a zombie of the old battle that goes later cannot clear the new level.
    static void ClearEnemies();
};

} // namespace game
