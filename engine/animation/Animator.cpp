/*
 * Plays state-machine animation by keeping time: it tracks which state and clip are current, how
 * far the clip has run and which events were passed, and leaves posing to readers of that state.
 * Enabling an animator puts it in a per-world registry, and a frame hook steps the registered ones
 * in order of enabling. A step first tries one transition, then advances the clip and calls the
 * handlers of the events it crosses. Handlers may do anything, even destroy the animator, so
 * playbackSerial is raised at every state entry or controller change, and running code compares it
 * to know when to stop.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine
{

namespace
{

// A frame that jumps over more loops than this (a debugger break) runs the events of this many and
// drops the rest, like the world's bound on fixed steps.
constexpr int MaxLoopsPerFrame = 16;

// Per-world list of animators to step. Disabling one empties its entry instead of erasing it, so
// indices stay valid while RunAll is walking the list.
struct AnimatorRegistry
{
    std::vector<ObjectRef<Animator>> enabled; // order of enabling; holes compacted after each frame
    bool holes = false;
    bool hooked = false;
};

struct AnimationState
{
    // One stream with a fixed seed for all animators of the world, so the same order of draws
    // gives the same variants on every run.
    Random random{0xa417a7u};
    // Controller and function pairs already reported as having no handler.
    std::vector<std::pair<const AnimatorController*, int>> reportedEvents;
};

AnimationState& Shared()
{
    return WorldState<AnimationState>::Get();
}

// CurrentClipName returns a reference, so the empty result needs a string that outlives the call.
const std::string& EmptyName()
{
    static const std::string empty;
    return empty;
}

} // namespace

// Runs every enabled animator once a frame; a friend of Animator.
struct AnimatorRunner
{
    // Adds the frame hook on first use. The flag sits in the registry itself, so each new registry
    // is hooked once and RunAll can't run twice a frame for it.
    static AnimatorRegistry& Registry()
    {
        AnimatorRegistry& registry = WorldState<AnimatorRegistry>::Get();
        if (!registry.hooked)
        {
            registry.hooked = true;
            registry.enabled.reserve(64);
            World::AddFrameHook(FrameStage::Animators, &RunAll);
        }
        return registry;
    }

    static void RunAll()
    {
        AnimatorRegistry& registry = WorldState<AnimatorRegistry>::Get();
        // Animators enabled during the pass (by an event handler) start next frame.
        std::size_t count = registry.enabled.size();
        // Walks by index because a handler may enable animators and make the vector reallocate. An
        // animator disabled and enabled again during the pass gets a new entry past count, so it
        // isn't stepped twice.
        for (std::size_t i = 0; i < count && i < registry.enabled.size(); ++i)
        {
            if (Animator* animator = registry.enabled[i].Get())
            {
                animator->Step();
            }
        }
        // Compacting waits until the pass is over, and remove_if keeps the order of the remaining
        // animators.
        if (registry.holes)
        {
            auto& enabled = registry.enabled;
            enabled.erase(std::remove_if(enabled.begin(), enabled.end(),
                                         [](const ObjectRef<Animator>& ref) { return !ref; }),
                          enabled.end());
            registry.holes = false;
        }
    }
};

// A nameHash of 0 marks the info of an animator with no current state, which matches no name.
bool AnimatorStateInfo::IsName(std::string_view stateName) const
{
    return nameHash != 0 && nameHash == Animator::StringToHash(stateName);
}

int Animator::StringToHash(std::string_view name)
{
    // FNV-1a: fixed, so ids never change between runs or builds.
    std::uint32_t hash = 2166136261u;
    for (char c : name)
    {
        // The cast keeps bytes above 127 from being sign-extended, which would make the hash
        // depend on whether char is signed on the platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

Random& Animator::RandomStream()
{
    return Shared().random;
}

// --- Parameters ----------------------------------------------------------------------------------------

const Animator::Parameter* Animator::Find(int id) const
{
    for (const Parameter& parameter : parameters)
    {
        if (parameter.id == id)
        {
            return &parameter;
        }
    }
    return nullptr;
}

// Finds or adds a parameter. On a change of type the three stored values stay as they are, and the
// reference holds only until the next parameter is added, since that may reallocate the vector.
Animator::Parameter& Animator::Ensure(int id, AnimatorParameterType type)
{
    for (Parameter& parameter : parameters)
    {
        if (parameter.id == id)
        {
            parameter.type = type;
            return parameter;
        }
    }
    parameters.push_back(Parameter{id, type});
    return parameters.back();
}

void Animator::SetFloat(int id, float value)
{
    Ensure(id, AnimatorParameterType::Float).floatValue = value;
}

void Animator::SetInteger(int id, int value)
{
    Ensure(id, AnimatorParameterType::Int).intValue = value;
}

void Animator::SetBool(int id, bool value)
{
    Ensure(id, AnimatorParameterType::Bool).boolValue = value;
}

void Animator::SetTrigger(int id)
{
    Ensure(id, AnimatorParameterType::Trigger).boolValue = true;
}

// Reads the float slot whatever the parameter's type is, so one set only through SetInteger gives
// 0 here, as does an unknown id.
float Animator::GetFloat(int id) const
{
    const Parameter* parameter = Find(id);
    return parameter ? parameter->floatValue : 0.0f;
}

int Animator::GetInteger(int id) const
{
    const Parameter* parameter = Find(id);
    return parameter ? parameter->intValue : 0;
}

// Unlike the number getters this checks the type, so a set trigger doesn't read as a true bool.
bool Animator::GetBool(int id) const
{
    const Parameter* parameter = Find(id);
    return parameter && parameter->type == AnimatorParameterType::Bool && parameter->boolValue;
}

bool Animator::IsTriggerSet(int id) const
{
    const Parameter* parameter = Find(id);
    return parameter && parameter->type == AnimatorParameterType::Trigger && parameter->boolValue;
}

// Clears the trigger and tells whether it was set, so that one SetTrigger is used up by one taker.
bool Animator::ConsumeTrigger(int id)
{
    for (Parameter& parameter : parameters)
    {
        if (parameter.id == id && parameter.type == AnimatorParameterType::Trigger && parameter.boolValue)
        {
            parameter.boolValue = false;
            return true;
        }
    }
    return false;
}

// --- Controller ----------------------------------------------------------------------------------------

void Animator::SetController(const AnimatorController* newController)
{
    // Raising the serial makes an event pass that is running right now stop, as its clip belongs
    // to the old controller. State -1 means nothing plays, and it stays so if the new controller
    // has no states.
    controller = newController;
    ++playbackSerial;
    state = -1;
    previousState = -1;
    if (!controller)
    {
        return;
    }
    for (const AnimatorParameterDefinition& definition : controller->parameters)
    {
        const Parameter* existing = Find(definition.id);
        // A parameter that already exists with the same type keeps its value, so values set before
        // the controller, or carried over from the last one, survive. A missing one or one of
        // another type gets the default.
        if (existing && existing->type == definition.type)
        {
            continue;
        }
        Parameter& parameter = Ensure(definition.id, definition.type);
        parameter.floatValue = definition.defaultFloat;
        parameter.intValue = definition.defaultInt;
        parameter.boolValue = definition.defaultBool;
    }
    if (!controller->states.empty())
    {
        EnterState(controller->defaultState, 0.0f, false);
    }
}

// On a failed load the present controller keeps playing untouched.
bool Animator::SetController(std::string_view resourcePath)
{
    AnimatorController::Register();
    const AnimatorController* loaded = Assets::Load<AnimatorController>(resourcePath);
    if (!loaded)
    {
        Log::Error("animation", "\"{}\": no animator controller to play on \"{}\"", resourcePath,
                   GetGameObject().name);
        return false;
    }
    SetController(loaded);
    return true;
}

// Returns to the start: the controller's parameters go back to their defaults, including triggers
// still set, and the default state is entered again. The values must be written before
// SetController, which would keep the old ones. Parameters the controller doesn't define are left
// alone.
void Animator::Rebind()
{
    if (!controller)
    {
        return;
    }
    for (const AnimatorParameterDefinition& definition : controller->parameters)
    {
        Parameter& parameter = Ensure(definition.id, definition.type);
        parameter.floatValue = definition.defaultFloat;
        parameter.intValue = definition.defaultInt;
        parameter.boolValue = definition.defaultBool;
    }
    SetController(controller);
}

// --- Playback ------------------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName, float normalizedTime)
{
    int index = controller ? controller->FindState(StringToHash(stateName)) : -1;
    if (index < 0)
    {
        Log::Warning("animation", "\"{}\" has no state \"{}\" to play", GetGameObject().name, stateName);
        return;
    }
    EnterState(index, normalizedTime, false);
}

void Animator::Play(int stateNameHash, float normalizedTime)
{
    int index = controller ? controller->FindState(stateNameHash) : -1;
    if (index < 0)
    {
        Log::Warning("animation", "\"{}\" has no state with hash {} to play", GetGameObject().name,
                     stateNameHash);
        return;
    }
    EnterState(index, normalizedTime, false);
}

// The single way into a state. Only a transition remembers the state it left; any other entry is a
// cut with nothing to fade from. The start time counts in clip lengths: 2.25 on a looping clip of
// 2 seconds gives two completed loops and a clipTime of 0.5.
void Animator::EnterState(int stateIndex, float normalizedTime, bool byTransition)
{
    previousState = byTransition ? state : -1;
    state = stateIndex;
    ++playbackSerial;
    completedLoops = 0;
    wrappedLastStep = false;
    // Must come before clipTime is worked out, because the variants of a state may differ in
    // length.
    PickVariant();
    const AnimatorStateDefinition& definition = controller->states[static_cast<std::size_t>(state)];
    float start = std::max(normalizedTime, 0.0f);
    if (definition.loop)
    {
        float loops = std::floor(start);
        // The cap keeps the conversion to int in range for very large start times.
        completedLoops = static_cast<int>(std::min(loops, 1.0e6f));
        start -= loops;
    }
    clipTime = start * CurrentClip()->length;
    // A pass that starts at exactly 0 still owes the events placed at time 0; one that starts
    // later skips everything before its start.
    passFresh = clipTime == 0.0f;
    // Leaves no fade running. TakeTransition sets its duration after this call, or it would be
    // wiped here.
    crossFadeElapsed = 0.0f;
    crossFadeDuration = 0.0f;
}

// Chooses the clip for one pass, at state entry and again at each loop wrap. A variant parameter
// wins over the random choice and is clamped: with three clips, 7 picks index 2 and -1 picks 0.
// With neither, the first clip plays.
void Animator::PickVariant()
{
    const AnimatorStateDefinition& definition = controller->states[static_cast<std::size_t>(state)];
    int count = static_cast<int>(definition.clips.size());
    variant = 0;
    if (count <= 1)
    {
        return;
    }
    if (definition.variantParameter != 0)
    {
        variant = std::clamp(GetInteger(definition.variantParameter), 0, count - 1);
    }
    else if (definition.randomVariant)
    {
        variant = RandomStream().Range(0, count);
    }
}

// Null when there is no controller or no state entered yet. The advancing code uses the result
// unchecked, since Step makes sure of a state first.
const AnimationClipDefinition* Animator::CurrentClip() const
{
    if (!controller || state < 0)
    {
        return nullptr;
    }
    return &controller->states[static_cast<std::size_t>(state)].clips[static_cast<std::size_t>(variant)];
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const
{
    AnimatorStateInfo info;
    const AnimationClipDefinition* clip = CurrentClip();
    if (!clip)
    {
        return info;
    }
    const AnimatorStateDefinition& definition = controller->states[static_cast<std::size_t>(state)];
    info.nameHash = definition.nameHash;
    info.length = clip->length;
    // The whole part counts finished loops and the fraction is the place in the clip, so 2 loops
    // and 0.5 of 2 seconds give 2.25. On a state that doesn't loop, clipTime runs on past the
    // length and the value grows beyond 1.
    info.normalizedTime = static_cast<float>(completedLoops) + clipTime / clip->length;
    info.speed = definition.speed * speed;
    info.loop = definition.loop;
    info.variant = variant;
    return info;
}

const std::string& Animator::CurrentClipName() const
{
    const AnimationClipDefinition* clip = CurrentClip();
    return clip ? clip->clip : EmptyName();
}

int Animator::PreviousStateHash() const
{
    if (!controller || previousState < 0)
    {
        return 0;
    }
    return controller->states[static_cast<std::size_t>(previousState)].nameHash;
}

// Gives 1, meaning fully in the current state, when there is nothing to fade from or the
// transition has no duration. A fade of 0.2 seconds that is 0.05 in gives 0.25.
float Animator::CrossFadeProgress() const
{
    if (previousState < 0 || crossFadeDuration <= 0.0f)
    {
        return 1.0f;
    }
    return std::min(crossFadeElapsed / crossFadeDuration, 1.0f);
}

bool Animator::ExitTimeReached(float exitTime) const
{
    const AnimationClipDefinition* clip = CurrentClip();
    const AnimatorStateDefinition& definition = controller->states[static_cast<std::size_t>(state)];
    float fraction = clipTime / clip->length;
    // Here the time since entry counts as a whole: an exit time of 2.5 on a looping clip is
    // reached halfway through the third loop.
    if (!definition.loop || exitTime >= 1.0f)
    {
        return static_cast<float>(completedLoops) + fraction >= exitTime;
    }
    // Below 1 on a looping clip: that point of every loop, including one the last step went past
    // while wrapping into the next loop.
    return fraction >= exitTime || wrappedLastStep;
}

// Takes at most one transition, the first in controller order that holds, with any-state ones
// ahead of the state's own. A transition with no conditions holds as soon as its exit time, if it
// has one, is reached.
bool Animator::TakeTransition()
{
    const int current = state;
    for (int pass = 0; pass < 2; ++pass)
    {
        // Any-state transitions first, then the current state's own.
        for (const AnimatorTransitionDefinition& transition : controller->transitions)
        {
            bool anyState = transition.from == AnimatorTransitionDefinition::AnyState;
            // Pass 0 lets through only any-state transitions, pass 1 only those leaving the
            // current state.
            if ((pass == 0) != anyState || (!anyState && transition.from != current))
            {
                continue;
            }
            // Without this an any-state transition whose condition stays true would restart its
            // own target every frame.
            if (anyState && transition.to == current && !transition.canTransitionToSelf)
            {
                continue;
            }
            if (transition.hasExitTime && !ExitTimeReached(transition.exitTime))
            {
                continue;
            }
            bool holds = true;
            for (const AnimatorConditionDefinition& condition : transition.conditions)
            {
                switch (condition.mode)
                {
                case AnimatorConditionMode::True:
                    holds = GetBool(condition.parameter);
                    break;
                case AnimatorConditionMode::False:
                    holds = !GetBool(condition.parameter);
                    break;
                case AnimatorConditionMode::Set:
                    // Only looks at the trigger. It must stay set in case a later condition fails.
                    holds = IsTriggerSet(condition.parameter);
                    break;
                case AnimatorConditionMode::Greater:
                    holds = condition.type == AnimatorParameterType::Int
                                ? static_cast<float>(GetInteger(condition.parameter)) > condition.threshold
                                : GetFloat(condition.parameter) > condition.threshold;
                    break;
                case AnimatorConditionMode::Less:
                    holds = condition.type == AnimatorParameterType::Int
                                ? static_cast<float>(GetInteger(condition.parameter)) < condition.threshold
                                : GetFloat(condition.parameter) < condition.threshold;
                    break;
                case AnimatorConditionMode::Equals:
                    // The threshold is a float, so it is rounded to the nearest integer before the
                    // comparison.
                    holds =
                        GetInteger(condition.parameter) == static_cast<int>(std::lround(condition.threshold));
                    break;
                case AnimatorConditionMode::NotEquals:
                    holds =
                        GetInteger(condition.parameter) != static_cast<int>(std::lround(condition.threshold));
                    break;
                }
                if (!holds)
                {
                    break;
                }
            }
            if (!holds)
            {
                continue;
            }
            // All conditions hold by now, so the triggers used are cleared together. A trigger
            // that led to no transition stays set for later frames.
            for (const AnimatorConditionDefinition& condition : transition.conditions)
            {
                if (condition.mode == AnimatorConditionMode::Set)
                {
                    ConsumeTrigger(condition.parameter);
                }
            }
            EnterState(transition.to, 0.0f, true);
            crossFadeDuration = transition.duration;
            return true;
        }
    }
    return false;
}

// Transitions are judged on where the last frame's advance ended, and a state entered here already
// advances in this same frame. The definition is looked up after TakeTransition because the state
// may have changed.
void Animator::Step()
{
    if (!controller || controller->states.empty())
    {
        return;
    }
    if (state < 0)
    {
        EnterState(controller->defaultState, 0.0f, false);
    }
    float seconds = unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    TakeTransition();
    // Fades run on frame time alone; the speeds of the animator and the state stretch only the
    // clip.
    crossFadeElapsed += seconds;
    const AnimatorStateDefinition& definition = controller->states[static_cast<std::size_t>(state)];
    Advance(seconds * speed * definition.speed);
}

// Moves the clip on, one pass per loop. With a length of 1, clipTime 0.9 and a step of 0.25, it
// fires the events up to 1.0, wraps with 0.15 left, then fires those from 0 to 0.15. Returns false
// when a handler changed playback or destroyed the animator.
bool Animator::Advance(float seconds)
{
    wrappedLastStep = false;
    // Written as a negation so that NaN stops here as well as zero and negative steps; clips don't
    // play backwards.
    if (!(seconds > 0.0f))
    {
        return true;
    }
    ObjectRef<Animator> self(this);
    const std::uint32_t serial = playbackSerial;
    const bool loop = controller->states[static_cast<std::size_t>(state)].loop;
    float remaining = seconds;
    for (int passes = 0; passes <= MaxLoopsPerFrame; ++passes)
    {
        // Read again on each pass, since a wrap may have picked a variant of another length.
        const float length = CurrentClip()->length;
        float toEnd = length - clipTime;
        if (!loop || remaining < toEnd)
        {
            float from = clipTime;
            clipTime += remaining;
            return FireEvents(from, clipTime);
        }
        float from = clipTime;
        // Set before the events fire, so a handler that asks for the time sees the end of the
        // clip.
        clipTime = length;
        // After false no member may be touched: the animator may be gone, or its new state would
        // be overwritten.
        if (!FireEvents(from, length))
        {
            return false;
        }
        remaining -= toEnd;
        ++completedLoops;
        clipTime = 0.0f;
        passFresh = true;
        wrappedLastStep = true;
        PickVariant();
        // A step that ends exactly on the loop point stops at 0 with passFresh set, so events at
        // time 0 fire on the next step.
        if (remaining <= 0.0f)
        {
            return true;
        }
    }
    // Too many loops in one frame: land where the step ends without calling the skipped events.
    if (self.Get() && playbackSerial == serial)
    {
        // The remainder is taken over the current clip's length, and the loops skipped this way
        // aren't added to completedLoops.
        clipTime = std::fmod(remaining, CurrentClip()->length);
        passFresh = false;
    }
    return true;
}

// Fires the events in the span after fromSeconds up to and including toSeconds, so an event on the
// border of two steps fires once. A fresh pass includes its start too. Event times are fractions:
// 0.5 on a 2 second clip fires at 1.0.
bool Animator::FireEvents(float fromSeconds, float toSeconds)
{
    const AnimationClipDefinition* clip = CurrentClip();
    const bool fresh = passFresh;
    // Cleared before any handler runs, because a handler that calls Play sets it anew for the
    // state it enters.
    passFresh = false;
    if (clip->events.empty())
    {
        return true;
    }
    ObjectRef<Animator> self(this);
    const std::uint32_t serial = playbackSerial;
    const AnimatorController* playing = controller;
    for (const AnimationEventDefinition& event : clip->events)
    {
        float at = event.time * clip->length;
        bool after = fresh ? at >= fromSeconds : at > fromSeconds;
        if (!after || at > toSeconds)
        {
            continue;
        }
        Dispatch(event.functionId, event.function);
        // The handler may have switched the state, swapped the controller or destroyed this animator;
        // `event` lives in the controller, which stays loaded.
        if (!self.Get() || playbackSerial != serial || controller != playing)
        {
            return false;
        }
    }
    return true;
}

// --- Events --------------------------------------------------------------------------------------------

void Animator::AddEventHandler(std::string_view function, Action<> handler, const Object* owner)
{
    EventHandler entry;
    entry.function = StringToHash(function);
    entry.action = handler;
    entry.owner = const_cast<Object*>(owner);
    entry.hasOwner = owner != nullptr;
    handlers.push_back(entry);
}

// Marks every matching entry, so a handler added twice is removed twice over. Marked entries are
// skipped at once, even during a dispatch.
void Animator::RemoveEventHandler(std::string_view function, Action<> handler)
{
    int id = StringToHash(function);
    for (EventHandler& entry : handlers)
    {
        if (entry.function == id && entry.action == handler)
        {
            entry.removed = true;
            handlersRemoved = true;
        }
    }
    CompactHandlers();
}

void Animator::RemoveEventHandlers(const void* target)
{
    for (EventHandler& entry : handlers)
    {
        if (entry.action.Target() == target)
        {
            entry.removed = true;
            handlersRemoved = true;
        }
    }
    CompactHandlers();
}

// Erases marked entries only when no dispatch is running, as erasing would shift entries under the
// loop in Dispatch. The outermost dispatch calls this again when it ends.
void Animator::CompactHandlers()
{
    if (dispatchDepth > 0 || !handlersRemoved)
    {
        return;
    }
    handlers.erase(
        std::remove_if(handlers.begin(), handlers.end(), [](const EventHandler& e) { return e.removed; }),
        handlers.end());
    handlersRemoved = false;
}

void Animator::Dispatch(int function, const std::string& functionName)
{
    ObjectRef<Animator> self(this);
    bool handled = false;
    ++dispatchDepth;
    // Handlers added by a handler are called from the next event on.
    std::size_t count = handlers.size();
    for (std::size_t i = 0; i < count && i < handlers.size(); ++i)
    {
        EventHandler& entry = handlers[i];
        if (entry.removed || entry.function != function)
        {
            continue;
        }
        // The owner given at registration no longer exists, so the handler is dropped instead of
        // called and doesn't count as handling the event.
        if (entry.hasOwner && !entry.owner)
        {
            entry.removed = true;
            handlersRemoved = true;
            continue;
        }
        handled = true;
        // Copied because the handler may add others, and the vector's growth would leave the entry
        // reference dangling.
        Action<> action = entry.action;
        action();
        // The animator was destroyed by its handler, so even dispatchDepth may not be touched any
        // more.
        if (!self.Get())
        {
            return;
        }
    }
    --dispatchDepth;
    CompactHandlers();
    if (handled)
    {
        return;
    }
    auto& reported = Shared().reportedEvents;
    std::pair<const AnimatorController*, int> key{controller, function};
    // Warns once for each pair of controller and event, not for every animator or every loop.
    if (std::find(reported.begin(), reported.end(), key) == reported.end())
    {
        reported.push_back(key);
        Log::Warning("animation", "\"{}\": event \"{}\" of \"{}\" has no handler; it does nothing",
                     GetGameObject().name, functionName, controller ? controller->path : std::string());
    }
}

// --- Lifecycle -----------------------------------------------------------------------------------------

void Animator::OnEnable()
{
    // Enabling starts over from the default state, while the parameters keep their values.
    AnimatorRunner::Registry().enabled.push_back(this);
    if (controller && !controller->states.empty())
    {
        EnterState(controller->defaultState, 0.0f, false);
    }
}

void Animator::OnDisable()
{
    AnimatorRegistry& registry = WorldState<AnimatorRegistry>::Get();
    for (ObjectRef<Animator>& ref : registry.enabled)
    {
        if (ref.Get() == this)
        {
            // Emptied in place because this may run from an event handler in the middle of RunAll,
            // which compacts the list afterwards.
            ref.Reset();
            registry.holes = true;
        }
    }
}

} // namespace engine
