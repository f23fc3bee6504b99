#pragma once
// UnitSpawner: places the selected team when the battle scene starts. The squad stands on a line
// through the spawner along its right direction, from LeftMargin to RightMargin, one unit in the
// centre of each of n equal slots, in roster order:
//   x of unit i = LeftMargin().x + 2 * spawnRange * i / n + spawnRange / n   (y, z: the spawner's)
// Each unit is a copy of UnitManager::unitBase() with no rotation, a child of the spawner, set up for
// battle with its roster entry; its lane is that x.
//
// It acts in Start, after every object of the scene has woken: the registry reset of the battle
// scene runs when its object wakes, so units added earlier would be wiped with the last battle's.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game
{

class UnitSpawner : public engine::Behaviour
{
public:
    // Authored: half the width of the line (world units).
    float spawnRange = 2.0f;

    engine::Vector3 LeftMargin() const;
    engine::Vector3 RightMargin() const;

protected:
    void Start() override;
};

} // namespace game
