#pragma once
// CreativeManager: store screenshots on a key press while making store material. It starts with
// nothing to do and has no operations; the LevelSetEvent it would follow is never published.

namespace game
{

class CreativeManager
{
public:
    // The screenshot settings of each device.
    static constexpr const char* AndroidSettingsPath = "Creative System/Screenshots Settings/Android";
    static constexpr const char* IPhoneXSettingsPath = "Creative System/Screenshots Settings/iPhone X";
    static constexpr const char* IPhoneSettingsPath = "Creative System/Screenshots Settings/iPhone";
    static constexpr const char* IPadSettingsPath = "Creative System/Screenshots Settings/iPad";

    static void Initialize() {}
};

} // namespace game
