/*
 * Builds the shared physical parts on the template root in one call, reading every size and speed
 * from the settings, and returns the agent so that the caller can keep a reference to it.
 */
#include "Scripts/Game/Characters/CharacterBody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game
{

engine::NavMeshAgent* AddCharacterBody(engine::GameObject& root, const CharacterBodySettings& settings)
{
    auto* body = root.AddComponent<engine::CapsuleCollider>();
    body->radius = settings.bodyRadius;
    body->height = settings.bodyHeight;
    // The centre is raised by half the height so that the capsule's bottom sits on the origin:
    // height 1.8 gives a centre at y 0.9.
    body->center = {0.0f, settings.bodyHeight * 0.5f, 0.0f};

    auto* rigidbody = root.AddComponent<engine::Rigidbody>();
    rigidbody->isKinematic = true;
    rigidbody->useGravity = false;

    auto* agent = root.AddComponent<engine::NavMeshAgent>();
    agent->radius = settings.agentRadius;
    agent->height = settings.agentHeight;
    agent->acceleration = settings.agentAcceleration;
    agent->angularSpeed = settings.agentAngularSpeed;
    agent->stoppingDistance = settings.agentStoppingDistance;
    agent->avoidance = settings.agentAvoidance;
    return agent;
}

} // namespace game
