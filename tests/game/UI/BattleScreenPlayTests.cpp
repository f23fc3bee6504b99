// The battle screen played as a player plays it: headless, on a phone-sized screen, every action a
// finger on the screen (presses, drags and releases fed to Input at the elements' places as the
// script's view of the interface lists them).

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Game.h"
#include "InterfaceTargets.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Game/Abilities/Ability.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/UI/Gameplay/UIUnitButton.h"
#include "Scripts/UI/Gameplay/UIUpgradePanel.h"
#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "Simulation/BattleSimulation.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "support/MenuFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace
{

// Shared steps for tests that reach the running game through the interface by element name. Taps
// and drags drive the screen, while the static helpers read or set the few things a finger cannot:
// the first unit, its health record, the balance and how the battle ends. Results are then read
// back from the elements, the game's managers and the save.
class BattleScreenPlay : public testing_support::MenuFixture
{
protected:
    // Needs a level that has been entered and still has its squad: front() on an empty list is
    // undefined, and the handle is dereferenced without a null check.
    static game::Unit& FirstUnit() { return *game::UnitManager::Units().front().Get(); }
    static game::UpgradeSettings& HealthRecord(game::Unit& unit)
    {
        return *unit.UnitSettings()->HealthSettings();
    }
    // Gives whole coins to spend, not the exact sum held: with 137.6 held it gives 137. The save
    // keeps the fraction, so comparisons with a saved balance that may have one need a floor on
    // the saved side.
    static float Coins() { return game::GameCurrencyManager::CurrencyAmount(); }
    static void SetCoins(float amount)
    {
        // Setting the amount and then running a frame lets the buttons and labels take in the new
        // balance before a test taps or reads them.
        game::GameCurrencyManager::SetCurrencyAmount(amount);
        Frame();
    }
    // Opens the drawer on the first unit and buys its health three times in a row, holding coins for
    // exactly two more levels afterwards: what brings the quick-buy offer with "+2".
    static void BuyThreeQuicklyWithCoinsForTwoMore(game::UpgradeSettings& health)
    {
        Tap("Unit Button");
        Seconds(0.5f);
        const int level = health.CurrentLevel();
        float needed = 0.0f;
        // Sums five consecutive prices from the current level. The three taps below spend the
        // first three, so what is left is exactly the cost of levels + 3 and + 4, which the offer
        // reads as "+2".
        for (int i = 0; i < 5; ++i)
        {
            needed += health.CostAt(level + i);
        }
        SetCoins(needed);
        for (int i = 0; i < 3; ++i)
        {
            Tap("Upgrade Row 1/Upgrade Button");
        }
    }
    static void Win()
    {
        // Publishes the event itself instead of playing the level to its end, so a win does not
        // depend on how the fight goes. The two frames let the end screen appear before anything
        // is checked.
        game::PubSubManager::Publish(game::EndOfLevelReachedEvent{});
        Frames(2);
    }
    static void LoseTheSquad()
    {
        for (const auto& unit : game::UnitManager::Units())
        {
            // A handle in the list can be empty, so each one is tested before the damage. The
            // amount is far beyond a unit's health, so one hit is meant to kill.
            if (game::Unit* living = unit.Get())
            {
                living->Damage(1e6f);
            }
        }
        Frames(2);
    }
};

TEST_F(BattleScreenPlay, TheDrawerOpensByADragOfItsStripAndByATapOnAUnit)
{
    EnterLevel(1);
    // The drawer has to start closed, or finding it open after the drag would prove nothing about
    // the drag.
    ASSERT_FALSE(game::UIUpgradePanelToggler::IsOpen());
    EXPECT_FALSE(Visible("Upgrade Row 1")) << "rows wait below the screen while the drawer is closed";
    const std::optional<ScriptElement> strip = Find("Upgrade Screen");
    ASSERT_TRUE(strip);
    const float x = strip->x + strip->width * 0.5f;
    // Grabs the strip 10 below its top edge. Screen y grows downwards, so the drag to y - 400
    // moves the finger up and pulls the drawer open.
    const float y = strip->y + 10.0f;

    Drag(x, y, x, y - 400.0f, 0.3f);
    Seconds(0.3f);
    EXPECT_TRUE(game::UIUpgradePanelToggler::IsOpen());
    EXPECT_TRUE(Visible("Upgrade Row 1/Upgrade Button"));

    // Dragged back down it closes, and a tap on the unit opens it again with that unit chosen.
    const std::optional<ScriptElement> opened = Find("Upgrade Screen");
    // The strip is looked up again because it moved with the drawer: a drag starting at the old y
    // would miss its top edge. The old x still serves, as the drawer only moves vertically.
    ASSERT_TRUE(opened);
    Drag(x, opened->y + 10.0f, x, opened->y + 600.0f, 0.3f);
    Seconds(0.3f);
    EXPECT_FALSE(game::UIUpgradePanelToggler::IsOpen());
    Tap("Unit Button");
    Seconds(0.3f);
    EXPECT_TRUE(game::UIUpgradePanelToggler::IsOpen());
    EXPECT_EQ(game::UIUpgradePanel::currentSelectedUnit(), &FirstUnit());
}

TEST_F(BattleScreenPlay, AUnitButtonTellsATapFromAShortSlide)
{
    EnterLevel(1);
    const std::optional<ScriptElement> button = Find("Unit Button");
    ASSERT_TRUE(button);
    const float x = button->x + button->width * 0.5f;
    const float y = button->y + button->height * 0.5f;
    // The limit between a tap and a slide is 1 % of the screen's diagonal, so it grows with the
    // screen. Both drags are centred on the button: the first is the tolerance plus 2 long, the
    // second the tolerance minus 2, which brackets the limit closely from both sides.
    const float tolerance = 0.01f * std::hypot(static_cast<float>(Width), static_cast<float>(Height));

    // Sideways, so the drawer's own drag (vertical) keeps out of it.
    Drag(x - tolerance * 0.5f - 1.0f, y, x + tolerance * 0.5f + 1.0f, y, 0.1f);
    Seconds(0.3f);
    EXPECT_FALSE(game::UIUpgradePanelToggler::IsOpen()) << "a slide of just over 1 % selects nothing";

    // Runs second on purpose: this drag opens the drawer, and the slide before it can only show
    // that nothing was selected while the drawer is still closed.
    Drag(x - tolerance * 0.5f + 1.0f, y, x + tolerance * 0.5f - 1.0f, y, 0.1f);
    Seconds(0.3f);
    EXPECT_TRUE(game::UIUpgradePanelToggler::IsOpen()) << "within 1 % it is a tap";
}

TEST_F(BattleScreenPlay, ABuyTakesExactlyTheShownPriceAndNeedsAllOfIt)
{
    EnterLevel(1);
    Tap("Unit Button");
    Seconds(0.5f);
    game::UpgradeSettings& health = HealthRecord(FirstUnit());
    const int level = health.CurrentLevel();
    const float cost = health.UpgradeCost();
    // The checks below compare Coins(), which is whole, with cost and cost - 1. They can only hold
    // when the price itself is a whole number.
    ASSERT_EQ(cost, std::ceil(cost));

    // One coin short is the nearest failing balance. The button must read as disabled, and a tap
    // on it must change neither the level nor the coins.
    SetCoins(cost - 1.0f);
    EXPECT_EQ(InteractableOf("Upgrade Row 1/Upgrade Button"), "no");
    Tap("Upgrade Row 1/Upgrade Button");
    EXPECT_EQ(health.CurrentLevel(), level);
    EXPECT_EQ(Coins(), cost - 1.0f);

    SetCoins(cost);
    EXPECT_EQ(InteractableOf("Upgrade Row 1/Upgrade Button"), "yes");
    EXPECT_EQ(TextOf("Upgrade Row 1/Upgrade Button/Cost Text"),
              game::GameCurrencyManager::GetDisplayString(cost));
    Tap("Upgrade Row 1/Upgrade Button");
    EXPECT_EQ(health.CurrentLevel(), level + 1);
    EXPECT_EQ(Coins(), 0.0f);
    // The default of -1 tells a missing entry from a saved value. It matters most for the balance
    // on the next line, where the expected value is 0 and a default of 0 would pass without any
    // save.
    EXPECT_EQ(game::SaveManager::Load<int>(health.LevelSaveKey(), -1), level + 1);
    EXPECT_EQ(game::SaveManager::Load<float>("TMP_CA", -1.0f), 0.0f);
    EXPECT_EQ(TextOf("Coins Text"), "0");
}

TEST_F(BattleScreenPlay, QuickBuysOfferTheLevelsTheCoinsPayForAndBuyExactlyThose)
{
    EnterLevel(1);
    game::UpgradeSettings& health = HealthRecord(FirstUnit());
    const int level = health.CurrentLevel();
    BuyThreeQuicklyWithCoinsForTwoMore(health);
    // Guards the premise: if one of the three buys had not gone through, the coins left over would
    // pay for a different number of levels than the "+2" expected below.
    ASSERT_EQ(health.CurrentLevel(), level + 3);
    const std::optional<ScriptElement> offer = Find("Upgrade Row 1/Max Upgrade Button");
    ASSERT_TRUE(offer) << "three quick buys bring the offer";
    EXPECT_EQ(TextOf("Upgrade Row 1/Max Upgrade Button/Max Levels Text"), "+2");

    Tap("Upgrade Row 1/Max Upgrade Button");
    EXPECT_EQ(health.CurrentLevel(), level + 5);
    EXPECT_EQ(Coins(), 0.0f);
    EXPECT_EQ(game::SaveManager::Load<int>(health.LevelSaveKey(), -1), level + 5);
}

// Coins that change while the offer shows (a kill, a buy in another row) change what it offers: the
// press never buys more or fewer levels than the button reads.
TEST_F(BattleScreenPlay, TheQuickBuyOfferFollowsTheCoinsWhileItShows)
{
    EnterLevel(1);
    game::UpgradeSettings& health = HealthRecord(FirstUnit());
    const int level = health.CurrentLevel();
    BuyThreeQuicklyWithCoinsForTwoMore(health);
    ASSERT_EQ(TextOf("Upgrade Row 1/Max Upgrade Button/Max Levels Text"), "+2");

    // Three levels are bought and two more are covered, so the sixth price, at level + 5, is what
    // turns "+2" into "+3". Adding it as a gift changes the balance without a buy.
    const float third = health.CostAt(level + 5);
    game::GameCurrencyManager::AddCurrency(third, game::CurrencyGain::Gift);
    Frame();
    EXPECT_EQ(TextOf("Upgrade Row 1/Max Upgrade Button/Max Levels Text"), "+3");
    // The coins held are now exactly the sum of the three offered levels, so the offer's price
    // must equal the whole balance, and the tap after it must leave 0.
    EXPECT_EQ(TextOf("Upgrade Row 1/Max Upgrade Button/Max Cost Text"),
              game::GameCurrencyManager::GetDisplayString(Coins()));
    Tap("Upgrade Row 1/Max Upgrade Button");
    EXPECT_EQ(health.CurrentLevel(), level + 6);
    EXPECT_EQ(Coins(), 0.0f);

    // Spent down to one level's worth, the offer has nothing left to offer.
    BuyThreeQuicklyWithCoinsForTwoMore(health);
    // The earlier offer ended at level + 6, and three more single buys make level + 9. Coins for
    // two further levels remain, so the offer shows again before they are cut to the price of one.
    ASSERT_EQ(health.CurrentLevel(), level + 9);
    ASSERT_TRUE(Visible("Upgrade Row 1/Max Upgrade Button"));
    SetCoins(health.UpgradeCost());
    EXPECT_FALSE(Visible("Upgrade Row 1/Max Upgrade Button"));
}

TEST_F(BattleScreenPlay, AReadyAbilityFiresFromItsButton)
{
    EnterLevel(1);
    game::UIUnitButton* button = game::UIUpgradePanel::ButtonOf(&FirstUnit());
    ASSERT_TRUE(button && button->ability);
    game::Ability& ability = *button->ability.Get();
    Tap("Ability Button");
    EXPECT_EQ(ability.UseCount(), 0) << "every ability starts its battle recharging";
    // Waits for the recharge by running frames, with a limit of 7200 so that an ability that never
    // gets ready fails the assertion below instead of hanging the test.
    for (int i = 0; i < 60 * 120 && !ability.CanUse(); ++i)
    {
        Frame();
    }
    ASSERT_TRUE(ability.CanUse());
    Seconds(0.4f); // out in its ready place
    Tap("Ability Button");
    EXPECT_EQ(ability.UseCount(), 1);
    EXPECT_FALSE(ability.CanUse());
}

TEST_F(BattleScreenPlay, TheCoinCounterShowsWhatCanBeSpent)
{
    EnterLevel(1);
    // Starts from zero so that the gift is the whole balance. 152.75 must read "152": the counter
    // rounds down, since a part of a coin cannot be spent.
    game::GameCurrencyManager::SetCurrencyAmount(0.0f);
    game::GameCurrencyManager::AddCurrency(152.75f, game::CurrencyGain::Gift);
    Frame();
    EXPECT_EQ(TextOf("Coins Text"), "152");
}

// A first win of level 1 unlocks a unit; the claim pays the shown amount once, in whole coins, also
// when the player leaves with the back key while its coins fly (the claim button is gone once pressed,
// and continue shows only when the last coin has paid).
class BattleScreenPlayedClaim : public BattleScreenPlay, public testing::WithParamInterface<bool>
{
};

TEST_P(BattleScreenPlayedClaim, PaysTheShownRewardOnceInWholeCoins)
{
    const bool leaveWhileFlying = GetParam();
    EnterLevel(1);
    SetCoins(100.0f);
    // Clears the session's earnings so that only the 37.6 added next counts as earned in this
    // battle. Without the Gift argument AddCurrency counts towards the session, and the offer is
    // the whole part of it, 37.
    game::GameCurrencyManager::ResetSessionCurrencyAmount();
    game::GameCurrencyManager::AddCurrency(37.6f); // what the battle earned: 137.6 held, 137 to spend
    const float start = Coins();
    Win();
    ASSERT_TRUE(Visible("Win Screen"));
    EXPECT_TRUE(Visible("HUD"));
    EXPECT_FALSE(Visible("Level Progress Bar"));
    EXPECT_FALSE(Visible("Upgrade Screen"));
    EXPECT_FALSE(Visible("Tap To Continue Button"));
    EXPECT_EQ(TextOf("Win Panel/Reward Row/Reward Text"), "37");

    Tap("Claim Button");
    EXPECT_FALSE(Visible("Claim Button"));
    if (leaveWhileFlying)
    {
        Frames(8);
        // Eight frames after the press the reward cannot be complete yet, which proves that the
        // back key really interrupts the payout rather than following it.
        EXPECT_LT(Coins(), start + 37.0f) << "coins are still in the air";
        engine::Input::KeyDown(engine::KeyCode::Escape);
        Frame();
        engine::Input::KeyUp(engine::KeyCode::Escape);
    }
    else
    {
        Seconds(1.5f);
        EXPECT_EQ(Coins(), start + 37.0f);
        Tap("Tap To Continue Button");
        Frames(2);
        EXPECT_TRUE(Visible("Preview Unlocked Screen")) << "the first win unlocked a unit";
        Tap("Preview Continue Button");
    }
    RunUntil("Main Menu", 300);
    Seconds(1.0f);
    // Both ways must end on the same sum: 137 at the start plus 37 makes 174. The save holds
    // 174.6, as the fraction of the earnings is kept, hence the floor on the next line.
    EXPECT_EQ(Coins(), start + 37.0f);
    EXPECT_EQ(std::floor(game::SaveManager::Load<float>("TMP_CA", -1.0f)), start + 37.0f);
}

INSTANTIATE_TEST_SUITE_P(Claims, BattleScreenPlayedClaim, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param)
                         { return param.param ? "LeavingWhileCoinsFly" : "WaitingForEveryCoin"; });

