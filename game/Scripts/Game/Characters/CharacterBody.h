#pragma once
// CharacterBody: the physical part every battle character's template shares: an upright capsule
// standing on the object's origin, a kinematic body (navigation moves it, physics never pushes it)
// and its navigation agent.

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"

namespace game
{

struct CharacterBodySettings
{
    float bodyRadius = 0.4f;
    float bodyHeight = 1.8f;
    float agentRadius = 0.45f;
    float agentHeight = 1.8f;
    float agentAcceleration = 20.0f;
    float agentAngularSpeed = 360.0f; // degrees per second
    float agentStoppingDistance = 1.0f;
    engine::NavigationAvoidance agentAvoidance = engine::NavigationAvoidance::Medium;
};

// Adds the capsule, the kinematic body and the agent to `root`; returns the agent.
engine::NavMeshAgent* AddCharacterBody(engine::GameObject& root, const CharacterBodySettings& settings);

} // namespace game
