#pragma once
// RankingManager: loads the rank records and the player's rank points and index at launch and writes
// both back. Nothing in this game uses ranks.

#include "Corvel/Systems/RankingSystem/RankSettings.h"

#include <vector>

namespace game
{

class RankingManager
{
public:
    static void Initialize();
    static const std::vector<RankSettings*>& Ranks();
    static int CurrentRankPoints();
    static int CurrentRankIndex();
};

} // namespace game
