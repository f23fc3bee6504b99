// The battle screen's switching, its end-of-level rewards and the coin counter, on a screen built in
// code (BattleScreenFixture) and driven through its buttons, the back key and the game's events.

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Generated/SceneIds.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "support/CasePrinting.h"
#include "tests/game/UI/BattleScreenFixture.h"

#include <cmath>
#include <string>
#include <vector>

using game::GameCurrencyManager;

namespace
{

using testing_support::PrintTo;

// Records the size of every balance change it is told about, in order, so that a test can check
// single payments as well as their sum.
struct Changes
{
    std::vector<float> deltas;
    void OnChange(float /*amount*/, float delta) { deltas.push_back(delta); }
};

// Common base of the suites below. The fixture builds the screen, a test then earns coins and ends
// the battle, and the outcome is read from the objects' visibility, the balance and the loaded
// scene. Frames pass only when a test runs them, so a check made right after a call sees just what
// that call did at once.
class BattleScreen : public testing_support::BattleScreenFixture
{
protected:
    // Asks for activity in the hierarchy, so an object counts as hidden when a parent is switched
    // off, even if its own flag is still on.
    static bool Shown(const engine::GameObject* object) { return object->ActiveInHierarchy(); }

    // Runs frames until the scene flow has finished its load (or gives up after two seconds).
    static void FinishLoad()
    {
        // The limit of 120 frames keeps a load that never ends from hanging the test. The caller's
        // check of the active scene then fails instead.
        for (int i = 0; i < 120 && game::LevelManager::IsLoading(); ++i)
        {
            RunFrames(1);
        }
    }
};

// --- Switching ---------------------------------------------------------------------------------------

struct SwitchCase
{
    const char* name;
    // Chooses how the battle ends; the flags after it are the expected visibility of each part.
    // The cases below fill them by position, so the order of the fields must stay in step with
    // those lists.
    bool win;
    bool hud;
    bool progressBar;
    bool drawer;
    bool winScreen;
    bool loseScreen;
};

class BattleScreenSwitch : public BattleScreen, public testing::WithParamInterface<SwitchCase>
{
};

TEST_P(BattleScreenSwitch, TheEndOfTheBattleShowsItsScreen)
{
    const SwitchCase& c = GetParam();
    Build(1);
    c.win ? Win() : Lose();

    EXPECT_EQ(Shown(hud), c.hud);
    EXPECT_EQ(Shown(progressBar), c.progressBar);
    EXPECT_EQ(Shown(drawer), c.drawer);
    EXPECT_EQ(Shown(winScreen), c.winScreen);
    EXPECT_EQ(Shown(loseScreen), c.loseScreen);
}

INSTANTIATE_TEST_SUITE_P(Ends, BattleScreenSwitch,
                         testing::Values(SwitchCase{"WinKeepsTheHudAndHidesTheProgressBarAndTheDrawer", true,
                                                    true, false, false, true, false},
                                         SwitchCase{"LossHidesTheHudAndTheDrawer", false, false, true, false,
                                                    false, true}),
                         [](const testing::TestParamInfo<SwitchCase>& param)
                         { return std::string(param.param.name); });

// A battle ends once: the squad dying after it reached the end (or the end reached after the squad
// died) leaves the first end screen as it is, and the lose label pays nothing of an unclaimed win.
TEST_P(BattleScreenSwitch, ALaterEndLeavesTheFirstOneShowing)
{
    const SwitchCase& c = GetParam();
    Build(1);
    // Leaves the 20 earned next as the session's only earnings, so the amount a lose label pays is
    // known exactly.
    GameCurrencyManager::ResetSessionCurrencyAmount();
    Earn(20.0f);
    const float balance = Balance();
    c.win ? Win() : Lose();
    // Taken between the two ends, so that a payment made by the second one shows up as a
    // difference. A lose screen opening over an unclaimed win would add 20 here.
    const float afterFirst = Balance();
    c.win ? Lose() : Win();

    EXPECT_EQ(Shown(hud), c.hud);
    EXPECT_EQ(Shown(progressBar), c.progressBar);
    EXPECT_EQ(Shown(drawer), c.drawer);
    EXPECT_EQ(Shown(winScreen), c.winScreen);
    EXPECT_EQ(Shown(loseScreen), c.loseScreen);
    EXPECT_EQ(Balance(), afterFirst);
    // The balance already includes the 20 earned. A win adds nothing until it is claimed, while a
    // loss credits its label at once and so ends 20 higher.
    EXPECT_EQ(afterFirst, c.win ? balance : balance + 20.0f);
}

struct ContinueCase
{
    const char* name;
    int level;
    bool playedBefore;
    bool preview;
};

class BattleScreenContinue : public BattleScreen, public testing::WithParamInterface<ContinueCase>
{
};

TEST_P(BattleScreenContinue, ContinueShowsTheUnlockedCharacterOnlyWhenThisWinUnlockedIt)
{
    const ContinueCase& c = GetParam();
    // Completing the level before the screen is built turns the coming win into a replay, which
    // unlocks nothing and must skip the preview.
    if (c.playedBefore)
    {
        Level(c.level)->CompleteLevel();
    }
    Build(c.level);
    Win();

    screen->ContinueAfterWin();

    EXPECT_EQ(Shown(previewScreen), c.preview);
    // Exactly one of the two happens: either the preview opens and no load starts, or the load
    // starts straight away.
    EXPECT_EQ(game::LevelManager::IsLoading(), !c.preview);
    if (c.preview)
    {
        EXPECT_FALSE(Shown(winScreen));
        EXPECT_TRUE(unlocked->previewHolder->ActiveSelf());
        ASSERT_NE(unlocked->PreviewUnit(), nullptr);
        EXPECT_EQ(unlocked->PreviewUnit()->UnitData(), Level(c.level)->UnitsToUnlock().front());
        EXPECT_TRUE(unlocked->PreviewUnit()->IsPreview());
        EXPECT_TRUE(game::UnitManager::Units().empty()) << "a preview joins no squad";
    }
    else
    {
        FinishLoad();
        EXPECT_EQ(engine::SceneManager::ActiveScene().name, game::SceneIds::Main_Menu);
    }
}

// Level 0 has a unit to unlock and level 1 has none, so the cases separate a replay from a level
// that never had a reward.
INSTANTIATE_TEST_SUITE_P(Wins, BattleScreenContinue,
                         testing::Values(ContinueCase{"FirstWinOfALevelWithARewardUnit", 0, false, true},
                                         ContinueCase{"ReplayWinGoesToTheMenu", 0, true, false},
                                         ContinueCase{"LevelWithoutARewardUnitGoesToTheMenu", 1, false,
                                                      false}),
                         [](const testing::TestParamInfo<ContinueCase>& param)
                         { return std::string(param.param.name); });

TEST_F(BattleScreen, RestartAfterALossReplaysTheSameLevel)
{
    Level(1)->Unlock();
    game::UnitManager::UnitDataArray().front()->Select();
    Build(1);
    Lose();

    // The click only starts the load. The scene and the selected level are compared after
    // FinishLoad, and the level must still be the one that was lost.
    restartButton->Click();
    FinishLoad();

    EXPECT_EQ(engine::SceneManager::ActiveScene().name, game::SceneIds::Gameplay);
    EXPECT_EQ(game::LevelManager::SelectedLevel(), Level(1));
}

// --- The claim -----------------------------------------------------------------------------------------

struct ClaimCase
{
    const char* name;
    float start;
    float earned;
    float multiplier;
    // This is the earnings times the multiplier, rounded down: 12.3 * 2.5 = 30.75 gives 30, and
    // 3.7 * 1 gives 3.
    float whole; // A: what the label shows and the claim pays
    const char* label;
};

class BattleScreenClaim : public BattleScreen, public testing::WithParamInterface<ClaimCase>
{
protected:
    // Declared before the subscription, so it is destroyed after it: the listener holds a pointer
    // to this recorder.
    Changes changes;
    engine::Subscription listening;

