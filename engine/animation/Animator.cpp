#include "engine/animation/Animator.h"

namespace engine
{

int Animator::StringToHash(std::string_view name)
{
    // FNV-1a: fixed, so ids never change between runs or builds.
    std::uint32_t hash = 2166136261u;
    for (char c : name)
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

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

void Animator::ResetTrigger(int id)
{
    Ensure(id, AnimatorParameterType::Trigger).boolValue = false;
}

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

} // namespace engine
