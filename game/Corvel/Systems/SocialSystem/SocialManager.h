#pragma once
// SocialManager: the leaderboards of the platform's game service. There is none on this platform:
// it starts with nothing to do and showing the leaderboards does nothing.

namespace game
{

class SocialManager
{
public:
    static constexpr const char* SettingsPath = "Social System/Settings";

    static void Initialize() {}
    static void ShowLeaderboards() {}
};

} // namespace game
