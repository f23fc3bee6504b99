#include "Corvel/Systems/CurrencySystem/GameCurrencySettings.h"

#include <cmath>

namespace game
{

void GameCurrencySettings::Read(engine::AssetReader& reader)
{
    currencyDisplaySettings.clear();
    const nlohmann::json* entries = reader.Array("currencyDisplaySettings");
    if (!entries)
    {
        return;
    }
    for (std::size_t i = 0; i < entries->size(); ++i)
    {
        const nlohmann::json& entry = (*entries)[i];
        std::string field = fmt::format("currencyDisplaySettings[{}]", i);
        if (!entry.is_object() || !entry.contains("amount") || !entry["amount"].is_number() ||
            (entry.contains("suffix") && !entry["suffix"].is_string()))
        {
            reader.Error(field, "should be {\"suffix\": text, \"amount\": number}; entry left out");
            continue;
        }
        CurrencyDisplaySettings settings;
        settings.amount = entry["amount"].get<float>();
        settings.suffix = entry.value("suffix", std::string());
        if (!std::isfinite(settings.amount) || settings.amount <= 0.0f)
        {
            reader.Error(field + ".amount", fmt::format("must be a positive float but is {}; entry left out",
                                                        entry["amount"].dump()));
            continue;
        }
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
