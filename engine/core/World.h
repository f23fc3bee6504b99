#pragma once
// World: everything that makes up one running game on this thread: objects and components,
// scenes, clocks, routines, delayed calls, random streams and the state of every service kept with
// WorldState<T>. Each thread has its own world, so the simulator runs battles side by side and every
// test can start clean with World::Reset().
//
// One frame runs the stages of FrameStage below, in their order. The window loop feeds the frame's
// input before World::Frame (Input::BeginFrame, then the events).

#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine
{

class GameObject;
class Behaviour;
class Component;

// The stages of one frame, in the order World::Frame runs them. In each stage the world first does
// its own work, then calls the stage's hooks (AddFrameHook) in the order they were added, so the order
// between facilities is this list, whichever of them was used first. Behaviours run in creation order.
enum class FrameStage
{
    Clocks,     // game and real clocks advance
    SceneLoad,  // a pending scene load happens
    Starts,     // Start of the behaviours enabled since the last frame
    TextQueue,  // hooks: the screen text queued last frame is dropped
    Pointer,    // hooks: the interface's pointer events go to their elements
    FixedStep,  // hooks, once per fixed step of game time: physics steps, then delivers contacts/triggers
    Update,     // Update of every running behaviour
    Navigation, // hooks: agents move
    Animators,  // hooks: animators advance and fire their events
    Tweens,     // hooks: tweens advance
    Routines,   // routines whose wait is over, then due delayed calls, then timed destroys
    LateUpdate, // LateUpdate of every running behaviour
    Interface,  // hooks: interface layouts settle and the interface's draw list is built
    Visuals,    // hooks: scene visuals build and follow their objects (while a window shows)
    Rigs,       // hooks: procedural rigs pose their parts (while a window shows)
    EndOfFrame, // destroy requests take effect; keep last, FrameStageCount follows it
};

inline constexpr int FrameStageCount = static_cast<int>(FrameStage::EndOfFrame) + 1;

class World
{
public:
    // Runs one frame that lasted `realSeconds` of real time (the fixed step in headless runs).
    static void Frame(float realSeconds);

    // Tears the current thread's world down: objects go without callbacks, routines stop, every
    // WorldState is dropped, clocks return to zero.
    static void Reset();

    // Destroys an object or component at the end of the frame (a GameObject takes its children).
    static void Destroy(Object* object);
    static void Destroy(Object* object, float delaySeconds);
    // Destroys at once, with OnDisable/OnDestroy (scene unloads, tests).
    static void DestroyImmediate(Object* object);

    // Calls `hook` in `stage` of every frame from now until the world is reset, after the hooks
    // already added to that stage.
    static void AddFrameHook(FrameStage stage, void (*hook)());
    // Calls `call` once after `realSeconds` of real time, on the main thread, after routines; never in
    // the frame that scheduled it (so a call that reschedules itself runs once per frame).
    static void DelayedCall(float realSeconds, std::function<void()> call);

    // Registers something to drop when the world resets (WorldState uses it).
    static void OnReset(std::function<void()> reset);

    // Every live object, in creation order.
    static const std::vector<GameObject*>& AllGameObjects();
    static std::size_t LiveObjectCount();

    // Sends the lifecycle messages to behaviours (Application calls these).
    static void BroadcastFocus(bool hasFocus);
    static void BroadcastPause(bool paused);
    static void BroadcastQuit();
};

// Defers creation steps (Awake/OnEnable) of everything created while it lives until the outermost
// scope ends; then they run in creation order. Scene builds and template copies use it so that
// authored fields are in place before Awake and a whole scene wakes before anything starts.
class ConstructionScope
{
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

// State of one service, kept per world: WorldState<CurrencyState>::Get(). Created on first use,
// dropped by World::Reset().
template <class T> class WorldState
{
public:
    static T& Get()
    {
        thread_local std::unique_ptr<T> value;
        if (!value)
        {
            value = std::make_unique<T>();
            World::OnReset([] { value.reset(); });
        }
        return *value;
    }
};

} // namespace engine
