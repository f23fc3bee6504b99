#pragma once
// Animator: plays an object's animation controller (AnimatorController) and holds its named
// parameters (float, int, bool, trigger). Game code flips parameters; the controller's states and
// transitions read them. Parameters are addressed by name or by the hash of the name (StringToHash),
// which is stable across runs.
//
// Every enabled animator runs once per frame in the animators stage, after behaviours' Update and
// after agents move (so a parameter set in Update acts in the same frame), headless exactly as in the
// window:
//   1. the transitions are checked against the parameters and the time the state has played; the
//      first that holds is taken (its triggers consumed) and the new state starts from 0;
//   2. the state's clip advances by the frame's game time (real time with `unscaledTime`) times the
//      state's and the animator's speed, calling the clip's events it passes.
// An event is called exactly once each time playback passes its time, also when a long frame jumps
// over it, and once per loop of a looping clip. An event at time 0 is called on the first advance of
// each pass. Events call the handlers registered for their function name, in registration order; an
// event without a handler is logged once per controller and does nothing. A handler may switch the
// state, swap the controller or destroy the object: the frame's remaining events are then dropped.
//
// Parameters belong to the game, playback to the animator: enabling the object again restarts the
// playback at the default state but keeps the parameters; swapping the controller keeps the values
// of parameters both share (a dead unit stays dead when its weapon changes) and adds the new ones
// with their defaults. Rebind() resets them.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine
{

class AnimatorController;
struct AnimationClipDefinition;
class Random;

enum class AnimatorParameterType : std::uint8_t
{
    Float,
    Int,
    Bool,
    Trigger,
};

// What the current state is doing; a snapshot, not updated afterwards.
struct AnimatorStateInfo
{
    int nameHash = 0; // Animator::StringToHash of the state name; 0 without a state
    // Loops completed plus the fraction of the current one; beyond 1 once a clip that does not loop
    // has ended.
    float normalizedTime = 0.0f;
    // Seconds of the current clip (the current variant's).
    float length = 0.0f;
    // The state's speed times the animator's.
    float speed = 0.0f;
    bool loop = false;
    int variant = 0;

    bool IsName(std::string_view stateName) const;
};

class Animator : public Behaviour
{
public:
    static int StringToHash(std::string_view parameterName);

    void SetFloat(int id, float value);
    void SetInteger(int id, int value);
    void SetBool(int id, bool value);
    void SetTrigger(int id);
    float GetFloat(int id) const;
    int GetInteger(int id) const;
    bool GetBool(int id) const;
    // A trigger stays set until a transition consumes it or the animator is rebound.
    bool IsTriggerSet(int id) const;
    // Consumes a set trigger; true when it was set.
    bool ConsumeTrigger(int id);

    void SetFloat(std::string_view parameterName, float value)
    {
        SetFloat(StringToHash(parameterName), value);
    }
    void SetInteger(std::string_view parameterName, int value)
    {
        SetInteger(StringToHash(parameterName), value);
    }
    void SetBool(std::string_view parameterName, bool value) { SetBool(StringToHash(parameterName), value); }
    void SetTrigger(std::string_view parameterName) { SetTrigger(StringToHash(parameterName)); }
    float GetFloat(std::string_view parameterName) const { return GetFloat(StringToHash(parameterName)); }
    int GetInteger(std::string_view parameterName) const { return GetInteger(StringToHash(parameterName)); }
    bool GetBool(std::string_view parameterName) const { return GetBool(StringToHash(parameterName)); }

    bool HasParameter(int id) const { return Find(id) != nullptr; }

    // --- Playback ------------------------------------------------------------------------------------

    // Multiplies the speed of every state.
    float speed = 1.0f;
    // Advance on real time: menus and the fade overlay play on while the game is paused.
    bool unscaledTime = false;

    // Plays `controller` from its default state (none stops playback). The controller is a loaded
    // asset owned by the asset cache; it must stay loaded while an animator plays it.
    void SetController(const AnimatorController* controller);
    // Loads the controller at `resourcePath` and plays it; false (logged) when it cannot be loaded.
    bool SetController(std::string_view resourcePath);
    const AnimatorController* RuntimeAnimatorController() const { return controller; }
    // Parameters back to the controller's defaults (triggers cleared), playback from the default state.
    void Rebind();

    // Jumps to a state (normalised time 0 plays it from the start, its events at 0 included); a name
    // the controller lacks is logged and ignored.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    void Play(int stateNameHash, float normalizedTime = 0.0f);

    AnimatorStateInfo GetCurrentStateInfo() const;
    // The clip of the current state's current variant; empty without a state.
    const std::string& CurrentClipName() const;
    // The cross-fade into the current state, for drawing poses: the state left by the last
    // transition (0 when none) and the fraction of the transition's duration that has passed (1 when
    // the fade is over or there was none).
    int PreviousStateHash() const;
    float CrossFadeProgress() const;

    // --- Events --------------------------------------------------------------------------------------

    // Calls `handler` for every event naming `function`. With an `owner`, the handler is dropped once
    // the owner is destroyed; without one, remove the handler before its target goes.
    void AddEventHandler(std::string_view function, Action<> handler, const Object* owner = nullptr);
    // animator->AddEventHandler<&Zombie::Attack>("Attack", this): the target owns the handler when it
    // is an engine object.
    template <auto Method, class T> void AddEventHandler(std::string_view function, T* target)
    {
        if constexpr (std::is_base_of_v<Object, T>)
        {
            AddEventHandler(function, Action<>::Bind<Method>(target), target);
        }
        else
        {
            AddEventHandler(function, Action<>::Bind<Method>(target));
        }
    }
    // Removes the handlers equal to `handler` for `function`.
    void RemoveEventHandler(std::string_view function, Action<> handler);
    // Removes every handler whose target is `target`.
    void RemoveEventHandlers(const void* target);

    // The world's stream for random variants. Kept apart from the game's shared stream so that
    // authoring a random variant never shifts a battle's draws; seed it for a run with SetSeed.
    static Random& RandomStream();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter
    {
        int id = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;
    };
    struct EventHandler
    {
        int function = 0;
        Action<> action;
        ObjectRef<Object> owner;
        bool hasOwner = false;
        bool removed = false;
    };
    friend struct AnimatorRunner;

    const Parameter* Find(int id) const;
    Parameter& Ensure(int id, AnimatorParameterType type);

    void Step();
    void EnterState(int stateIndex, float normalizedTime, bool byTransition);
    void PickVariant();
    const AnimationClipDefinition* CurrentClip() const;
    bool TakeTransition();
    bool ExitTimeReached(float exitTime) const;
    // Advances the current clip by `seconds` of clip time; false when an event handler ended this
    // frame's playback (state switched, controller swapped, animator gone).
    bool Advance(float seconds);
    bool FireEvents(float fromSeconds, float toSeconds);
    void Dispatch(int function, const std::string& functionName);
    void CompactHandlers();

    std::vector<Parameter> parameters;

    const AnimatorController* controller = nullptr;
    int state = -1;
    int variant = 0;
    float clipTime = 0.0f;  // seconds into the current pass of the clip
    int completedLoops = 0; // passes of a looping clip before the current one
    bool passFresh = true;  // the current pass has not advanced yet (events at 0 still due)
    bool wrappedLastStep = false;
    std::uint32_t playbackSerial = 0; // changes on every state change and controller swap
    int previousState = -1;
    float crossFadeDuration = 0.0f;
    float crossFadeElapsed = 0.0f;

    std::vector<EventHandler> handlers;
    int dispatchDepth = 0;
    bool handlersRemoved = false;
};

} // namespace engine
