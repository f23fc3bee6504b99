#pragma once
// Private to engine/core: the data behind World and its helpers. Not part of the public face.

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine::detail
{

constexpr double ClockEpsilon = 1e-9;

// Waits are authored in float seconds and the clocks add up float frame steps, so a time that should
// fall on a frame boundary can miss it by rounding: five steps of 0.02f come to 0.0999999978 s, short
// of 0.1f, and the wait would end a frame late. A due time less than a hundredth of a step away counts
// as reached; that covers the rounding of waits up to tens of thousands of steps and never ends one
// noticeably early.
inline bool IsDue(double clock, double dueTime, float stepSeconds)
{
    return clock + ClockEpsilon + 0.01 * static_cast<double>(stepSeconds) >= dueTime;
}

struct ObjectSlot
{
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct RoutineEntry
{
    Routine::Handle coroutine;
    ObjectRef<Behaviour> owner;
    std::uint64_t id = 0;
    bool stopped = false;
    bool running = false;
};

struct DelayedCallEntry
{
    double dueTime = 0.0;
    std::uint64_t order = 0;
    std::uint64_t frameScheduled = 0;
    std::function<void()> call;
};

struct TimedDestroy
{
    double dueTime = 0.0;
    ObjectRef<Object> object;
};

struct SceneEntry
{
    std::string name;
    int buildIndex = -1;
    SceneManager::Builder builder;
};

struct Clocks
{
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double gameClock = 0.0;
    double realClock = 0.0;
    std::uint64_t frameCount = 0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 1.0f / 60.0f;
    double fixedAccumulator = 0.0;
};

struct WorldData
{
    std::vector<ObjectSlot> slots{ObjectSlot{}}; // slot 0 means none
    std::vector<std::uint32_t> freeSlots;

    std::vector<GameObject*> gameObjects; // creation order; null holes compacted at end of frame
    bool gameObjectHoles = false;
    std::vector<Behaviour*> behaviours; // creation order; null holes compacted at end of frame
    // The behaviours with an Update or a LateUpdate of their own, in the same order and with the same
    // holes: the frame walks only these in those stages.
    std::vector<Behaviour*> updating;
    std::vector<Behaviour*> lateUpdating;
    bool behaviourHoles = false;
    // Scratch stacks for (de)activating a hierarchy: each call works on its own segment at the top,
    // so pooled objects switching on and off allocate nothing once these have grown.
    std::vector<ObjectRef<Behaviour>> activationBehaviours;
    std::vector<Transform*> activationChildren;
    std::vector<Routine::Handle> finishedRoutines;

    std::vector<ObjectRef<Behaviour>> pendingStarts;
    std::vector<ObjectRef<Object>> destroyQueue;
    std::vector<TimedDestroy> timedDestroys;

    int constructionDepth = 0;
    std::vector<ObjectRef<GameObject>> constructed;
    // Objects whose destruction is under way (their OnDisable/OnDestroy are running); a nested
    // DestroyImmediate of one of them is ignored, it goes with the rest.
    std::vector<const GameObject*> beingDestroyed;

    std::vector<RoutineEntry> routines;
    std::uint64_t nextRoutineId = 1;
    std::vector<DelayedCallEntry> delayedCalls;
    std::uint64_t nextDelayedOrder = 0;

    std::array<std::vector<void (*)()>, FrameStageCount> hooks; // by stage, each in registration order
    std::vector<std::function<void()>> resets;

    Clocks clocks;
    Random shared;

    // Scenes: the persistent pseudo-scene holds objects that survive loads.
    std::vector<SceneEntry> sceneRegistry;
    Scene activeScene{"", -1, false};
    Scene persistentScene{"DontDestroyOnLoad", -2, true};
    std::string pendingLoad;
    std::shared_ptr<bool> pendingLoadState;
    Event<const Scene&> sceneLoaded;
    Event<const Scene&> sceneUnloaded;

    // Application lifecycle.
    bool quitRequested = false;
    int exitCode = 0;
    bool hasFocus = true;
    Event<bool> focusChanged;
    Event<bool> pauseChanged;
    Event<> quitting;
};

WorldData& Data();

// Registration and lifecycle plumbing shared by GameObject, Behaviour and World; a friend of the
// classes whose bookkeeping it touches.
struct WorldAccess
{
    // Every child active by itself, from a copy of the list (a step may re-parent or create some)
    // kept on the world's scratch stack, so switching pooled objects on and off allocates nothing.
    template <class Visit> static void ForEachActiveChild(GameObject& object, Visit visit);

    // Every started, enabled behaviour in creation order; by index, since a step may add behaviours
    // (they wait for the next frame's Start).
    template <class Step> static void ForEachRunning(std::vector<Behaviour*>& behaviours, Step step)
    {
        for (std::size_t i = 0; i < behaviours.size(); ++i)
        {
            Behaviour* behaviour = behaviours[i];
            if (behaviour && behaviour->enabledCalled && behaviour->started &&
                !behaviour->IsDestroyRequested())
            {
                step(*behaviour);
            }
        }
    }

    static void RegisterObject(Object* object);
    static void UnregisterObject(Object* object);
    static void RegisterBehaviour(Behaviour* behaviour);
    static void ForgetBehaviour(Behaviour* behaviour);
    static void AwakeAndEnable(GameObject& object);
    static void RunCreationSteps(const ObjectRef<Behaviour>& behaviour);
    static void WakeBatch(const std::vector<ObjectRef<GameObject>>& batch);
    static void CollectActiveSubtree(GameObject& object, std::vector<GameObject*>& out);
    static bool IsBeingDestroyed(const GameObject& object);
    static void ActivateRecursive(GameObject& object);
    static void PropagateActivation(GameObject& object, bool active);
    static void CallEnable(Behaviour& behaviour);
    static void CallDisable(Behaviour& behaviour);
    static std::uint64_t StartRoutine(Behaviour* owner, Routine routine);
    static void StopRoutine(std::uint64_t id);
    static void StopRoutinesOf(const Behaviour* owner);
    static bool IsRoutineRunning(std::uint64_t id);
    static void DestroyGameObjectNow(GameObject* object);
    static void DestroyComponentNow(Component* component);
    static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);
    static void Teardown(WorldData& data);
    static void RunStarts();
    static void RunRoutines();
    static void RunDelayedCalls();
    static void RunTimedDestroys();
    static void RunHooks(FrameStage stage);
    static void ProcessDestroyQueue();
    static void CompactLists();
    static void ResumeRoutine(std::uint64_t id);
    static void CollectStoppedRoutines();
    static RoutineEntry* FindRoutine(std::uint64_t id);
    static bool IsReady(const RoutineEntry& entry, const Clocks& clocks);
    static void MarkDestroyRequested(Object& object) { object.destroyRequested = true; }
    static bool& DestroyRequestedFlag(Object& object) { return object.destroyRequested; }
    static std::uint32_t Slot(const Object& object) { return object.slot; }
};

template <class Visit> void WorldAccess::ForEachActiveChild(GameObject& object, Visit visit)
{
    std::vector<Transform*>& children = Data().activationChildren;
    const std::size_t base = children.size();
    children.insert(children.end(), object.transform.Children().begin(), object.transform.Children().end());
    const std::size_t end = children.size();
    for (std::size_t i = base; i < end; ++i)
    {
        GameObject& child = Data().activationChildren[i]->GetGameObject();
        if (child.ActiveSelf())
        {
            visit(child);
        }
    }
    Data().activationChildren.resize(base);
}

} // namespace engine::detail
