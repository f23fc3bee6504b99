#pragma once
// Animator: the named parameters of an object's animation controller (float, int, bool, trigger).
// Game code flips parameters; the controller's states and transitions read them. Parameters are
// addressed by name or by the hash of the name (StringToHash), which is stable across runs.

#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class AnimatorParameterType : std::uint8_t
{
    Float,
    Int,
    Bool,
    Trigger,
};

class Animator : public Behaviour
{
public:
    static int StringToHash(std::string_view parameterName);

    void SetFloat(int id, float value);
    void SetInteger(int id, int value);
    void SetBool(int id, bool value);
    void SetTrigger(int id);
    void ResetTrigger(int id);
    float GetFloat(int id) const;
    int GetInteger(int id) const;
    bool GetBool(int id) const;
    // A trigger stays set until a transition consumes it or it is reset.
    bool IsTriggerSet(int id) const;
    // Consumes a set trigger; true when it was set.
    bool ConsumeTrigger(int id);

    void SetFloat(std::string_view parameterName, float value) { SetFloat(StringToHash(parameterName), value); }
    void SetInteger(std::string_view parameterName, int value) { SetInteger(StringToHash(parameterName), value); }
    void SetBool(std::string_view parameterName, bool value) { SetBool(StringToHash(parameterName), value); }
    void SetTrigger(std::string_view parameterName) { SetTrigger(StringToHash(parameterName)); }
    float GetFloat(std::string_view parameterName) const { return GetFloat(StringToHash(parameterName)); }
    int GetInteger(std::string_view parameterName) const { return GetInteger(StringToHash(parameterName)); }
    bool GetBool(std::string_view parameterName) const { return GetBool(StringToHash(parameterName)); }

    bool HasParameter(int id) const { return Find(id) != nullptr; }

private:
    struct Parameter
    {
        int id = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;
    };
    const Parameter* Find(int id) const;
    Parameter& Ensure(int id, AnimatorParameterType type);

    std::vector<Parameter> parameters;
};

} // namespace engine
