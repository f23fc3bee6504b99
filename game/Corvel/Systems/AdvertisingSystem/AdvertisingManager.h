#pragma once
// AdvertisingManager: ads. Not started on this platform: a rewarded ad is always there and rewards
// at once, and interstitials never show.

#include <functional>

namespace game
{

class AdvertisingManager
{
public:
    static constexpr const char* SettingsPath = "Advertising System/Settings";

    static bool IsRewardedAdAvailable() { return true; }
    // Calls `onRewardedAdEnd(true)` (the ad was watched) before returning.
    static void ShowRewardedAd(const std::function<void(bool)>& onRewardedAdEnd)
    {
        if (onRewardedAdEnd)
        {
            onRewardedAdEnd(true);
        }
    }
    static void ShowInterstitial() {}
};

} // namespace game
