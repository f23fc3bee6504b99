#pragma once
// A case of a TEST_P table prints as its name in GoogleTest's output ("GetParam() = BoxCorner")
// instead of as its raw bytes. Any case type with a `name` member gets it once the file declares
//
//     using testing_support::PrintTo;
//
// in the namespace that holds the case type: GoogleTest finds PrintTo by argument-dependent lookup.
// A PrintTo of the case type's own still wins, for cases better told by their values.

#include <ostream>
#include <string_view>

namespace testing_support
{

template <typename Case>
concept NamedCase = requires(const Case& c)
{
    std::string_view(c.name);
};

template <typename Case>
requires NamedCase<Case>
void PrintTo(const Case& c, std::ostream* out)
{
    *out << std::string_view(c.name);
}

} // namespace testing_support
