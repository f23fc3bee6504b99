/*
 * Drives the static currency manager through its public calls and checks the results in the amount
 * it reads back, in its change notifications and in the save. The shared fixture subscribes a log
 * first; tests that need a starting amount then write it to the save and initialize the manager,
 * because that is where a launch takes it from. Parameterized tables cover plain sets, the kinds
 * of gain, the display text and the reward owed for a won battle. The run-end tests carry the
 * saved amount and debt by hand into a reset world to imitate a relaunch.
 */
#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Corvel/Systems/OfflineSystem/OfflineManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Scripts/Game/Characters/Enemies/RewardForKill.h"
#include "Scripts/Helpers/DebugOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/CasePrinting.h"
#include "support/GameFixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using game::CurrencyDisplaySettings;
using game::GameCurrencyManager;
using game::SaveManager;

namespace
{

using testing_support::PrintTo;

// The tests write and read this key directly, so it has to match the one the manager saves under.
// The debt has a key of its own, TMP_CO.
constexpr const char* AmountKey = "TMP_CA";
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Keeps each notification in order of arrival, as the amount after the change and its signed
// delta, so a test can check both the values and how often the manager reported.
struct ChangeLog
{
    std::vector<std::pair<float, float>> changes;
    void OnChange(float amount, float delta) { changes.emplace_back(amount, delta); }
};

class Currency : public testing_support::GameFixture
{
protected:
    ChangeLog log;
    // Declared after the log it points to: members are destroyed in reverse order, so the
    // subscription goes first.
    engine::Subscription changes;

    void SetUp() override
    {
        GameFixture::SetUp();
        // Subscribed before any launch, so the notification sent by Initialize is recorded too;
        // the launch test counts on it.
        changes = GameCurrencyManager::OnGameCurrencyChange().Add<&ChangeLog::OnChange>(&log);
    }

    // A launched currency holding `amount` (restored from the save), with nothing logged yet.
    void LaunchWith(float amount)
    {
        // Has to come first, because Initialize takes the starting amount from the save.
        SaveManager::Save<float>(AmountKey, amount);
        GameCurrencyManager::Initialize();
        // Restoring reports the whole amount as one change, such as (250, 250). Left in the log,
        // it would break the tests that count entries.
        log.changes.clear();
    }
};

// --- Setter ------------------------------------------------------------------------------------------

struct SetCase
{
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    float start;
    float multiplier;
    // The total asked for, not the gain: the manager works out the difference from what is held.
    float value;
    float amount;
    // What was really added or taken, after the multiplier and the stop at zero: asking for -50
    // while holding 30 gives -30, not -80.
    float delta;
    float session;
};

class CurrencySet : public Currency, public testing::WithParamInterface<SetCase>
{
};

TEST_P(CurrencySet, AppliesTheChangeAndReportsItOnce)
{
    const SetCase& c = GetParam();
    LaunchWith(c.start);
    // Set after the launch, which leaves the multiplier at 1.
    GameCurrencyManager::SetCurrencyMultiplier(c.multiplier);

    GameCurrencyManager::SetCurrencyAmount(c.value);

    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), c.amount);
    EXPECT_FLOAT_EQ(GameCurrencyManager::SessionCurrencyAmount(), c.session);
    // An ASSERT, because the lines below index the first entry.
    ASSERT_EQ(log.changes.size(), 1u);
    EXPECT_FLOAT_EQ(log.changes[0].first, c.amount);
    EXPECT_FLOAT_EQ(log.changes[0].second, c.delta);
}

// Only a rise is multiplied. From 10 with multiplier 2, asking for 15 is a gain of 5 paid as 10,
// so the amount ends at 20 and the session at 10. From 100, asking for 40 takes exactly 60 and
// leaves the session at 0.
INSTANTIATE_TEST_SUITE_P(
    Changes, CurrencySet,
    testing::Values(SetCase{"GainMeetsTheMultiplierAndCountsIntoTheSession", 10, 2, 15, 20, 10, 10},
                    SetCase{"SpendingDoesNotCountIntoTheSession", 100, 2, 40, 40, -60, 0},
                    SetCase{"NegativeValueStopsAtZero", 30, 1, -50, 0, -30, 0},
                    SetCase{"SetWithoutChangeStillNotifiesWithDeltaZero", 25, 3, 25, 25, 0, 0}),
    [](const testing::TestParamInfo<SetCase>& param) { return std::string(param.param.name); });

