#pragma once
// Helpers shared by the save store tests: a scratch folder, exact value comparison and a table of
// values that are easy to get subtly wrong.

#include "engine/save/SaveStore.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <stdlib.h>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine::test
{

// A fresh folder under the system temp folder, removed with everything in it on destruction.
class TemporaryDirectory
{
public:
    TemporaryDirectory()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "roadsquad-save-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
        {
            ADD_FAILURE() << "cannot create a folder like " << pattern;
        }
        path = pattern;
    }
    ~TemporaryDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::string File(std::string_view name) const { return (path / name).string(); }

private:
    std::filesystem::path path;
};

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// "float 0x7fc01234": the type and the exact bits, so a failure shows what differs.
inline std::string Describe(const SaveValue& value)
{
    if (const float* number = std::get_if<float>(&value))
    {
        return fmt::format("float {:#010x} ({})", std::bit_cast<std::uint32_t>(*number), *number);
    }
    if (const double* number = std::get_if<double>(&value))
    {
        return fmt::format("double {:#018x} ({})", std::bit_cast<std::uint64_t>(*number), *number);
    }
    if (const bool* flag = std::get_if<bool>(&value))
    {
        return fmt::format("bool {}", *flag);
    }
    return fmt::format("int {}", std::get<std::int32_t>(value));
}

inline std::string Describe(const std::optional<SaveValue>& value)
{
    return value ? Describe(*value) : "none";
}

// Same type and same bits: -0.0 differs from 0.0 and a NaN equals itself only with the same payload.
inline bool SameValue(const SaveValue& left, const SaveValue& right)
{
    if (left.index() != right.index())
    {
        return false;
    }
    if (const float* number = std::get_if<float>(&left))
    {
        return std::bit_cast<std::uint32_t>(*number) == std::bit_cast<std::uint32_t>(std::get<float>(right));
    }
    if (const double* number = std::get_if<double>(&left))
    {
        return std::bit_cast<std::uint64_t>(*number) == std::bit_cast<std::uint64_t>(std::get<double>(right));
    }
    return left == right;
}

inline ::testing::AssertionResult HoldsExactly(const std::optional<SaveValue>& loaded,
                                               const std::optional<SaveValue>& expected)
{
    const bool same =
        loaded.has_value() == expected.has_value() && (!loaded || SameValue(*loaded, *expected));
    if (same)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "loaded " << Describe(loaded) << ", expected " << Describe(expected);
}

struct SampleValue
{
    const char* name;
    SaveValue value;
};

inline void PrintTo(const SampleValue& sample, std::ostream* out)
{
    *out << sample.name << " (" << Describe(sample.value) << ")";
}

// Values a store could bend on the way to disk and back: a float widened to double, a NaN turned into
// NULL or quieted, -0.0 folded into 0, an int 1 read back as true, a double squeezed into a float.
inline std::vector<SampleValue> SampleValues()
{
    using FloatLimits = std::numeric_limits<float>;
    using DoubleLimits = std::numeric_limits<double>;
    return {
        {"BoolTrue", SaveValue(std::in_place_type<bool>, true)},
        {"BoolFalse", SaveValue(std::in_place_type<bool>, false)},
        {"IntOne", SaveValue(std::in_place_type<std::int32_t>, 1)},
        {"IntZero", SaveValue(std::in_place_type<std::int32_t>, 0)},
        {"IntMinimum", SaveValue(std::in_place_type<std::int32_t>, std::numeric_limits<std::int32_t>::min())},
        {"IntMaximum", SaveValue(std::in_place_type<std::int32_t>, std::numeric_limits<std::int32_t>::max())},
        {"FloatTenth", SaveValue(std::in_place_type<float>, 0.1f)},
        {"FloatNegativeZero", SaveValue(std::in_place_type<float>, -0.0f)},
        {"FloatSmallestSubnormal", SaveValue(std::in_place_type<float>, FloatLimits::denorm_min())},
        {"FloatLargest", SaveValue(std::in_place_type<float>, FloatLimits::max())},
        {"FloatNegativeInfinity", SaveValue(std::in_place_type<float>, -FloatLimits::infinity())},
        {"FloatQuietNanWithPayload", SaveValue(std::in_place_type<float>, std::bit_cast<float>(0x7fc01234u))},
        {"FloatSignalingNan", SaveValue(std::in_place_type<float>, std::bit_cast<float>(0xff800001u))},
        {"DoubleTenth", SaveValue(std::in_place_type<double>, 0.1)},
        {"DoubleBeyondFloatPrecision", SaveValue(std::in_place_type<double>, 16777217.0)},
        {"DoubleNegativeZero", SaveValue(std::in_place_type<double>, -0.0)},
        {"DoubleSmallestSubnormal", SaveValue(std::in_place_type<double>, DoubleLimits::denorm_min())},
        {"DoubleLowest", SaveValue(std::in_place_type<double>, DoubleLimits::lowest())},
        {"DoubleInfinity", SaveValue(std::in_place_type<double>, DoubleLimits::infinity())},
        {"DoubleNanWithPayload",
         SaveValue(std::in_place_type<double>, std::bit_cast<double>(std::uint64_t{0xfff8000000001234u}))},
    };
}

} // namespace engine::test
