/*
 * Formats floats by working on their decimal digits as characters, so no binary arithmetic can
 * disturb the rounding. Fixed takes the magnitude apart with ShortestDigits, rounds it with
 * RoundDigits, lays out the integer and fraction parts and puts the sign back. Both helpers leave
 * the digits without leading or trailing zeros, and zero as an empty string with the point at 0;
 * the layout in Fixed relies on that form.
 */
#include "Corvel/Utilities/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace game
{

namespace
{
// The significant digits of a positive finite float's shortest text, and where the decimal point
// sits among them: value = 0.d1 d2 d3 ... x 10^pointPosition.
struct DecimalDigits
{
    std::string digits;
    int pointPosition = 0;
};

DecimalDigits ShortestDigits(float magnitude)
{
    std::string text = fmt::format("{}", magnitude);
    DecimalDigits result;
    std::size_t exponentAt = text.find_first_of("eE");
    std::string mantissa = text.substr(0, exponentAt);
    int exponent = 0;
    if (exponentAt != std::string::npos)
    {
        const char* first = text.data() + exponentAt + 1;
        // std::from_chars accepts a minus sign but not a plus, so the plus is skipped by hand.
        if (*first == '+')
        {
            ++first;
        }
        std::from_chars(first, text.data() + text.size(), exponent);
    }
    std::size_t point = mantissa.find('.');
    std::string integerPart = mantissa.substr(0, point);
    std::string fractionPart = point == std::string::npos ? std::string() : mantissa.substr(point + 1);
    result.digits = integerPart + fractionPart;
    result.pointPosition = static_cast<int>(integerPart.size()) + exponent;
    std::size_t leadingZeros = result.digits.find_first_not_of('0');
    if (leadingZeros == std::string::npos)
    {
        return DecimalDigits{};
    }
    result.digits.erase(0, leadingZeros);
    // Each leading zero removed moves the point one place left: 0.05 starts as "005" with the
    // point at 1 and ends as "5" with the point at -1.
    result.pointPosition -= static_cast<int>(leadingZeros);
    result.digits.erase(result.digits.find_last_not_of('0') + 1);
    return result;
}

// Rounds to `decimals` places, halves (and everything above) away from zero.
void RoundDigits(DecimalDigits& number, int decimals)
{
    // The number of leading digits that survive. For 2.35 with one decimal, "235" with the point
    // at 1 keeps 2; the next digit is 5, so "23" becomes "24".
    int keep = number.pointPosition + decimals;
    if (keep >= static_cast<int>(number.digits.size()))
    {
        return;
    }
    // The first dropped place is then a zero ahead of the digits, as for 0.04 with no decimals, so
    // the result is zero. A keep of exactly 0 can still round up: 0.5 becomes 1.
    if (keep < 0)
    {
        number = DecimalDigits{};
        return;
    }
    bool roundUp = number.digits[static_cast<std::size_t>(keep)] >= '5';
    number.digits.resize(static_cast<std::size_t>(keep));
    if (roundUp)
    {
        int position = keep - 1;
        while (position >= 0 && number.digits[static_cast<std::size_t>(position)] == '9')
        {
            number.digits[static_cast<std::size_t>(position)] = '0';
            --position;
        }
        if (position >= 0)
        {
            ++number.digits[static_cast<std::size_t>(position)];
        }
        else
        {
            // The carry ran past the first digit: 9.96 with one decimal goes from "99" to "00",
            // then "100" with the point at 2, which is 10.
            number.digits.insert(number.digits.begin(), '1');
            ++number.pointPosition;
        }
    }
    std::size_t lastNonZero = number.digits.find_last_not_of('0');
    if (lastNonZero == std::string::npos)
    {
        number = DecimalDigits{};
        return;
    }
    number.digits.erase(lastNonZero + 1);
}
} // namespace

RoundedNumber NumberFormat::Fixed(float value, int minimumDecimals, int maximumDecimals)
{
    if (!std::isfinite(value))
    {
        return RoundedNumber{fmt::format("{}", value), static_cast<double>(value)};
    }
    maximumDecimals = std::max(maximumDecimals, 0);
    // The maximum is raised to 0 first because std::clamp needs its lower bound not to exceed the
    // upper one.
    minimumDecimals = std::clamp(minimumDecimals, 0, maximumDecimals);

    DecimalDigits number = ShortestDigits(std::fabs(value));
    RoundDigits(number, maximumDecimals);

    const int digitCount = static_cast<int>(number.digits.size());
    std::string integerPart;
    if (number.digits.empty() || number.pointPosition <= 0)
    {
        integerPart = "0";
    }
    else
    {
        integerPart =
            number.digits.substr(0, static_cast<std::size_t>(std::min(number.pointPosition, digitCount)));
        // Restores the zeros stripped from whole numbers: 1200 is held as "12" with the point at
        // 4, so two are added.
        integerPart.append(static_cast<std::size_t>(std::max(number.pointPosition - digitCount, 0)), '0');
    }
    std::string fractionPart;
    if (!number.digits.empty())
    {
        // Puts back the zeros between the point and the first digit: 0.05 has the point at -1 and
        // gets one.
        fractionPart.append(static_cast<std::size_t>(std::clamp(-number.pointPosition, 0, maximumDecimals)),
                            '0');
        if (number.pointPosition < digitCount)
        {
            fractionPart += number.digits.substr(static_cast<std::size_t>(std::max(number.pointPosition, 0)));
        }
    }
    if (static_cast<int>(fractionPart.size()) < minimumDecimals)
    {
        fractionPart.append(static_cast<std::size_t>(minimumDecimals) - fractionPart.size(), '0');
    }

    RoundedNumber result;
    if (value < 0.0f && !number.digits.empty())
    {
        result.text = "-";
    }
    result.text += integerPart;
    if (!fractionPart.empty())
    {
        result.text += "." + fractionPart;
    }
    const char* first = result.text.data();
    // Parsed from the finished text, so the number agrees with what is shown: 2.35 with one
    // decimal gives 2.4 in both.
    std::from_chars(first, first + result.text.size(), result.value);
    return result;
}

std::string NumberFormat::General(float value)
{
    return fmt::format("{}", value);
}

} // namespace game