TEST_F(BattleScreenPlay, AReplayWinGoesStraightToTheMenu)
{
    EnterLevel(1);
    Win();
    Tap("Claim Button");
    Seconds(1.5f);
    Tap("Tap To Continue Button");
    // The first win passes through the unlock preview, so this tap is needed to reach the menu.
    // The second run below has no such tap and must get there from the continue button alone.
    Tap("Preview Continue Button");
    RunUntil("Main Menu", 300);

    EnterLevel(1);
    Win();
    Tap("Claim Button");
    Seconds(1.5f);
    Tap("Tap To Continue Button");
    Frames(2);
    EXPECT_FALSE(Visible("Preview Unlocked Screen"));
    RunUntil("Main Menu", 300);
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, "Main Menu");
}

TEST_F(BattleScreenPlay, ALossShowsTheLoseScreenWithoutTheHudAndRestartsTheBattle)
{
    EnterLevel(1);
    LoseTheSquad();
    ASSERT_TRUE(Visible("Lose Screen"));
    EXPECT_FALSE(Visible("HUD"));
    EXPECT_FALSE(Visible("Upgrade Screen"));
    Tap("Restart Button");
    RunUntil("Gameplay", 300);
    Frames(3);
    EXPECT_FALSE(Visible("Lose Screen"));
    EXPECT_TRUE(Visible("HUD"));
    // Exactly one unit shows that the restart built a fresh squad and left none of the fallen in
    // the list.
    EXPECT_EQ(game::UnitManager::Units().size(), 1u);
}

