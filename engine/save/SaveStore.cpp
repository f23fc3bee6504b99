/*
 * Names the type a save value holds by visiting the variant.
 */
#include "engine/save/SaveStore.h"

namespace engine
{

namespace
{

// An alternative added to SaveValue needs its own overload here.
struct TypeName
{
    const char* operator()(bool) const { return "bool"; }
    const char* operator()(std::int32_t) const { return "int"; }
    const char* operator()(float) const { return "float"; }
    const char* operator()(double) const { return "double"; }
};

} // namespace

const char* SaveValueTypeName(const SaveValue& value)
{
    return std::visit(TypeName{}, value);
}

} // namespace engine
