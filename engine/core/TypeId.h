#pragma once
// TypeId: run-time identity of a C++ type without RTTI lookups; comparable, hashable and with a
// readable name for log lines ("GameCurrencyManager").

#include <cstddef>
#include <functional>
#include <string_view>

namespace engine
{

class TypeId
{
public:
    constexpr TypeId() = default;

    template <class T> static TypeId Of()
    {
        static const Info info{ExtractName<T>()};
        return TypeId(&info);
    }

    // The type's name without namespaces or template arguments' namespaces trimmed.
    std::string_view Name() const { return info ? info->name : std::string_view("<none>"); }
    bool IsValid() const { return info != nullptr; }

    constexpr bool operator==(const TypeId&) const = default;
    std::size_t Hash() const { return std::hash<const void*>()(info); }

private:
    struct Info
    {
        std::string_view name;
    };
    explicit TypeId(const Info* i) : info(i) {}

    template <class T> static std::string_view ExtractName()
    {
        std::string_view pretty = __PRETTY_FUNCTION__;
        // "... ExtractName() [with T = game::Foo; ...]"
        std::size_t start = pretty.find("T = ");
        if (start == std::string_view::npos)
        {
            return pretty;
        }
        start += 4;
        std::size_t end = pretty.find_first_of(";]", start);
        std::string_view full = pretty.substr(start, end - start);
        std::size_t lastColon = full.rfind("::", full.find('<'));
        return lastColon == std::string_view::npos ? full : full.substr(lastColon + 2);
    }

    const Info* info = nullptr;
};

} // namespace engine

template <> struct std::hash<engine::TypeId>
{
    std::size_t operator()(const engine::TypeId& id) const { return id.Hash(); }
};