    // The order matters. The starting coins come as a gift and so stay out of the earnings, the
    // multiplier is set before the win makes its offer, and listening starts last, so the deltas
    // hold the claim's payments and not the coins added during the setup.
    void WinWithEarnings(const ClaimCase& c)
    {
        GameCurrencyManager::AddCurrency(c.start, game::CurrencyGain::Gift);
        Build(1);
        reward->rewardMultiplier = c.multiplier;
        Earn(c.earned);
        Win();
        listening = GameCurrencyManager::OnGameCurrencyChange().Add<&Changes::OnChange>(&changes);
    }
};

TEST_P(BattleScreenClaim, TheClaimPaysExactlyTheWholeShownAmountInTenCoins)
{
    const ClaimCase& c = GetParam();
    WinWithEarnings(c);
    // Already contains the starting coins and the earnings. With 152.75 and 41.5 the sum is
    // 194.25, read as 194; the claim of 41 makes it 235.25, read as 235.
    const float before = Balance();
    EXPECT_EQ(rewardText->text, c.label) << "offered";
    EXPECT_TRUE(changes.deltas.empty()) << "nothing is paid when the screen shows";

    claimButton->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(rewardText->text, c.label) << "claimed";
    EXPECT_FALSE(Shown(claimButton));
    EXPECT_FLOAT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 0) << "the earnings are taken";
    RunFrames(FlightFrames);

