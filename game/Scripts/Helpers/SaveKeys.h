#pragma once
// Save keys of the game itself. Records build their own keys from their names; these are the fixed ones.
// LastLoadedLevel and the three tutorial keys are kept for compatibility with existing saves but are
// not read: tutorials use the key authored on each tutorial.

#include <string_view>

namespace game
{

struct SaveKeys
{
    static constexpr std::string_view LastLoadedLevel = "lstalddlvl";
    static constexpr std::string_view MusicSettings = "mscstngs";
    static constexpr std::string_view SfxSettings = "sfxstngs";
    static constexpr std::string_view VibrationSettings = "vbrtnstngs";
    static constexpr std::string_view FirstUnitTutorialIsComplete = "frstuntttcmplt";
    static constexpr std::string_view FirstUpgradeTutorialIsComplete = "frstuupgrdscmplt";
    static constexpr std::string_view MapTutorialIsComplete = "mpttrl";
};

} // namespace game
