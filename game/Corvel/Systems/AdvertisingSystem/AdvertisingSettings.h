#pragma once
// AdvertisingSettings ("Advertising System/Settings"): the ad service's switch, identifiers and pacing.

#include "engine/assets/Assets.h"

#include <string>

namespace game
{

class AdvertisingSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "AdvertisingSettings";

    bool useAdvertisingSystem = false;
    std::string appId;
    std::string bannerAdUnit;
    std::string interstitialAdUnit;
    std::string rewardedAdUnit;
    // Seconds of play before the first interstitial, then between two.
    int firstInterstitialShowDelay = 120;
    int interstitialShowCooldown = 90;
    // Seconds before an ad that failed to load is asked for again.
    float adLoadDelay = 5.0f;

    void Read(engine::AssetReader& reader) override
    {
        reader.Read("useAdvertisingSystem", useAdvertisingSystem);
        reader.Read("appId", appId);
        reader.Read("bannerAdUnit", bannerAdUnit);
        reader.Read("interstitialAdUnit", interstitialAdUnit);
        reader.Read("rewardedAdUnit", rewardedAdUnit);
        reader.Read("firstInterstitialShowDelay", firstInterstitialShowDelay);
        reader.Read("interstitialShowCooldown", interstitialShowCooldown);
        reader.Read("adLoadDelay", adLoadDelay);
    }
};

} // namespace game