TEST_F(BattleScreenPlay, AKillAfterAPurchaseThenARestartKeepLevelAndBalanceTogether)
{
    EnterLevel(1);
    Tap("Unit Button");
    Seconds(0.5f);
    game::UpgradeSettings& health = HealthRecord(FirstUnit());
    SetCoins(health.UpgradeCost() + 3.0f);
    Tap("Upgrade Row 1/Upgrade Button");
    const int bought = health.CurrentLevel();
    // The buy left exactly 3 coins, so a balance above 3 means that a kill has paid. The loop
    // gives up after 3600 frames, and the assertion after it then reports the missing kill.
    for (int i = 0; i < 60 * 60 && Coins() <= 3.0f; ++i) // the squad's first kill
    {
        Frame();
    }
    ASSERT_GT(Coins(), 3.0f);
    LoseTheSquad();
    Tap("Restart Button");
    RunUntil("Gameplay", 300);
    Frames(3);
    // The record is read again after its unit has died and the scene was reloaded, so it must
    // outlive both. The level and the balance are each compared with the save, because a restart
    // that brought back just one of them would return the coins or lose the purchase.
    EXPECT_EQ(health.CurrentLevel(), bought);
    EXPECT_EQ(game::SaveManager::Load<int>(health.LevelSaveKey(), -1), bought);
    EXPECT_EQ(game::SaveManager::Load<float>("TMP_CA", -1.0f), Coins());
}

} // namespace
