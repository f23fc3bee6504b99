#pragma once
// Helpers for physics tests: objects with one shape, and a Listener behaviour that writes every
// physics notification its object hears into the world's journal as "<object>.Enter(<other>)",
// "<object>.Exit(<other>)" or "<object>.Collision(<other>)", so a test compares exact sequences.

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/Probe.h"

#include <functional>
#include <string>

namespace physics_testing
{

class Listener : public engine::Behaviour
{
public:
    int collisions = 0;
    engine::Vector3 point;
    engine::Vector3 normal;
    engine::Vector3 relativeVelocity;
    engine::Collider* otherCollider = nullptr;
    engine::Collider* ownCollider = nullptr;

protected:
    void OnTriggerEnter(engine::Collider& other) override { Note("Enter", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("Exit", other); }
    void OnCollisionEnter(const engine::Collision& collision) override
    {
        ++collisions;
        point = collision.point;
        normal = collision.normal;
        relativeVelocity = collision.relativeVelocity;
        otherCollider = collision.collider;
        ownCollider = collision.thisCollider;
        Note("Collision", *collision.collider);
    }

private:
    void Note(const char* what, engine::Collider& other)
    {
        testing_support::Note(GetGameObject().name + "." + what + "(" + other.GetGameObject().name + ")");
    }
};

inline engine::GameObject* Make(const std::string& name, engine::Vector3 position,
                                engine::Transform* parent = nullptr)
{
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform.SetPosition(position);
    return object;
}

inline engine::SphereCollider* AddSphere(engine::GameObject& object, float radius, bool trigger = false)
{
    auto* sphere = object.AddComponent<engine::SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = trigger;
    return sphere;
}

inline engine::BoxCollider* AddBox(engine::GameObject& object, engine::Vector3 size, bool trigger = false)
{
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

inline engine::CapsuleCollider* AddCapsule(engine::GameObject& object, float radius, float height)
{
    auto* capsule = object.AddComponent<engine::CapsuleCollider>();
    capsule->radius = radius;
    capsule->height = height;
    return capsule;
}

// A 20 x 1 x 20 static box whose top face is the plane y = 0.
inline engine::GameObject* MakeGround(const std::string& name = "Ground")
{
    engine::GameObject* ground = Make(name, {0.0f, -0.5f, 0.0f});
    AddBox(*ground, {20.0f, 1.0f, 20.0f});
    return ground;
}

// A dynamic ball of radius 0.5 with a listener.
inline engine::Rigidbody* MakeBall(const std::string& name, engine::Vector3 position)
{
    engine::GameObject* ball = Make(name, position);
    auto* body = ball->AddComponent<engine::Rigidbody>();
    AddSphere(*ball, 0.5f);
    ball->AddComponent<Listener>();
    return body;
}

} // namespace physics_testing
