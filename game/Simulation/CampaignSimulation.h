#pragma once
// CampaignSimulation: the game played from a fresh save through levels 1 to N in order, as a player
// plays it, in one simulated world whose memory save store lasts the whole campaign, so unlocks,
// level states, coins and upgrade levels carry from battle to battle exactly as in the game.
//
// Before each battle the player, in the menu, takes the unlocked units up to the team slots (by the
// team policy) and spends the coins on the team's upgrade rows (by the spend policy) through the
// drawer's purchase path. After it: a win is claimed on the win screen, a loss is paid by the lose
// screen's reward, a timeout pays nothing (the player leaves by the menu button); then the menu
// opens and its map pays a first win that no end screen paid, with the screens' own game logic
// (Reward, RewardDisplayText, MapReward) and the numbers the screens author. A level that is not won
// is played again; one that is still not won after maxAttempts battles, or that is locked when its
// turn comes, ends the campaign there as stuck.

#include "Simulation/BattleSimulation.h"
#include "Simulation/SimOptions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game
{

struct CampaignRequest
{
    std::uint32_t seed = 1;
    int lastLevel = 27;
    int maxAttempts = 30;
    TeamPolicy teamPolicy = TeamPolicy::Strongest;
    SpendPolicy spend = SpendPolicy::Cheapest;
    AbilityPlay abilities = AbilityPlay::None;
    float maxTime = 900.0f;
    float step = 1.0f / 60.0f;
    std::shared_ptr<const engine::AssetSource> assets;
};

// Coins that came in around one battle, in whole coins where the game pays whole coins.
struct CampaignCoins
{
    // The battle's earnings: its kills' bounties, with the gain multiplier.
    float kills = 0.0f;
    // The win screen's claim.
    float claim = 0.0f;
    // The map's shower in the menu after the battle.
    float map = 0.0f;
    // The lose screen's reward.
    float loss = 0.0f;
};

struct CampaignBattle
{
    int level = 0;   // 1..27
    int attempt = 0; // 1 for the first battle of the level
    BattleResult result;
    CampaignCoins coins;
    // Upgrade levels bought in the menu after this battle, and the coins they took.
    int upgradesBought = 0;
    float spent = 0.0f;
    // Whole coins held once the battle's rewards are paid, before the spending.
    float currency = 0.0f;
};

struct CampaignResult
{
    int battles = 0;
    // Game seconds of every battle together.
    double gameSeconds = 0.0;
    // Battles per level (index 0 is level 1); 0 for levels not reached.
    std::array<int, 27> attempts{};
    // The level the campaign ended at without winning it; 0 when it won every level asked for.
    int stuckAt = 0;
    // Why a battle could not start; the campaign stopped there.
    std::string problem;
};

class CampaignSimulation
{
public:
    // Plays the campaign on the calling thread (its world is reset before and after), calling
    // `onBattle` as each battle's rewards are paid.
    static CampaignResult Run(const CampaignRequest& request,
                              const std::function<void(const CampaignBattle&)>& onBattle);
};

} // namespace game
