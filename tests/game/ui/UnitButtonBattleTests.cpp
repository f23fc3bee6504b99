// A unit button in a real battle: its ability button fires the ability and its gauge shows the
// recharge; its health bars follow hits (the trailing one late) and read empty after a killing blow;
// a dead unit's ability button is off for good; a button that goes lets go of its unit.

#include "DrawerFixture.h"
#include "game/Scenario/AbilityBattleFixture.h"

#include <gtest/gtest.h>

namespace
{

// Takes only the builders, not the drawer fixture: there is no panel, strip or template here, and
// each test makes the one button it needs.
class UnitButtonInBattle : public testing_support::AbilityBattleFixture, public testing_support::DrawerParts
{
protected:
    static game::UIUnitButton* ButtonFor(game::Unit& unit)
    {
        engine::GameObject* object = nullptr;
        {
            // The inner block ends the scope before Init, so the button wakes with its parts wired
            // and is then given its unit.
            engine::ConstructionScope scope;
            object = MakeUnitButton();
        }
        auto* button = object->GetComponent<game::UIUnitButton>();
        button->Init(&unit);
        return button;
    }

    static engine::Button& PressOf(const game::Ability& ability)
    {
        return *ability.abilityButton->GetComponent<engine::Button>();
    }
};

TEST_F(UnitButtonInBattle, AClickOnTheAbilityButtonFiresTheReadyAbilityAndTheGaugeShowsItsRecharge)
{
    EnterBattle({"0_Rifle", "2_Sniper"});
    game::Unit& rifle = UnitNamed("0_Rifle");
    game::UIUnitButton* button = ButtonFor(rifle);
    game::Ability& ability = *button->ability.Get();
    const engine::Image& gauge = *ability.abilityCooldownImage.Get();
    ASSERT_NE(ability.Settings(), nullptr);
    EXPECT_EQ(ability.abilityIcon->sprite, ability.Settings()->AbilityIcon());
    EXPECT_FLOAT_EQ(gauge.FillAmount(), 1.0f) << "every battle starts recharging";

    PressOf(ability).Click();
    EXPECT_EQ(ability.UseCount(), 0) << "a click while recharging does nothing";
    // The extra 0.05 seconds put the check just past the delay instead of on its edge.
    RunSeconds(game::Ability::CooldownDelay + 0.05f);
    EXPECT_NEAR(gauge.FillAmount(), 0.5f, 0.01f);

    SecondsUntilReady(ability);
    // The gauge runs backwards: 1 means the recharge has just begun, 0 means ready.
    EXPECT_FLOAT_EQ(gauge.FillAmount(), 0.0f);
    ASSERT_TRUE(PressOf(ability).Click());
    EXPECT_EQ(ability.UseCount(), 1);
    EXPECT_FALSE(ability.CanUse());
    EXPECT_FLOAT_EQ(gauge.FillAmount(), 1.0f);
}

TEST_F(UnitButtonInBattle, AKillingBlowEmptiesBothBarsAndSwitchesTheAbilityButtonOffForGood)
{
    EnterBattle({"0_Rifle", "2_Sniper"});
    game::Unit& rifle = UnitNamed("0_Rifle");
    game::UIUnitButton* button = ButtonFor(rifle);
    game::Ability& ability = *button->ability.Get();
    // Made ready first, so that the refusal and the full gauge at the end come from the death and
    // not from an unfinished recharge.
    SecondsUntilReady(ability);

    rifle.Damage(rifle.Stats().MaxHealth * 0.25f);
    EXPECT_FLOAT_EQ(button->currentUnitHealthBar->FillAmount(), 0.75f);
    // Stops 0.05 seconds before the trailing bar may start to move.
    RunSeconds(game::UIUnitButton::HealthBarDelay - 0.05f);
    EXPECT_FLOAT_EQ(button->currentUnitHealthBarDelay->FillAmount(), 1.0f) << "the trailing bar waits";
    // Covers the last 0.05 seconds of waiting and the whole slide, with 0.05 seconds to spare.
    RunSeconds(game::UIUnitButton::HealthBarDelayTime + 0.1f);
    EXPECT_FLOAT_EQ(button->currentUnitHealthBarDelay->FillAmount(), 0.75f);

    // Twice the full health takes far more than the 75 % left, so the bar has to stop at 0 rather
    // than go below it.
    rifle.Damage(rifle.Stats().MaxHealth * 2.0f);
    EXPECT_FLOAT_EQ(button->currentUnitHealthBar->FillAmount(), 0.0f);
    RunSeconds(game::UIUnitButton::HealthBarDelay + game::UIUnitButton::HealthBarDelayTime + 0.1f);
    EXPECT_FLOAT_EQ(button->currentUnitHealthBarDelay->FillAmount(), 0.0f);
    EXPECT_FALSE(Shown(button->activeState));
    EXPECT_TRUE(Shown(button->deadState));
    EXPECT_FALSE(Shown(button->upgradeAvailableMark));

    EXPECT_FALSE(PressOf(ability).interactable);
    // Calls the handler directly, past the disabled button, to show that the ability itself
    // refuses a dead unit.
    ability.OnButtonClick();
    EXPECT_EQ(ability.UseCount(), 0);
    EXPECT_FLOAT_EQ(ability.abilityCooldownImage->FillAmount(), 1.0f);
}

TEST_F(UnitButtonInBattle, AButtonThatGoesStopsListeningToItsUnitsDamageDeathAndTheCoins)
{
    EnterBattle({"0_Rifle"});
    game::Unit& rifle = UnitNamed("0_Rifle");
    // The battle may have listeners of its own, so the counts are taken before the button exists
    // and compared with these, not with zero.
    const std::size_t damage = rifle.onTakeDamage.Count();
    const std::size_t death = rifle.onDie().Count();
    const std::size_t coins = game::GameCurrencyManager::OnGameCurrencyChange().Count();
    game::UIUnitButton* button = ButtonFor(rifle);
    // Shows that the button really did subscribe; without this the equal count at the end would
    // prove nothing.
    ASSERT_EQ(rifle.onTakeDamage.Count(), damage + 1);

    engine::World::Destroy(&button->GetGameObject());
    // Gives the destruction a frame to be carried out before the counts are read.
    RunFrames(1, Step);
    EXPECT_EQ(rifle.onTakeDamage.Count(), damage);
    // The ability on the button listened to the death too.
    EXPECT_EQ(rifle.onDie().Count(), death);
    EXPECT_EQ(game::GameCurrencyManager::OnGameCurrencyChange().Count(), coins);
}

} // namespace
