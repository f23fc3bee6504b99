// The battle camera's authored viewpoints against a whole battle: a full squad spread over the road
// stays above the drawer's strip nearly all the time, sway and all.

#include "Simulation/BattleSimulation.h"
#include "engine/assets/Assets.h"

#include <gtest/gtest.h>

namespace
{

TEST(BattleFraming, AFullSquadStaysInViewAboveTheDrawerThroughAWholeBattle)
{
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    game::BattleRequest request;
    request.level = game::BattleSimulation::LevelPath(12);
    request.team = {"0_Rifle", "1_Rocketeer", "2_Sniper", "3_Uzi"};
    request.upgrades = 5;
    const game::BattleResult result = game::BattleSimulation::Run(request);
    ASSERT_TRUE(result.problem.empty()) << result.problem;
    ASSERT_EQ(result.team.size(), 4u);
    EXPECT_GT(result.duration, 60.0f) << "a whole battle, cover changes and the run to the gates included";
    EXPECT_GE(result.framed, 0.98f);
}

} // namespace