TEST_F(Currency, AValueThatIsNotFiniteIsRefusedWithAnErrorAndChangesNothing)
{
    LaunchWith(40);
    for (float bad : {NaN, Infinity, -Infinity})
    {
        // A new capture each round makes every bad value log its own error. Amount, session and
        // log are checked once after the loop, where a change by one of the three would still
        // show.
        engine::Log::Capture capture;
        GameCurrencyManager::SetCurrencyAmount(bad);
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "refused")) << bad;
    }
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 40);
    EXPECT_FLOAT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 0);
    EXPECT_TRUE(log.changes.empty());
}

// The held 10.6 reads as 10, so buying for 5 sets the total to 5. The set replaces the fraction as
// well, instead of taking 5 from 10.6 and leaving 5.6.
TEST_F(Currency, AFractionReadsTruncatedAndABuyThroughReadModifySetLeavesExactlyTheRest)
{
    LaunchWith(10.6f);
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 10.0f);

    GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() - 5);

    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 5.0f);
    // Notifications carry the amount with its fraction, so this proves that the 0.6 is gone and
    // not merely cut off by the reading.
    EXPECT_EQ(log.changes.back().first, 5.0f);
}

// --- Launch and saving -------------------------------------------------------------------------------

TEST_F(Currency, LaunchRestoresTheSavedAmountWithoutCountingItAsAGain)
{
    SaveManager::Save<float>(AmountKey, 250);

    GameCurrencyManager::Initialize();

    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 250);
    EXPECT_FLOAT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 0);
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyMultiplier(), 1);
    ASSERT_EQ(log.changes.size(), 1u);
    EXPECT_EQ(log.changes[0], std::make_pair(250.0f, 250.0f));
}

TEST_F(Currency, ABrokenSavedAmountStartsFromZeroWithAnError)
{
    for (float bad : {NaN, -5.0f})
    {
        // Each bad value needs a launch of its own, and its save is written after the reset so
        // that Initialize finds it.
        engine::World::Reset();
        SaveManager::Save<float>(AmountKey, bad);
        engine::Log::Capture capture;

        GameCurrencyManager::Initialize();

        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "TMP_CA")) << bad;
        EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), 0.0f) << bad;
    }
}

TEST_F(Currency, EveryChangeIsSavedAtOnceAndGoingOfflineSavesAgain)
{
    LaunchWith(0);
    // Removes what the launch left under the key, so a value found below can only come from the
    // set. The default of -1 stands for a missing entry, as an amount never goes below zero.
    SaveManager::Delete(AmountKey);

    GameCurrencyManager::SetCurrencyAmount(12.5f);
    EXPECT_EQ(SaveManager::Load<float>(AmountKey, -1), 12.5f);
    GameCurrencyManager::AddCurrency(3, game::CurrencyGain::Gift);
    EXPECT_EQ(SaveManager::Load<float>(AmountKey, -1), 15.5f);

    // With the key gone, a repeated set of the 15.5 already held would put it back if it wrote. It
    // still notifies with delta zero, as the setter cases show.
    SaveManager::Delete(AmountKey);
    GameCurrencyManager::SetCurrencyAmount(15.5f);
    EXPECT_FALSE(SaveManager::Exists(AmountKey)) << "a set that changes nothing writes nothing";

    // Going offline writes without a change: the key is still missing at this point.
    game::OfflineManager::GoOffline();
    EXPECT_EQ(SaveManager::Load<float>(AmountKey, -1), 15.5f);
}

// --- Gains from play and gifts -----------------------------------------------------------------------

