#pragma once
// AnimatorController: an authored state machine of animation clips, read from a JSON asset
// ("Animation/Zombie Controller") and shared, read-only, by every Animator that plays it.
//
// The file:
//   {
//     "type": "AnimatorController",
//     "parameters": [ { "name": "Is Attacking", "type": "bool", "default": false },
//                     { "name": "Attack Index", "type": "int" }, { "name": "Shoot", "type": "trigger" },
//                     { "name": "Forward Speed", "type": "float", "default": 0.0 } ],
//     "defaultState": "Idle",                       (optional: the first state)
//     "states": [
//       { "name": "Idle", "clip": "Zombie Idle", "length": 2.0, "loop": true, "speed": 1.0 },
//       { "name": "Attack", "loop": true, "variantParameter": "Attack Index",
//         "events": [ { "time": 0.45, "function": "Attack" } ],
//         "variants": [ { "clip": "Zombie Attack 1", "length": 1.2 },
//                       { "clip": "Zombie Attack 2", "length": 0.9,
//                         "events": [ { "seconds": 0.5, "function": "Attack" } ] } ] },
//       { "name": "Death", "loop": false, "randomVariant": true, "variants": [ ... ] }
//     ],
//     "transitions": [
//       { "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "Is Attacking", "mode": "true" } ]
//       }, { "from": "any state", "to": "Death", "conditions": [ { "parameter": "IsDead", "mode": "true" } ]
//       }, { "from": "Shoot", "to": "Idle", "exitTime": 0.9, "duration": 0.1 }
//     ]
//   }
//
// States: "length" is the clip's length in seconds (> 0), "speed" a multiplier (>= 0, default 1),
// "loop" whether the clip repeats (default false). "variants" replaces the single clip with several;
// the variant is picked on entering the state and again at every loop, by the int parameter named in
// "variantParameter" (clamped to the list) or, with "randomVariant", from the animators' random stream.
// Events: "time" is normalised (0..1 of the clip), "seconds" absolute within the clip; a state's
// "events" serve every variant that lists none of its own. "function" names the routine called.
// Transitions: taken in file order, "any state" ones before the current state's own; the first whose
// conditions all hold (and whose exit time is reached, when it has one) wins, one per frame.
// Condition modes: "true"/"false" (bool), "set" (trigger, the default for triggers; consumed when
// the transition is taken), "greater"/"less" with "value" (float or int), "equals"/"notEquals" with
// "value" (int). "exitTime" is in normalised time: below 1 it is reached at that point of every loop,
// from 1 on after that many loops. "duration" (seconds) is the cross-fade the window blends over;
// the switch itself is immediate. An "any state" transition does not restart its own target state
// unless "canTransitionToSelf" is true.
//
// A bad field is logged with the asset path and skipped: a transition with an unusable condition is
// dropped whole rather than taken too freely.

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

enum class AnimatorConditionMode : std::uint8_t
{
    True,
    False,
    Set,
    Greater,
    Less,
    Equals,
    NotEquals,
};

struct AnimatorParameterDefinition
{
    std::string name;
    int id = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimationEventDefinition
{
    // Normalised time within the clip, 0..1.
    float time = 0.0f;
    std::string function;
    int functionId = 0; // Animator::StringToHash(function)
};

struct AnimationClipDefinition
{
    std::string clip;
    // Seconds.
    float length = 1.0f;
    // Ordered by time.
    std::vector<AnimationEventDefinition> events;
};

struct AnimatorStateDefinition
{
    std::string name;
    int nameHash = 0;
    float speed = 1.0f;
    bool loop = false;
    // One clip, or one per variant; never empty.
    std::vector<AnimationClipDefinition> clips;
    int variantParameter = 0; // 0: none
    bool randomVariant = false;
};

struct AnimatorConditionDefinition
{
    int parameter = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    AnimatorConditionMode mode = AnimatorConditionMode::True;
    float threshold = 0.0f;
};

struct AnimatorTransitionDefinition
{
    static constexpr int AnyState = -1;
    int from = AnyState; // state index
    int to = 0;          // state index
    std::vector<AnimatorConditionDefinition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds of cross-fade (presentation only).
    float duration = 0.0f;
    bool canTransitionToSelf = false;
};

class AnimatorController : public Asset
{
public:
    static constexpr const char* TypeName = "AnimatorController";

    std::vector<AnimatorParameterDefinition> parameters;
    std::vector<AnimatorStateDefinition> states;
    std::vector<AnimatorTransitionDefinition> transitions;
    int defaultState = 0; // index; meaningless when there are no states

    // Index of the state with this name hash, or -1.
    int FindState(int nameHash) const;
    const AnimatorParameterDefinition* FindParameter(int id) const;

    void Read(AssetReader& reader) override;

    // Registers the record type with the asset loader; call once at start-up.
    static void Register();
};

} // namespace engine
