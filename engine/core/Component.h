#pragma once
// Component and Behaviour: the pieces that give game objects their behaviour.
//
// Lifecycle of a Behaviour, as the game relies on it:
// - Awake runs once, when the object is created active, or (created inactive) when it is first
//   activated. Inside a construction scope (scene build, template copy) every Awake of the batch
//   runs after the whole batch is built, in creation order.
// - OnEnable/OnDisable run whenever the behaviour becomes active and enabled, or stops being so.
// - Start runs once, before the first Update, in the starts stage of a frame (see FrameStage).
// - Update, LateUpdate: every frame while active and enabled.
// - OnDestroy: at the end of the frame in which Destroy was called (only if Awake ran).
// Routines started by a behaviour stop when it is disabled, deactivated or destroyed.

#include "engine/core/Object.h"

#include <cstdint>

namespace engine
{

class GameObject;
class Transform;
class Routine;
class RoutineHandle;
class Collider;
struct Collision;
namespace detail
{
struct PhysicsAccess;
}

class Component : public Object
{
public:
    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;

private:
    friend class GameObject;
    friend struct detail::WorldAccess;
    friend class World;
    GameObject* gameObject = nullptr;
};

class Behaviour : public Component
{
public:
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, awake and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this behaviour; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics notifications (engine/physics/Physics.h says when they come and who receives them).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

private:
    friend struct detail::WorldAccess;
    friend struct detail::PhysicsAccess;
    friend class World;
    friend class GameObject;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool enabledCalled = false;
    // Whether the frame's Update and LateUpdate walks visit it; off only for a behaviour known to
    // keep the empty ones of this class (see GameObject::AddComponent).
    bool inUpdateWalk = true;
    bool inLateUpdateWalk = true;
};

} // namespace engine
