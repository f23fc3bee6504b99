/*
 * Plays the campaign's levels in ascending order in one simulated world and settles each battle's
 * rewards and purchases before the next battle starts. Run drives the loop: MenuPlayer selects a
 * team, the world plays the battle, the end screen's reward is credited, the menu is loaded,
 * ShowMap settles the map, and MenuPlayer chooses again and spends. The screens' reward numbers
 * are read once from their assets, after the world is set up. Selection, coins and level states
 * live in shared managers and records, not in Run, so the order of these steps decides what each
 * one sees.
 */
#include "Simulation/CampaignSimulation.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/LocationManager.h"
#include "Scripts/Game/Level_Generation/LocationSettings.h"
#include "Scripts/Game/Upgrades/UpgradePurchase.h"
#include "Scripts/UI/Gameplay/Reward.h"
#include "Scripts/UI/Gameplay/RewardDisplayText.h"
#include "Scripts/UI/Gameplay/UIUnitSettings.h"
#include "Scripts/UI/Main_Menu/Map_Screen/MapReward.h"
#include "Scripts/UI/Main_Menu/Team_Selection/SelectionManager.h"
#include "engine/assets/Assets.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <optional>

namespace game
{

namespace
{

// A purchase loop ends at the latest here, should a record cost nothing and have no top.
constexpr int MaxPurchases = 100000;

// The first number `field` of a `type` component anywhere in a screen asset's tree, as authored.
std::optional<float> AuthoredNumber(const engine::AssetReader& node, std::string_view type,
                                    std::string_view field)
{
    // A node's own components are looked at before its children, and each child's whole subtree
    // before the next child, so the first match in that order wins.
    if (std::optional<engine::AssetReader> components = node.Array("components", false))
    {
        for (std::size_t i = 0; i < components->Size(); ++i)
        {
            engine::AssetReader component = components->Item(i);
            std::string typeName;
            float value = 0.0f;
            // A component of the right type without a readable field does not end the search; a
            // later one can still supply the number.
            if (component.Read("type", typeName, false) && typeName == type &&
                component.Read(field, value, false))
            {
                return value;
            }
        }
    }
    if (std::optional<engine::AssetReader> children = node.Array("children", false))
    {
        for (std::size_t i = 0; i < children->Size(); ++i)
        {
            if (std::optional<float> value = AuthoredNumber(children->Item(i), type, field))
            {
                return value;
            }
        }
    }
    return std::nullopt;
}

// A screen that does not load, a screen without a root and a field that is not found all give
// `fallback`, so the caller cannot tell a default from an authored number.
float AuthoredNumber(std::string_view screenPath, std::string_view type, std::string_view field,
                     float fallback)
{
    std::optional<engine::AssetData> screen = engine::Assets::LoadData(screenPath);
    std::optional<engine::AssetReader> root =
        screen ? screen->Reader(screenPath).Object("root") : std::nullopt;
    std::optional<float> value = root ? AuthoredNumber(*root, type, field) : std::nullopt;
    return value.value_or(fallback);
}

// What the screens the simulator does not build author for its rewards.
struct ScreenNumbers
{
    // The initial values equal the fallbacks passed in Read; change them together.
    float claimMultiplier = 1.0f;
    float lossMultiplier = 1.0f;
    int mapCoins = 10;

    static ScreenNumbers Read()
    {
        ScreenNumbers numbers;
        numbers.claimMultiplier =
            AuthoredNumber("Gameplay/UI/Battle Screen", "Reward", "rewardMultiplier", 1.0f);
        numbers.lossMultiplier =
            AuthoredNumber("Gameplay/UI/Battle Screen", "RewardDisplayText", "rewardMultiplier", 1.0f);
        // The cast drops any fraction, so an authored 10.9 becomes 10 coins.
        numbers.mapCoins =
            static_cast<int>(AuthoredNumber("Main Menu/UI/Main Page", "MapReward", "coinCount", 10.0f));
        return numbers;
    }
};

// Null when no level record has this path; Run then reports the campaign as stuck at that level.
LevelSettings* FindLevel(const std::string& path)
{
    for (LevelSettings* level : LevelManager::levelSettings())
    {
        if (level->path == path)
        {
            return level;
        }
    }
    return nullptr;
}

// The player between battles: who goes into battle, and what the coins buy.
class MenuPlayer
{
public:
    // Keeps a reference to the request, which therefore has to outlive the player.
    explicit MenuPlayer(const CampaignRequest& campaign) : request(campaign) {}