    EXPECT_EQ(Balance(), before + c.whole);
    float paid = 0;
    for (float delta : changes.deltas)
    {
        EXPECT_EQ(delta, std::floor(delta)) << "whole coins";
        paid += delta;
    }
    // An upper limit and not an exact count: a reward of 3 cannot be split into ten whole payments
    // of at least one coin.
    EXPECT_LE(changes.deltas.size(), static_cast<std::size_t>(game::Reward::CoinCount));
    EXPECT_EQ(paid, c.whole);
    EXPECT_FLOAT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 0) << "the coins are no new earnings";
    // The saved number is compared with its fraction, 235.25 in the case above, which shows that
    // rounding applies to what is shown and paid but not to what is held.
    EXPECT_FLOAT_EQ(game::SaveManager::Load<float>("TMP_CA", -1), c.start + c.earned + c.whole)
        << "the balance is saved as it changes";
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, BattleScreenClaim,
    testing::Values(ClaimCase{"WholeEarnings", 100, 37, 1, 37, "37"},
                    ClaimCase{"FractionalEarningsPayTheirWholeCoins", 100, 3.7f, 1, 3, "3"},
                    ClaimCase{"AFractionInTheBalanceIsKept", 152.75f, 41.5f, 1, 41, "41"},
                    ClaimCase{"TheMultiplierScalesTheOffer", 10, 12.3f, 2.5f, 30, "30"}),
    [](const testing::TestParamInfo<ClaimCase>& param) { return std::string(param.param.name); });

TEST_F(BattleScreen, TapToContinueAppearsWhenTheLastCoinHasPaid)
{
    GameCurrencyManager::AddCurrency(100, game::CurrencyGain::Gift);
    Build(1);
    Earn(37);
    Win();
    EXPECT_FALSE(Shown(tapToContinue));
    // The balance once the claim is fully paid: 137 held after the battle plus the 37 offered
    // makes 174.
    const float whole = Balance() + 37;

    reward->ClaimReward();
    int shownAt = -1;
    for (int frame = 0; frame < FlightFrames && shownAt < 0; ++frame)
    {
        // Checked before every frame, so the button may show neither while a coin is still missing
        // nor stay hidden once the sum is complete.
        EXPECT_EQ(Shown(tapToContinue), Balance() == whole) << "frame " << frame;
        RunFrames(1);
        if (Shown(tapToContinue))
        {
            shownAt = frame;
        }
    }
    // Rejects two outcomes: -1 means that the button never appeared, and 0 that it came with the
    // very first frame after the claim.
    EXPECT_GT(shownAt, 0) << "after the flights, not with the claim";
    EXPECT_EQ(Balance(), whole);
}

