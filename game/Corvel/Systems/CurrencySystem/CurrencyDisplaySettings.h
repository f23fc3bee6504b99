#pragma once
// CurrencyDisplaySettings: one magnitude of the currency display, {"suffix": "K", "amount": 1e3}.
// Amounts from `amount` up show as the amount divided by it, with one decimal and the suffix.

#include <string>

namespace game
{

struct CurrencyDisplaySettings
{
    std::string suffix;
    // Threshold and divisor; above zero.
    float amount = 1.0f;
};

} // namespace game
