#pragma once
// UpgradePriceSettings: what an upgrade costs, level by level, and how the price is decorated.
//
//   {"type": "UpgradePriceSettings", "pricePrefix": "", "priceSuffix": "",
//    "priceProgression": "Upgrade Settings/Price Progressions/Price Progression Riffle Health"}
//
// An absent prefix or suffix is empty.

#include "Corvel/Utilities/Progressions/BaseProgression.h"
#include "Corvel/Utilities/RecordReference.h"

#include <string>

namespace game
{

class UpgradePriceSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "UpgradePriceSettings";

    std::string pricePrefix;
    std::string priceSuffix;
    RecordReference<BaseProgression> priceProgression;

    // None (logged once) when the reference does not resolve.
    BaseProgression* PriceProgression() const { return priceProgression.Resolve(*this, "priceProgression"); }

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
