/*
 * Reads the price decoration and the path of the price progression, which becomes a reference that
 * PriceProgression resolves on use.
 */
#include "Corvel/Systems/UpgradesSystem/UpgradePriceSettings.h"

namespace game
{

void UpgradePriceSettings::Read(engine::AssetReader& reader)
{
    reader.Read("pricePrefix", pricePrefix, false);
    reader.Read("priceSuffix", priceSuffix, false);
    std::string progressionPath;
    reader.Read("priceProgression", progressionPath);
    priceProgression = RecordReference<BaseProgression>(std::move(progressionPath));
}

} // namespace game