struct AddCase
{
    const char* name;
    float start;
    float amount;
    game::CurrencyGain gain;
    float held; // the amount with its fraction, as the next whole gain sees it
    float session;
};

class CurrencyAdd : public Currency, public testing::WithParamInterface<AddCase>
{
};

TEST_P(CurrencyAdd, AddsToTheHeldAmountAndCountsOnlyEarnings)
{
    const AddCase& c = GetParam();
    LaunchWith(c.start);
    // The same multiplier for every case, so a gift that was multiplied by mistake would show.
    GameCurrencyManager::SetCurrencyMultiplier(2);

    GameCurrencyManager::AddCurrency(c.amount, c.gain);
    // A whole gift after it shows whether the fraction was kept.
    GameCurrencyManager::AddCurrency(1, game::CurrencyGain::Gift);

    // The reading drops the fraction but the log keeps it. For the earning, 10.5 + 4 * 2 = 18.5 is
    // held and the gift makes it 19.5, which reads as 19 and is logged as 19.5.
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), std::trunc(c.held + 1));
    EXPECT_FLOAT_EQ(log.changes.back().first, c.held + 1);
    EXPECT_FLOAT_EQ(GameCurrencyManager::SessionCurrencyAmount(), c.session);
}

INSTANTIATE_TEST_SUITE_P(
    Gains, CurrencyAdd,
    testing::Values(AddCase{"EarningMeetsTheMultiplierAndCounts", 10.5f, 4, game::CurrencyGain::Earning,
                            18.5f, 8},
                    AddCase{"GiftIsPaidAsItIsAndCountsNothing", 10.5f, 4, game::CurrencyGain::Gift, 14.5f, 0},
                    AddCase{"FractionalGiftsAddUp", 152.5f, 0.25f, game::CurrencyGain::Gift, 152.75f, 0},
                    AddCase{"NegativeGiftSpendsDownToZero", 10.5f, -20, game::CurrencyGain::Gift, 0, 0}),
    [](const testing::TestParamInfo<AddCase>& param) { return std::string(param.param.name); });

// The bounty of 15 is doubled to 30 and counts into the session; the debug 1000 is paid as it is
// and does not. Each of the two reports one change.
TEST_F(Currency, KillBountyIsAnEarningAndDebugMoneyIsNot)
{
    LaunchWith(100);
    GameCurrencyManager::SetCurrencyMultiplier(2);
    auto* zombie = engine::GameObject::Create("Zombie")->AddComponent<game::RewardForKill>();
    zombie->rewardAmount = 15;
    game::DebugOptions::MoneyAmount() = 1000;

    zombie->HandleReward();
    game::DebugOptions::AddMoney();

    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 100 + 30 + 1000);
    EXPECT_FLOAT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 30);
    EXPECT_EQ(log.changes.size(), 2u);
}

// --- Display text ------------------------------------------------------------------------------------

struct DisplayCase
{
    const char* name;
    float number;
    std::vector<CurrencyDisplaySettings> table;
    const char* text;
};

// Entries run from the lowest threshold to the highest. Each suffix belongs to numbers from its
// threshold up, which are divided by it.
const std::vector<CurrencyDisplaySettings> Thousands = {{"K", 1000}};
const std::vector<CurrencyDisplaySettings> ThousandsAndMillions = {{"K", 1000}, {"M", 1000000}};

class CurrencyDisplay : public testing::TestWithParam<DisplayCase>
{
};

TEST_P(CurrencyDisplay, ShowsTheNumberWithTheMagnitudeItRoundsTo)
{
    const DisplayCase& c = GetParam();
    EXPECT_EQ(GameCurrencyManager::GetDisplayString(c.number, c.table), c.text);
}

