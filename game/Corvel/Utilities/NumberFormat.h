#pragma once
// NumberFormat: the number texts the player sees (currency, upgrade values and progress).
//
// Rounding works on the shortest decimal text of the float (what the player would read: 2.35f is
// "2.35", not 2.3499999) and takes halves away from zero, so 1.25 with one decimal is "1.3" and 2.5
// with none is "3". fmt's and printf's fixed formats round the binary value half to even instead,
// which would show 1.25 as "1.2" and 2.5 as "2". The decimal separator is always ".".

#include <string>

namespace game
{

struct RoundedNumber
{
    std::string text;
    // The number the text shows.
    double value = 0.0;
};

class NumberFormat
{
public:
    // `value` rounded to `maximumDecimals` places, trailing zeros dropped down to `minimumDecimals`:
    // (0, 0) is the pattern "0", (1, 1) is "0.0", (0, 2) is "0.##". A result that rounds to zero has
    // no minus sign. Non-finite values come back as "nan" / "inf" / "-inf".
    static RoundedNumber Fixed(float value, int minimumDecimals, int maximumDecimals);

    // The shortest text that reads back as the same float ("0.25", "-3", "1e-05").
    static std::string General(float value);
};

} // namespace game
