/*
 * Turns an upgrade record's level into a finite number and into display text. Value picks the
 * level and passes it to ValueAt, which resolves the progression on each call and falls back to
 * DefaultValue when that fails. ValueString goes through Value, so its text shows the same
 * fallback.
 */
#include "Corvel/Systems/UpgradesSystem/UpgradeValueSettings.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"

#include <cmath>

namespace game
{

float UpgradeValueSettings::Value() const
{
    return ValueAt(upgradeSettings ? upgradeSettings->CurrentLevel() : 0);
}

float UpgradeValueSettings::ValueAt(int level) const
{
    const BaseProgression* progression = ValueProgression();
    if (!progression)
    {
        return DefaultValue;
    }
    float value = progression->Evaluate(level);
    // Progressions return raw numbers, so a NaN or infinity is stopped here. The flag belongs to
    // the record, so only its first bad level is logged, while later ones still get the default.
    if (!std::isfinite(value))
    {
        if (!reportedBadValue)
        {
            reportedBadValue = true;
            engine::Log::Error("assets", "\"{}\": field \"valueProgression\" gives {} at level {}; using {}",
                               path, value, level, DefaultValue);
        }
        return DefaultValue;
    }
    return value;
}

std::string UpgradeValueSettings::ValueString() const
{
    return prefix + GameCurrencyManager::GetDisplayString(Value()) + suffix;
}

std::string UpgradeValueSettings::ProgressString() const
{
    const BaseProgression* progression = ValueProgression();
    return progression ? progression->ProgressString() : std::string();
}

void UpgradeValueSettings::Read(engine::AssetReader& reader)
{
    reader.Read("valueName", valueName);
    reader.Read("prefix", prefix, false);
    reader.Read("suffix", suffix, false);
    std::string progressionPath;
    reader.Read("valueProgression", progressionPath);
    valueProgression = RecordReference<BaseProgression>(std::move(progressionPath));
}

} // namespace game
