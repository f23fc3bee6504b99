#pragma once
// UnitBaseTemplate: the template "Unit Base" that every squad and preview unit is copied from.
//
// Root "Unit Base", tag "Player", layer "Unit": a capsule body standing on the origin, a kinematic
// Rigidbody (units are moved by their agent, never pushed by zombies), a NavMeshAgent and the Unit.
// Two children carry the detectors (ZombieDetector on a trigger sphere moving with the root's body),
// wired to the Unit's zombieTrigger, zombieDetector and shootRangeDetector:
//   "Zombie Detector"       melee reach, radius = the unit's range;
//   "Shoot Range Detector"  the distance at which a running unit stops to shoot.
// The numbers come from the asset "Unit Base" (UnitBaseSettings); without it the defaults serve.

#include "engine/core/GameObject.h"

#include <string_view>

namespace game
{

class UnitBaseTemplate
{
public:
    static constexpr std::string_view MeleeDetectorName = "Zombie Detector";
    static constexpr std::string_view ShootRangeDetectorName = "Shoot Range Detector";

    // The factory registered under UnitManager::UnitBasePrefabPath.
    static engine::GameObject* Build();
};

} // namespace game