// The entry is chosen by the rounded number, not the raw one. 999960 is 999.96 thousands, which
// rounds to 1000.0 and so moves on to 1.0M, or stays 1000.0K when no higher entry exists. Halves
// go away from zero: 1250 is 1.25 thousands and shows as 1.3K, where rounding to even would give
// 1.2K. A small negative must not show as "-0".
INSTANTIATE_TEST_SUITE_P(
    Texts, CurrencyDisplay,
    testing::Values(DisplayCase{"BelowTheFirstThresholdHasNoDecimals", 999, Thousands, "999"},
                    DisplayCase{"AtTheThresholdShowsOneDecimalAndTheSuffix", 1000, Thousands, "1.0K"},
                    DisplayCase{"AboveTheThreshold", 1500, Thousands, "1.5K"},
                    DisplayCase{"BetweenATenthAndOneHasOneDecimal", 0.5f, Thousands, "0.5"},
                    DisplayCase{"BelowATenthHasNoDecimals", 0.04f, Thousands, "0"},
                    DisplayCase{"BetweenTwoThresholdsUsesTheLowerOne", 2500, ThousandsAndMillions, "2.5K"},
                    DisplayCase{"EmptyTableGivesThePlainText", 1500, {}, "1500"},
                    DisplayCase{"HalfRoundsAwayFromZeroWithASuffix", 1250, Thousands, "1.3K"},
                    DisplayCase{"HalfRoundsAwayFromZeroWithoutDecimals", 2.5f, {}, "3"},
                    DisplayCase{"HalfOfTheShownDecimalRoundsUpThoughTheFloatIsBelowIt", 0.95f, {}, "1.0"},
                    DisplayCase{"RoundingUpToTheNextThresholdUsesTheNextEntry", 999960, ThousandsAndMillions,
                                "1.0M"},
                    DisplayCase{"RoundingUpToTheFirstThresholdUsesTheFirstEntry", 999.6f, Thousands, "1.0K"},
                    DisplayCase{"PastTheLastEntryKeepsTheLastSuffix", 999960, Thousands, "1000.0K"},
                    DisplayCase{"TinyNegativeShowsAsZero", -0.04f, Thousands, "0"}),
    [](const testing::TestParamInfo<DisplayCase>& param) { return std::string(param.param.name); });

TEST_F(Currency, TheAuthoredTableShowsEveryFloatMagnitudeWithAtMostThreeWholeDigits)
{
    GameCurrencyManager::Initialize();
    // Multiplying past the largest float gives infinity, which ends the loop after about 1e38.
    for (float number = 1.0f; std::isfinite(number); number *= 10.0f)
    {
        // The second value lies just under the next power of ten, where rounding can add a digit:
        // 100 * 9.9996 is 999.96, which would show four whole digits if the entry were chosen
        // before rounding.
        for (float shown : {number, number * 9.9996f})
        {
            if (!std::isfinite(shown))
            {
                continue;
            }
            std::string text = GameCurrencyManager::GetDisplayString(shown);
            // The position of the first character that is not a digit equals the number of whole
            // digits; npos means the text is digits only.
            std::size_t digits = text.find_first_not_of("0123456789");
            EXPECT_LE(digits == std::string::npos ? text.size() : digits, 3u)
                << shown << " shows as " << text;
            // The manager also keeps the text it made last, and both must agree.
            EXPECT_EQ(GameCurrencyManager::DisplayString(), text);
        }
    }
    EXPECT_EQ(GameCurrencyManager::GetDisplayString(std::numeric_limits<float>::max()), "340.3ah");
}

// --- A won battle's reward across the end of a run -----------------------------------------------------

// How far a run got after its win before it ended (killed, crashed or quit).
struct RunEndCase
{
    const char* name;
    // Earned after the win, before the claim: the squad shoots on behind the win screen.
    float earnedAfterWin;
    // Claimed (the earnings reset as the coins set off), and how much of the claim had landed.
    bool claimed;
    float landed;
    // A new battle started instead: its entry forgives the reward nobody claimed.
    bool discarded;
    float amountAfterRelaunch;
};

class CurrencyRunEnd : public Currency, public testing::WithParamInterface<RunEndCase>
{
};