TEST_F(BattleScreen, ASecondPressPaysNothing)
{
    Build(1);
    Earn(50);
    Win();
    const float start = Balance();

    reward->ClaimReward();
    // Presses again at two moments: at once, with the coins not yet landed, and after the flights,
    // when the reward is fully paid. Neither may add to the single 50.
    reward->ClaimReward();
    RunFrames(FlightFrames);
    reward->ClaimReward();
    RunFrames(FlightFrames);

    EXPECT_EQ(Balance(), start + 50);
}

TEST_F(BattleScreen, AWinLeftWithoutClaimingKeepsItsEarningsForTheMap)
{
    Build(0);
    Earn(40);
    Win();
    EXPECT_EQ(rewardText->text, "40");

    // Level 0 unlocks a unit, so continuing stops at the preview and OpenMenu is needed to start
    // the load. The 40 stays in the session's earnings because only a claim takes it.
    screen->ContinueAfterWin();
    screen->OpenMenu();
    FinishLoad();

    EXPECT_FLOAT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 40);
}

// Ways out of the win screen while the coins are still in the air.
class BattleScreenLeave;

struct LeaveCase
{
    const char* name;
    // A plain function pointer, so each way out can be a free function. It takes the fixture by
    // reference, which is why the class is declared ahead of this struct.
    void (*leave)(BattleScreenLeave& fixture);
    // Whether the rest is paid before the scene goes (the explicit ways out), or as it goes.
    bool paidAtOnce;
};

class BattleScreenLeave : public BattleScreen, public testing::WithParamInterface<LeaveCase>
{
public:
    // Public access to inherited members, since the free functions below are not part of the
    // fixture's class.
    game::UIGameplay& Screen() const { return *screen; }
    engine::Button& MenuButton() const { return *menuButton; }
};

TEST_P(BattleScreenLeave, LeavingWithCoinsInFlightPaysTheRestOnce)
{
    const LeaveCase& c = GetParam();
    GameCurrencyManager::AddCurrency(100, game::CurrencyGain::Gift);
    Build(1);
    Earn(37);
    Win();
    reward->ClaimReward();
    RunFrames(10); // no coin lands before 0.7 s
    // The earnings joined the balance when they were earned: 100 + 37. Seeing no more than that
    // proves that all of the reward is still in flight when the player leaves.
    ASSERT_EQ(Balance(), 137) << "only the earnings so far";

    c.leave(*this);
    // Skipped for a plain scene unload, where the rest is paid as the scene goes, so the sum is
    // only settled after the load.
    if (c.paidAtOnce)
    {
        EXPECT_EQ(Balance(), 174) << "paid before the load stops the coins";
    }
    FinishLoad();
    // Runs on for the length of the flights after the load, so that a coin which survived the exit
    // and paid a second time would push the balance above 174.
    RunFrames(FlightFrames);

    EXPECT_EQ(engine::SceneManager::ActiveScene().name, game::SceneIds::Main_Menu);
    EXPECT_EQ(Balance(), 174);
}

void Continue(BattleScreenLeave& fixture)
{
    fixture.Screen().ContinueAfterWin();
}
void BackKey(BattleScreenLeave&)
{
    // Opens an input frame, presses the key and runs one game frame to handle it. The second
    // BeginFrame moves the input on before the caller continues with its own frames.
    engine::Input::BeginFrame();
    engine::Input::KeyDown(engine::KeyCode::Escape);
    engine::World::Frame(1.0f / 60.0f);
    engine::Input::BeginFrame();
}
void MenuButton(BattleScreenLeave& fixture)
{
    fixture.MenuButton().Click();
}
// Loads the menu directly through the engine, past the screen's own ways out, so the rest of the
// reward has to be paid by the scene going away.
void SceneUnload(BattleScreenLeave&)
{
    (void)engine::SceneManager::LoadSceneAsync(game::SceneIds::Main_Menu);
}

INSTANTIATE_TEST_SUITE_P(Ways, BattleScreenLeave,
                         testing::Values(LeaveCase{"Continue", &Continue, true},
                                         LeaveCase{"BackKey", &BackKey, true},
                                         LeaveCase{"ExitToMenuButton", &MenuButton, true},
                                         LeaveCase{"SceneUnloading", &SceneUnload, false}),
                         [](const testing::TestParamInfo<LeaveCase>& param)
                         { return std::string(param.param.name); });

