/*
 * Fills the magnitude table from the asset, reporting and skipping bad entries one by one so the
 * rest still load. What remains is strictly ascending with positive, finite amounts, which the
 * display code needs to search the table from its end and divide by the amounts.
 */
#include "Corvel/Systems/CurrencySystem/GameCurrencySettings.h"

#include <cmath>

namespace game
{

void GameCurrencySettings::Read(engine::AssetReader& reader)
{
    // Cleared first, so a repeated read does not append to old entries and a missing array leaves
    // the table empty.
    currencyDisplaySettings.clear();
    const std::optional<engine::AssetReader> entries = reader.Array("currencyDisplaySettings");
    if (!entries)
    {
        return;
    }
    for (std::size_t i = 0; i < entries->Size(); ++i)
    {
        const engine::AssetReader entry = entries->Item(i);
        std::string field = fmt::format("currencyDisplaySettings[{}]", i);
        if (entry.KindOf("amount") != engine::AssetKind::Number ||
            (entry.Has("suffix") && entry.KindOf("suffix") != engine::AssetKind::Text))
        {
            reader.Error(field, "should be {\"suffix\": text, \"amount\": number}; entry left out");
            continue;
        }
        CurrencyDisplaySettings settings;
        entry.Read("amount", settings.amount);
        entry.Read("suffix", settings.suffix, false);
        if (!std::isfinite(settings.amount) || settings.amount <= 0.0f)
        {
            reader.Error(field + ".amount", fmt::format("must be a positive float but is {}; entry left out",
                                                        entry.Field("amount")->Dump()));
            continue;
        }
        // Compares with the last entry kept, not the last one read: amounts 1000, 1000, 1000000
        // keep the first and third.
        if (!currencyDisplaySettings.empty() && settings.amount <= currencyDisplaySettings.back().amount)
        {
            reader.Error(field + ".amount",
                         fmt::format("must be above the amount before it ({}); entry left out",
                                     currencyDisplaySettings.back().amount));
            continue;
        }
        currencyDisplaySettings.push_back(std::move(settings));
    }
}

} // namespace game
