// A campaign pays its coins as the game does: the first level played through the interface (the
// win screen's claim, the way back to the menu and its map) brings the same coins, source by
// source, as the campaign's first battle on the same seed.

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Simulation/CampaignSimulation.h"
#include "engine/core/Random.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace
{

constexpr std::uint32_t Seed = 11;

class CampaignCoins : public testing_support::MenuFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        engine::Random::Shared().SetSeed(Seed);
        Launch();
    }

    static float Coins() { return game::GameCurrencyManager::CurrencyAmount(); }

    static std::optional<game::CampaignBattle> CampaignsFirstBattle()
    {
        game::CampaignRequest request;
        request.seed = Seed;
        request.lastLevel = 1;
        std::optional<game::CampaignBattle> first;
        // The campaign runs in a world of its own on another thread, as the simulator runs it.
        std::thread worker(
            [&]
            {
                engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
                game::CampaignSimulation::Run(request,
                                              [&](const game::CampaignBattle& battle)
                                              {
                                                  if (!first)
                                                  {
                                                      first = battle;
                                                  }
                                              });
            });
        worker.join();
        return first;
    }
};

TEST_F(CampaignCoins, TheFirstWinPaysKillsClaimAndMapAsTheInterfaceDoes)
{
    EnterLevel(1);
    for (int i = 0; i < 60 * 300 && game::GameStateManager::CurrentState() != game::GameState::LevelComplete;
         ++i)
    {
        Frame();
    }
    ASSERT_EQ(game::GameStateManager::CurrentState(), game::GameState::LevelComplete);
    const float kills = game::GameCurrencyManager::SessionCurrencyAmount();
    const float beforeClaim = Coins();
    Tap("Claim Button");
    Seconds(1.5f);
    const float claim = Coins() - beforeClaim;
    Tap("Tap To Continue Button");
    Frames(2);
    if (Visible("Preview Continue Button"))
    {
        Tap("Preview Continue Button");
    }
    RunUntil("Main Menu", 300);
    const float beforeMap = Coins();
    Seconds(4.0f);
    const float map = Coins() - beforeMap;

    const std::optional<game::CampaignBattle> battle = CampaignsFirstBattle();
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->result.outcome, game::BattleOutcome::Won);
    EXPECT_GT(kills, 0.0f);
    EXPECT_EQ(battle->coins.kills, kills);
    EXPECT_EQ(battle->coins.claim, claim);
    EXPECT_EQ(battle->coins.map, map);
    EXPECT_EQ(battle->currency, Coins());
}

} // namespace