    // Notes the units unlocked since the last call, ranks the candidates, cuts them to the team
    // slots and then brings the roster's selection into line. Run calls it before a battle and
    // again before spending, so it has to give a sound team however often it runs.
    void ChooseTeam()
    {
        const std::vector<UnitSettings*>& roster = UnitManager::UnitDataArray();
        for (UnitSettings* unit : roster)
        {
            // The search keeps a unit from being listed twice, since every call walks the whole
            // roster again.
            if (unit->IsUnlocked() &&
                std::find(unlockOrder.begin(), unlockOrder.end(), unit) == unlockOrder.end())
            {
                unlockOrder.push_back(unit);
            }
        }
        // The newest policy is the unlock order read backwards: A, B, then C gives C, B, A, and
        // two slots take C and B.
        std::vector<UnitSettings*> candidates(unlockOrder.rbegin(), unlockOrder.rend());
        if (request.teamPolicy == TeamPolicy::Strongest)
        {
            // Ties go to the roster's order.
            std::vector<UnitSettings*> byRoster;
            for (UnitSettings* unit : roster)
            {
                if (unit->IsUnlocked())
                {
                    byRoster.push_back(unit);
                }
            }
            // A stable sort is needed for the tie rule: DPS of 12, 30 and 12 gives the second
            // unit, then the first, then the third.
            std::stable_sort(byRoster.begin(), byRoster.end(),
                             [](const UnitSettings* a, const UnitSettings* b)
                             { return a->DPS() > b->DPS(); });
            candidates = byRoster;
        }
        // The minimum matters when fewer units are unlocked than there are slots: resizing 2
        // candidates to 4 would append null pointers.
        candidates.resize(
            std::min(candidates.size(), static_cast<std::size_t>(SelectionManager::SlotCount())));
        // Only units whose selection differs from the wanted one are touched, so a call that
        // changes nothing makes no Select or Deselect calls.
        for (UnitSettings* unit : roster)
        {
            const bool wanted = std::find(candidates.begin(), candidates.end(), unit) != candidates.end();
            if (wanted && !unit->IsSelected())
            {
                unit->Select();
            }
            else if (!wanted && unit->IsSelected())
            {
                unit->Deselect();
            }
        }
    }

    // Levels bought.
    int Spend()
    {
        if (request.spend == SpendPolicy::None)
        {
            return 0;
        }
        // Rows stand in roster order, then in each unit's record order. That order settles equal
        // prices in SpendCheapest and the turns in SpendRoundRobin.
        std::vector<UpgradeSettings*> rows;
        for (UnitSettings* unit : UnitManager::UnitDataArray())
        {
            if (unit->IsSelected())
            {
                for (UpgradeSettings* record : UIUnitSettings::UpgradeRecords(unit))
                {
                    rows.push_back(record);
                }
            }
        }
        return request.spend == SpendPolicy::Cheapest ? SpendCheapest(rows) : SpendRoundRobin(rows);
    }

private:
    // Looks through all rows again after each purchase, because a purchase changes the coins and
    // can change the row's price. With rows at 10 and 15, buying the first and raising it to 20
    // makes the second the next choice.
    static int SpendCheapest(const std::vector<UpgradeSettings*>& rows)
    {
        int bought = 0;
        while (bought < MaxPurchases)
        {
            UpgradeSettings* cheapest = nullptr;
            for (UpgradeSettings* record : rows)
            {
                if (UpgradePurchase::CanBuy(record) &&
                    (!cheapest || record->UpgradeCost() < cheapest->UpgradeCost()))
                {
                    cheapest = record;
                }
            }
            // A refused purchase has to end the loop as well: `bought` would not grow, so the same
            // row would be picked again without end.
            if (!cheapest || !UpgradePurchase::Buy(*cheapest))
            {
                break;
            }
            ++bought;
        }
        return bought;
    }

    // One level at each row in turn, going on from where the last spending stopped; done once a
    // whole round buys nothing.
    int SpendRoundRobin(const std::vector<UpgradeSettings*>& rows)
    {
        // Has to come before the remainders below, which would divide by zero.
        if (rows.empty())
        {
            return 0;
        }
        int bought = 0;
        std::size_t misses = 0;
        // The team may have changed since the last spending, so the cursor is brought into the
        // present range: 5 with 3 rows starts at row 2.
        std::size_t index = cursor % rows.size();
        while (misses < rows.size() && bought < MaxPurchases)
        {
            UpgradeSettings* record = rows[index];
            index = (index + 1) % rows.size();
            if (record && UpgradePurchase::Buy(*record))
            {
                ++bought;
                // Only misses in a row count. With three rows, one purchase after two misses means
                // three more misses are needed to stop.
                misses = 0;
            }
            else
            {
                ++misses;
            }
        }
        cursor = index;
        return bought;
    }

