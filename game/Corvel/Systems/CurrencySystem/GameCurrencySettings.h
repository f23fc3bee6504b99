#pragma once
// GameCurrencySettings ("Game Currency System/Settings"): the magnitude table of the currency display.
//
//   {"type": "GameCurrencySettings",
//    "currencyDisplaySettings": [{"suffix": "K", "amount": 1e3}, {"suffix": "M", "amount": 1e6}, ...]}
//
// Entries must be in strictly ascending order of a positive, finite amount; an entry that breaks
// that is reported (naming the entry) and left out, so the display never divides by zero or picks a
// smaller magnitude over a larger one.

#include "Corvel/Systems/CurrencySystem/CurrencyDisplaySettings.h"
#include "engine/assets/Assets.h"

#include <vector>

namespace game
{

class GameCurrencySettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "GameCurrencySettings";

    std::vector<CurrencyDisplaySettings> currencyDisplaySettings;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