struct GoingAwayCase
{
    const char* name;
    bool quit;
};

class BattleScreenGoingAway : public BattleScreen, public testing::WithParamInterface<GoingAwayCase>
{
};

TEST_P(BattleScreenGoingAway, TheAppGoingAwayWithCoinsInFlightPaysTheRestAndSavesIt)
{
    Build(1);
    Earn(37);
    Win();
    reward->ClaimReward();
    RunFrames(10);
    ASSERT_EQ(Balance(), 37);

    // Both messages must pay within the call itself, because an app that is suspended or closed
    // may get no further frame. The balance and the save are therefore checked before any frame
    // runs: 37 earned plus 37 claimed makes 74.
    GetParam().quit ? engine::World::BroadcastQuit() : engine::World::BroadcastPause(true);

    EXPECT_EQ(Balance(), 74);
    EXPECT_EQ(game::SaveManager::Load<float>("TMP_CA", -1), 74);
    // After a pause the app may carry on, so the flights are given their full time again to show
    // that the coins already settled pay nothing more.
    RunFrames(FlightFrames);
    EXPECT_EQ(Balance(), 74);
}

INSTANTIATE_TEST_SUITE_P(Ways, BattleScreenGoingAway,
                         testing::Values(GoingAwayCase{"ToTheBackground", false},
                                         GoingAwayCase{"Quitting", true}),
                         [](const testing::TestParamInfo<GoingAwayCase>& param)
                         { return std::string(param.param.name); });

// --- The reward label ------------------------------------------------------------------------------

struct LabelCase
{
    const char* name;
    bool completedNotShownYet;
};

class BattleScreenLabel : public BattleScreen, public testing::WithParamInterface<LabelCase>
{
};

TEST_P(BattleScreenLabel, TheLabelCreditsWhatItShowsAtOnce)
{
    if (GetParam().completedNotShownYet)
    {
        // Puts the level's real state ahead of the state last shown to the player, and the
        // assertion confirms that gap. The label must pay the same amount with or without it.
        Level(1)->CompleteLevel();
        ASSERT_LT(Level(1)->GetPlayerShownLevelState(), Level(1)->GetLevelState());
    }
    GameCurrencyManager::AddCurrency(10, game::CurrencyGain::Gift);
    Build(1);
    Earn(42.6f);

    Lose();

    EXPECT_EQ(rewardLabel->text, "42");
    // The gift of 10 and the earned 42.6 are held already, and the label adds 42. That makes 94.6,
    // which reads as 94, the same as 10 + 42 + 42.
    EXPECT_EQ(Balance(), 10 + 42 + 42);
    EXPECT_FLOAT_EQ(GameCurrencyManager::SessionCurrencyAmount(), 0) << "nothing left to pay again";
}

INSTANTIATE_TEST_SUITE_P(Levels, BattleScreenLabel,
                         testing::Values(LabelCase{"ShownStateUpToDate", false},
                                         LabelCase{"FirstCompletionTheMapHasNotShown", true}),
                         [](const testing::TestParamInfo<LabelCase>& param)
                         { return std::string(param.param.name); });

// --- The coin counter ----------------------------------------------------------------------------------

TEST_F(BattleScreen, TheCounterShowsTheSpendableAmountAndPunchesOnEveryChange)
{
    Build(1);
    GameCurrencyManager::AddCurrency(152.75f, game::CurrencyGain::Gift);
    EXPECT_EQ(coinsText->text, "152");

    // Lets the punch of the first change run out. Without this wait and the check after it, the
    // tween found at the end could be left over from the increase.
    RunFrames(60);
    ASSERT_FALSE(engine::Tween::IsTweening(&coinsText->GetGameObject()));
    // The new amount starts from the spendable 152, so 52 is left. No frame runs before the
    // checks, so both the text and the punch must follow within the call.
    GameCurrencyManager::SetCurrencyAmount(GameCurrencyManager::CurrencyAmount() - 100);
    EXPECT_EQ(coinsText->text, "52");
    EXPECT_TRUE(engine::Tween::IsTweening(&coinsText->GetGameObject())) << "a decrease punches too";
}

} // namespace