    const CampaignRequest& request;
    // Roster entries in the order they were first seen unlocked (those of the start in roster order).
    std::vector<UnitSettings*> unlockOrder;
    // A position in the row list, not tied to a record; with another team it stands for another
    // row.
    std::size_t cursor = 0;
};

// The map shown after a battle: every completed level whose change the player has not seen pays the
// battle's unpaid earnings with its shower, and every spot takes its new state.
float ShowMap(const ScreenNumbers& numbers)
{
    float paid = 0.0f;
    for (LocationSettings* location : LocationManager::LocationSettings())
    {
        for (LevelSettings* level : location->LevelSettings())
        {
            // States are compared by order, so only a level that has moved past its shown state is
            // handled.
            if (level->GetPlayerShownLevelState() >= level->GetLevelState())
            {
                continue;
            }
            // A level that has only become unlocked pays nothing and just takes its new state.
            if (level->IsCompleted())
            {
                const float amount = MapReward::TakeEarnings();
                // An authored count of zero or less still pays in one share.
                Reward::PayInShares(amount, std::max(numbers.mapCoins, 1));
                paid += amount;
            }
            // This is what makes the payment happen once: on the next visit the check above skips
            // the level.
            level->SetShownLevelState(level->GetLevelState());
        }
    }
    return paid;
}

} // namespace

// Ends with `stuckAt` set, with `problem` set, or with neither when every requested level was won.
// `onBattle` runs on the calling thread and holds up the campaign until it returns.
CampaignResult CampaignSimulation::Run(const CampaignRequest& request,
                                       const std::function<void(const CampaignBattle&)>& onBattle)
{
    CampaignResult campaign;
    // Declared before the player and so destroyed after it, since the player keeps pointers to
    // roster entries.
    SimulatedWorld world(request.seed, request.step, request.assets);
    const ScreenNumbers numbers = ScreenNumbers::Read();
    // One stream serves the whole campaign, so a human player's reactions in a battle depend on
    // the battles before it.
    engine::Random reactions(BattleSimulation::ReactionSeed(request.seed));
    MenuPlayer player(request);
    // Keeps `number - 1` inside the 27 entries of `attempts`: 0 becomes 1 and 40 becomes 27.
    const int lastLevel = std::clamp(request.lastLevel, 1, 27);

    for (int number = 1; number <= lastLevel && campaign.stuckAt == 0 && campaign.problem.empty(); ++number)
    {
        const std::string path = BattleSimulation::LevelPath(number);
        LevelSettings* level = FindLevel(path);
        int& attempts = campaign.attempts[static_cast<std::size_t>(number - 1)];
        while (true)
        {
            // Tested before every battle, retries included. With `maxAttempts` at 3, the third
            // battle not won brings the loop back here with 3 attempts, and the campaign is stuck;
            // timeouts count like losses.
            if (!level || !level->IsUnlocked() || attempts >= request.maxAttempts)
            {
                campaign.stuckAt = number;
                break;
            }
            ++attempts;
            CampaignBattle battle;
            battle.level = number;
            battle.attempt = attempts;
            player.ChooseTeam();
            world.PlayBattle(path, request.abilities, &reactions, request.maxTime, battle.result);
            // The attempt is already counted here but the battle is not, and `onBattle` is not
            // called for it.
            if (!battle.result.problem.empty())
            {
                campaign.problem = "level " + std::to_string(number) + ": " + battle.result.problem;
                break;
            }
            ++campaign.battles;
            campaign.gameSeconds += battle.result.duration;
            // Read before any reward is paid and before the menu loads, so it holds the battle's
            // own earnings.
            battle.coins.kills = GameCurrencyManager::SessionCurrencyAmount();
            // A timeout takes neither branch, so its claim and loss stay 0.
            if (battle.result.outcome == BattleOutcome::Won)
            {
                battle.coins.claim = Reward::TakeEarnings(numbers.claimMultiplier);
                Reward::PayInShares(battle.coins.claim, Reward::CoinCount);
            }
            else if (battle.result.outcome == BattleOutcome::Lost)
            {
                battle.coins.loss = RewardDisplayText::Credit(numbers.lossMultiplier);
            }
            world.ReturnToMenu();
            battle.coins.map = ShowMap(numbers);
            // Read after all rewards and before Spend, so the difference below is what the
            // purchases took: 120 held and 45 left means 75 spent.
            battle.currency = GameCurrencyManager::CurrencyAmount();
            // What this battle's earnings buy goes on its own line; a lost level is retried with it.
            player.ChooseTeam();
            battle.upgradesBought = player.Spend();
            battle.spent = battle.currency - GameCurrencyManager::CurrencyAmount();
            onBattle(battle);
            if (battle.result.outcome == BattleOutcome::Won)
            {
                break;
            }
        }
    }
    return campaign;
}

} // namespace game
