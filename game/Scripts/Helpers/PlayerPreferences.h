#pragma once
// PlayerPreferences: the comfort settings of the settings page beyond sound: how strong the camera
// shakes (on, reduced to half strength, off) and how large the interface is drawn (100, 115 or
// 130 %). Saved under keys of our own, applied at once and at every launch; the battle reads them.

#include <array>
#include <string_view>

namespace game
{

enum class ShakeMode : int
{
    On = 0,
    Reduced = 1,
    Off = 2,
};

class PlayerPreferences
{
public:
    static constexpr std::string_view ShakeKey = "shkstngs";
    static constexpr std::string_view InterfaceScaleKey = "uisclstngs";
    static constexpr std::array<int, 3> InterfaceScales{100, 115, 130};

    // Reads both settings from the save store (unknown stored values fall back to the defaults, on and
    // 100 %) and applies the interface scale. Run at launch, once the save store is up.
    static void Load();

    static ShakeMode Shake();
    static void SetShake(ShakeMode mode);
    // What every camera shake's strength is multiplied by: 1, 0.5 or 0 (skipped).
    static float ShakeStrength();

    static int InterfaceScalePercent();
    // One of InterfaceScales; other values are ignored.
    static void SetInterfaceScalePercent(int percent);

    static std::string_view ShakeLabel(ShakeMode mode);
};

} // namespace game
