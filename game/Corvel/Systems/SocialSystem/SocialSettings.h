#pragma once
// SocialSettings ("Social System/Settings"): the leaderboard the game would show.

#include "engine/assets/Assets.h"

#include <string>

namespace game
{

class SocialSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "SocialSettings";

    std::string leaderboardName;

    void Read(engine::AssetReader& reader) override { reader.Read("leaderboardName", leaderboardName); }
};

} // namespace game
