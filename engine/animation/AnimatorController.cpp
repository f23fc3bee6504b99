/*
 * Turns a controller's JSON into the parameter, state and transition lists that animators play
 * from. Read() fills the parameters first, then the states with their clips and events, then the
 * default state and the transitions, because the later steps look names up by hash in the lists
 * already filled. The helpers in the unnamed namespace check the words for types and modes and
 * read one clip with its events. A bad entry is logged through the reader and then either repaired
 * with a default or left out, so loading carries on with the next one.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine
{

namespace
{

// The record type is registered when the engine library is linked in (Animator uses this file), so
// a controller loads even if start-up forgets Register(); Register() stays for explicit set-ups.
[[maybe_unused]] const bool registeredAtStart = (AnimatorController::Register(), true);

bool ParseParameterType(const std::string& text, AnimatorParameterType& out)
{
    if (text == "float")
    {
        out = AnimatorParameterType::Float;
    }
    else if (text == "int")
    {
        out = AnimatorParameterType::Int;
    }
    else if (text == "bool")
    {
        out = AnimatorParameterType::Bool;
    }
    else if (text == "trigger")
    {
        out = AnimatorParameterType::Trigger;
    }
    else
    {
        return false;
    }
    return true;
}

// Matches the whole word, case included, and leaves `out` unchanged when nothing fits. Whether the
// mode suits the parameter's type is for ModeFits to decide.
bool ParseMode(const std::string& text, AnimatorConditionMode& out)
{
    static constexpr struct
    {
        const char* name;
        AnimatorConditionMode mode;
    } modes[] = {{"true", AnimatorConditionMode::True},
                 {"false", AnimatorConditionMode::False},
                 {"set", AnimatorConditionMode::Set},
                 {"greater", AnimatorConditionMode::Greater},
                 {"less", AnimatorConditionMode::Less},
                 {"equals", AnimatorConditionMode::Equals},
                 {"notEquals", AnimatorConditionMode::NotEquals}};
    for (const auto& entry : modes)
    {
        if (text == entry.name)
        {
            out = entry.mode;
            return true;
        }
    }
    return false;
}

// Pairs each type with the modes it can be tested by. Equality is for ints only, so "equals" on a
// float drops the transition. A trigger accepts True as well as Set, and Read() stores both as
// Set.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type)
{
    switch (type)
    {
    case AnimatorParameterType::Bool:
        return mode == AnimatorConditionMode::True || mode == AnimatorConditionMode::False;
    case AnimatorParameterType::Trigger:
        return mode == AnimatorConditionMode::Set || mode == AnimatorConditionMode::True;
    case AnimatorParameterType::Float:
        return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
    case AnimatorParameterType::Int:
        return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less ||
               mode == AnimatorConditionMode::Equals || mode == AnimatorConditionMode::NotEquals;
    }
    return false;
}

// The events of `events`, a list found under `field` of `reader` (which names them in errors).
void ReadEvents(const AssetReader& reader, std::string_view field, const AssetReader& events,
                float clipLength, std::vector<AnimationEventDefinition>& out)
{
    // Events without a function or a time are left out; the rest are appended in list order and
    // sorted later by ReadClip.
    for (std::size_t i = 0; i < events.Size(); ++i)
    {
        std::string name = fmt::format("{}[{}]", field, i);
        const AssetReader eventReader = events.Item(i);
        AnimationEventDefinition event;
        if (!eventReader.Read("function", event.function) || event.function.empty())
        {
            reader.Error(name, "needs a \"function\"; the event is skipped");
            continue;
        }
        float seconds = 0.0f;
        // "seconds" wins when both are given and becomes a fraction of the clip: 0.45 seconds in a
        // 0.9 second clip gives 0.5. `clipLength` must be above 0, which ReadClip ensures before
        // it calls.
        if (eventReader.Has("seconds"))
        {
            eventReader.Read("seconds", seconds);
            event.time = seconds / clipLength;
        }
        else if (!eventReader.Read("time", event.time))
        {
            reader.Error(name, "needs a \"time\" (0..1) or \"seconds\"; the event is skipped");
            continue;
        }
        // An event at 1.5 seconds in a 1.2 second clip comes out as 1.25 and is moved to 1, so it
        // sits at the clip's end instead of being lost.
        if (event.time < 0.0f || event.time > 1.0f)
        {
            reader.Error(
                name,
                fmt::format("lies outside its clip ({} of the clip); placed at the nearest end", event.time));
            event.time = std::clamp(event.time, 0.0f, 1.0f);
        }
        event.functionId = Animator::StringToHash(event.function);
        out.push_back(std::move(event));
    }
}

// The clip read by `reader`, found at `where` of the controller that `owner` reads.
AnimationClipDefinition ReadClip(const AssetReader& owner, const AssetReader& reader, std::string_view where,
                                 const std::optional<AssetReader>& fallbackEvents)
{
    // Never rejects a clip: an unusable length becomes 1 second, so the caller gets one clip for
    // each record it passes in.
    AnimationClipDefinition clip;
    reader.Read("clip", clip.clip, false);
    if (!reader.Read("length", clip.length))
    {
        owner.Error(fmt::format("{}.length", where), "is needed; using 1 second");
        clip.length = 1.0f;
    }
    // The negated test also catches NaN. A missing length was set to 1 just above, so it is
    // reported once, not twice.
    if (!(clip.length > 0.0f))
    {
        owner.Error(fmt::format("{}.length", where), "must be above 0; using 1 second");
        clip.length = 1.0f;
    }
    // A clip's own "events" replace the shared ones whole, even when the list is empty, so an
    // empty list silences a variant.
    if (reader.Has("events") || !fallbackEvents)
    {
        if (const std::optional<AssetReader> events = reader.Array("events", false))
        {
            ReadEvents(reader, "events", *events, clip.length, clip.events);
        }
    }
    else
    {
        // The shared list is converted anew for each variant, because its seconds depend on the
        // clip: 0.6 seconds is 0.5 of a 1.2 second clip but about 0.67 of a 0.9 second one.
        ReadEvents(reader, "events", *fallbackEvents, clip.length, clip.events);
    }
    // The stable sort keeps events that share a time in the order they were written.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEventDefinition& a, const AnimationEventDefinition& b)
                     { return a.time < b.time; });
    return clip;
}

} // namespace

void AnimatorController::Register()
{
    Assets::RegisterType<AnimatorController>();
}

// Searches what has been read so far, so Read() also uses it to spot repeats. The index is a
// position in `states`, which differs from the position in the file once an entry has been
// skipped.
int AnimatorController::FindState(int nameHash) const
{
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        if (states[i].nameHash == nameHash)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into `parameters` and holds only until that list grows. Read() keeps one only
// after the last parameter has been added.
const AnimatorParameterDefinition* AnimatorController::FindParameter(int id) const
{
    for (const AnimatorParameterDefinition& parameter : parameters)
    {
        if (parameter.id == id)
        {
            return &parameter;
        }
    }
    return nullptr;
}

// Appends to the member lists without clearing them, so it expects a newly made controller.
void AnimatorController::Read(AssetReader& reader)
{
    if (const std::optional<AssetReader> list = reader.Array("parameters", false))
    {
        for (std::size_t i = 0; i < list->Size(); ++i)
        {
            std::string field = fmt::format("parameters[{}]", i);
            const AssetReader item = list->Item(i);
            AnimatorParameterDefinition parameter;
            std::string typeText;
            if (!item.Read("name", parameter.name) || !item.Read("type", typeText) ||
                !ParseParameterType(typeText, parameter.type))
            {
                reader.Error(field,
                             "needs a \"name\" and a \"type\" of float, int, bool or trigger; skipped");
                continue;
            }
            parameter.id = Animator::StringToHash(parameter.name);
            // Compared by hash, so two different names with the same hash would count as a repeat
            // too. The first declaration stays.
            if (FindParameter(parameter.id))
            {
                reader.Error(field, fmt::format("repeats the parameter \"{}\"; skipped", parameter.name));
                continue;
            }
            // "default" goes into the one field that belongs to the type; a trigger takes none.
            switch (parameter.type)
            {
            case AnimatorParameterType::Float:
                item.Read("default", parameter.defaultFloat, false);
                break;
            case AnimatorParameterType::Int:
                item.Read("default", parameter.defaultInt, false);
                break;
            case AnimatorParameterType::Bool:
                item.Read("default", parameter.defaultBool, false);
                break;
            case AnimatorParameterType::Trigger:
                break;
            }
            parameters.push_back(std::move(parameter));
        }
    }

    if (const std::optional<AssetReader> list = reader.Array("states"))
    {
        for (std::size_t i = 0; i < list->Size(); ++i)
        {
            std::string field = fmt::format("states[{}]", i);
            const AssetReader item = list->Item(i);
            AnimatorStateDefinition state;
            if (!item.Read("name", state.name) || state.name.empty())
            {
                reader.Error(field, "needs a \"name\"; skipped");
                continue;
            }
            state.nameHash = Animator::StringToHash(state.name);
            if (FindState(state.nameHash) >= 0)
            {
                reader.Error(field, fmt::format("repeats the state \"{}\"; skipped", state.name));
                continue;
            }
            item.Read("loop", state.loop, false);
            item.Read("speed", state.speed, false);
            // 0 is allowed and holds the clip still; a negative or NaN speed becomes 1.
            if (!(state.speed >= 0.0f))
            {
                reader.Error(field + ".speed", "must not be negative; using 1");
                state.speed = 1.0f;
            }
            const std::optional<AssetReader> sharedEvents = item.Array("events", false);
            // An empty "variants" list counts as none and falls to the single-clip branch, so
            // `clips` ends up with at least one entry either way.
            if (const std::optional<AssetReader> variants = item.Array("variants", false);
                variants && variants->Size() > 0)
            {
                for (std::size_t v = 0; v < variants->Size(); ++v)
                {
                    const AssetReader variant = variants->Item(v);
                    // Each entry adds exactly one clip, so a variant's index is its position in
                    // the file's list: index 1 is the second entry.
                    state.clips.push_back(
                        ReadClip(reader, variant, fmt::format("{}.variants[{}]", field, v), sharedEvents));
                }
                std::string variantParameter;
                if (item.Read("variantParameter", variantParameter, false))
                {
                    state.variantParameter = Animator::StringToHash(variantParameter);
                    const AnimatorParameterDefinition* parameter = FindParameter(state.variantParameter);
                    if (!parameter || parameter->type != AnimatorParameterType::Int)
                    {
                        reader.Error(field + ".variantParameter",
                                     fmt::format("\"{}\" is not an int parameter; the first variant plays",
                                                 variantParameter));
                        // 0 stands for no parameter, so the state does not point at a missing one
                        // or one of another type.
                        state.variantParameter = 0;
                    }
                }
                item.Read("randomVariant", state.randomVariant, false);
            }
            else
            {
                // Here the state's own record describes the clip, so its "events" are read
                // directly and no fallback is passed.
                state.clips.push_back(ReadClip(reader, item, field, std::nullopt));
            }
            states.push_back(std::move(state));
        }
    }

    std::string defaultName;
    if (reader.Read("defaultState", defaultName, false))
    {
        int index = FindState(Animator::StringToHash(defaultName));
        if (index < 0)
        {
            reader.Error("defaultState",
                         fmt::format("names no state \"{}\"; the first state is the default", defaultName));
        }
        // An unknown name gives -1, which max turns into 0, the first state. Without
        // "defaultState" the member keeps its initial 0.
        defaultState = std::max(index, 0);
    }

    const std::optional<AssetReader> list = reader.Array("transitions", false);
    for (std::size_t i = 0; list && i < list->Size(); ++i)
    {
        std::string field = fmt::format("transitions[{}]", i);
        const AssetReader item = list->Item(i);
        AnimatorTransitionDefinition transition;
        std::string from;
        std::string to;
        if (!item.Read("from", from) || !item.Read("to", to))
        {
            reader.Error(field, "needs \"from\" and \"to\"; dropped");
            continue;
        }
        // AnyState is -1, the same value as a failed lookup, so the check below compares the text
        // again to tell them apart. A misspelt "Idel" gives -1 and is dropped; "any state" also
        // gives -1 but passes.
        transition.from = from == "any state" ? AnimatorTransitionDefinition::AnyState
                                              : FindState(Animator::StringToHash(from));
        transition.to = FindState(Animator::StringToHash(to));
        if ((from != "any state" && transition.from < 0) || transition.to < 0)
        {
            reader.Error(field, fmt::format("links unknown states (\"{}\" to \"{}\"); dropped", from, to));
            continue;
        }
        // The result records whether the field was there. Without it `exitTime` stays at 1, but
        // `hasExitTime` is false.
        transition.hasExitTime = item.Read("exitTime", transition.exitTime, false);
        if (transition.hasExitTime && !(transition.exitTime >= 0.0f))
        {
            reader.Error(field + ".exitTime", "must not be negative; using 1");
            transition.exitTime = 1.0f;
        }
        item.Read("duration", transition.duration, false);
        // A negative duration becomes 0, which means no cross-fade, without a message.
        transition.duration = std::max(transition.duration, 0.0f);
        item.Read("canTransitionToSelf", transition.canTransitionToSelf, false);

        // Cleared by the first unusable condition. The breaks below leave only the inner loop, so
        // this flag carries the decision out to the transition.
        bool usable = true;
        const std::optional<AssetReader> conditions = item.Array("conditions", false);
        for (std::size_t c = 0; usable && conditions && c < conditions->Size(); ++c)
        {
            std::string conditionField = fmt::format("{}.conditions[{}]", field, c);
            const AssetReader conditionReader = conditions->Item(c);
            AnimatorConditionDefinition condition;
            std::string parameterName;
            const AnimatorParameterDefinition* parameter = nullptr;
            if (conditionReader.Read("parameter", parameterName))
            {
                parameter = FindParameter(Animator::StringToHash(parameterName));
            }
            if (!parameter)
            {
                reader.Error(conditionField,
                             fmt::format("names no declared parameter \"{}\"; the transition is dropped",
                                         parameterName));
                usable = false;
                break;
            }
            condition.parameter = parameter->id;
            condition.type = parameter->type;
            // Starts as the default mode: "set" for triggers, "true" for bools. A float or int
            // must name its mode; "true" does not fit them, so leaving it out drops the
            // transition.
            std::string modeText = parameter->type == AnimatorParameterType::Trigger ? "set" : "true";
            conditionReader.Read("mode", modeText,
                                 parameter->type != AnimatorParameterType::Trigger &&
                                     parameter->type != AnimatorParameterType::Bool);
            if (!ParseMode(modeText, condition.mode) || !ModeFits(condition.mode, parameter->type))
            {
                reader.Error(conditionField, fmt::format("mode \"{}\" does not fit the parameter \"{}\"; the "
                                                         "transition is dropped",
                                                         modeText, parameterName));
                usable = false;
                break;
            }
            if (condition.mode == AnimatorConditionMode::True &&
                parameter->type == AnimatorParameterType::Trigger)
            {
                condition.mode = AnimatorConditionMode::Set;
            }
            // Bools and triggers are complete with their mode; numbers also need something to
            // compare with. The threshold is a float even for an int parameter.
            bool needsValue = parameter->type == AnimatorParameterType::Float ||
                              parameter->type == AnimatorParameterType::Int;
            if (needsValue && !conditionReader.Read("value", condition.threshold))
            {
                reader.Error(conditionField, "needs a \"value\"; the transition is dropped");
                usable = false;
                break;
            }
            transition.conditions.push_back(condition);
        }
        if (!usable)
        {
            continue;
        }
        // An empty condition list is fine with an exit time: "exitTime" 0.9 alone leaves the state
        // once 90 percent of the clip has played.
        if (transition.conditions.empty() && !transition.hasExitTime)
        {
            reader.Error(
                field, "has neither conditions nor an exit time, so it would be taken every frame; dropped");
            continue;
        }
        transitions.push_back(std::move(transition));
    }
}

} // namespace engine
