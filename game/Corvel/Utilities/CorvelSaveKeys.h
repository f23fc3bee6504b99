#pragma once
// Save keys of the framework services. Every persisted value of the framework sits under one of these.

#include <string_view>

namespace game
{

struct CorvelSaveKeys
{
    static constexpr std::string_view Score = "TMP_S";
    static constexpr std::string_view Highscore = "TMP_H";
    static constexpr std::string_view IsMuted = "TMP_M";
    static constexpr std::string_view IsVibrationOn = "TMP_V";
    static constexpr std::string_view CurrencyAmount = "TMP_CA";
    // Whole coins a won battle's reward still owes the player (unclaimed, or flying into the counter);
    // paid at the next launch when a run ends before they arrive.
    static constexpr std::string_view CurrencyOwed = "TMP_CO";
    static constexpr std::string_view CurrentRankIndex = "TMP_CRI";
    static constexpr std::string_view CurrentRankPoints = "TMP_CRP";
    static constexpr std::string_view LastStoreReviewDisplayTime = "TMP_LSRDT";
    static constexpr std::string_view UpgradePrefix = "TMP_UP_";
    static constexpr std::string_view UpgradeLockedStatePrefix = "TMP_UPLS_";
    static constexpr std::string_view LastTimeOnline = "TMP_LTO";
};

} // namespace game
