#pragma once
// RankSettings: one rank of the framework's ranking ("Ranking System" folder). Unused by this game.

#include "engine/assets/Assets.h"

namespace game
{

class RankSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "RankSettings";

    std::string rankName;
    // Rank points needed to reach this rank.
    int requiredPoints = 0;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