// The debt starts at the 40 earned and grows with later earnings: 5 more make the amount 145 and
// the debt 45, so a relaunch pays up to 190. Each landed coin moves value from debt to amount:
// after 15 they are 155 and 25, still 180 together.
TEST_P(CurrencyRunEnd, TheRewardIsPaidOnceWhereverTheRunEnded)
{
    const RunEndCase& run = GetParam();
    LaunchWith(100);
    GameCurrencyManager::AddCurrency(40);
    GameCurrencyManager::OweSessionReward();
    game::GameStateManager::SetCurrentState(game::GameState::LevelComplete);
    GameCurrencyManager::AddCurrency(run.earnedAfterWin);
    if (run.discarded)
    {
        // Discarding drops the debt as well as the session, so the relaunch finds only the 140
        // already held.
        GameCurrencyManager::DiscardSessionCurrencyAmount();
    }
    if (run.claimed)
    {
        // Clears the session only. The debt stays in the save until payouts settle it, so coins
        // still in flight are not lost.
        GameCurrencyManager::ResetSessionCurrencyAmount();
        if (run.landed > 0)
        {
            GameCurrencyManager::AddCurrency(run.landed, game::CurrencyGain::Payout);
        }
    }

    // The next launch knows only the save; a second one must not pay again.
    for (int launch = 0; launch < 2; ++launch)
    {
        // Read before the reset and written back after it, so the new world starts from these two
        // values alone. The second pass takes what the first launch saved: a debt paid but not
        // cleared there would be paid again, giving 220 instead of 180.
        const float savedAmount = SaveManager::Load<float>(AmountKey, 0);
        const float savedOwed = SaveManager::Load<float>("TMP_CO", 0);
        engine::World::Reset();
        SaveManager::Save<float>(AmountKey, savedAmount);
        SaveManager::Save<float>("TMP_CO", savedOwed);
        GameCurrencyManager::Initialize();
        EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), run.amountAfterRelaunch)
            << "launch " << launch;
        EXPECT_FLOAT_EQ(GameCurrencyManager::OwedAmount(), 0) << "launch " << launch;
        EXPECT_FLOAT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 0) << "launch " << launch;
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, CurrencyRunEnd,
                         testing::Values(RunEndCase{"BeforeTheClaim", 0, false, 0, false, 180},
                                         RunEndCase{"BeforeTheClaimWithLaterKills", 5, false, 0, false, 190},
                                         RunEndCase{"WithTheCoinsInFlight", 0, true, 15, false, 180},
                                         RunEndCase{"BeforeTheFirstCoinLanded", 0, true, 0, false, 180},
                                         RunEndCase{"AfterEveryCoinLanded", 0, true, 40, false, 180},
                                         RunEndCase{"InANewBattleWithTheRewardUnclaimed", 0, false, 0, true,
                                                    140}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Earning 30 gives an amount of 30 and a debt of 30, 60 in all. A payout of 10 turns them into 40
// and 20. A stop between two separate saves could lose or double those 10.
TEST_F(Currency, APayoutAndTheDebtItSettlesAreSavedTogether)
{
    LaunchWith(0);
    GameCurrencyManager::AddCurrency(30);
    GameCurrencyManager::OweSessionReward();
    GameCurrencyManager::ResetSessionCurrencyAmount();
    EXPECT_EQ(SaveManager::Load<float>("TMP_CO", -1), 30.0f);

    GameCurrencyManager::AddCurrency(10, game::CurrencyGain::Payout);
    // The save holds the amount and the debt as one: what has landed plus what is owed stays the same.
    EXPECT_EQ(SaveManager::Load<float>(AmountKey, -1) + SaveManager::Load<float>("TMP_CO", -1), 60.0f);
    EXPECT_EQ(SaveManager::Load<float>("TMP_CO", -1), 20.0f);

    // A gift (the tutorial's, the debug console's) settles nothing that is owed.
    GameCurrencyManager::AddCurrency(7, game::CurrencyGain::Gift);
    EXPECT_EQ(SaveManager::Load<float>("TMP_CO", -1), 20.0f);
}

} // namespace
