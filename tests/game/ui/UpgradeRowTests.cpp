// Buying upgrades from the drawer's rows: every level costs the whole-coin ceiling of its price, and
// that one figure is shown, tested, summed by the quick-upgrade offer and taken; a purchase's coins and
// level are saved together; the row and the unit buttons' marks follow the new level at once.
//
// The gunner's weapon damage (row 2) costs 72.73 + 19.84 x level: 73, 93, 113, then 132.25 (133) and
// 152.09 (153) at levels 3 and 4.

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "DrawerFixture.h"
#include "engine/save/SaveStorage.h"
#include "support/CasePrinting.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

using game::GameCurrencyManager;
using game::UIUpgradeSettingsPanel;
using testing_support::DrawerFixture;
using testing_support::PrintTo;

// What reaches the save store, and when the coins change, in one ordered log.
std::vector<std::string>& Journal()
{
    // One log for the whole program, since both a free function and a store handed over to
    // SaveStorage write to it. It outlives a test, so TearDown empties it.
    static std::vector<std::string> journal;
    return journal;
}

// The amounts are ignored: only the place of the change among the saves matters.
void NoteCurrencyChange(float, float)
{
    Journal().push_back("currency");
}

// Passes each save, load and delete on to a store in memory, which starts empty, and notes saves
// and group borders on the way. Deletes and loads leave no entry.
class JournalingStore final : public engine::SaveStore
{
public:
    void Save(std::string_view key, const engine::SaveValue& value) override
    {
        Journal().push_back("save " + std::string(key));
        inner->Save(key, value);
    }
    std::optional<engine::SaveValue> Load(std::string_view key) override { return inner->Load(key); }
    bool Exists(std::string_view key) override { return inner->Exists(key); }
    void Delete(std::string_view key) override { inner->Delete(key); }
    void DeleteAll() override { inner->DeleteAll(); }
    void Flush() override {}
    // The group calls are only noted. Saves inside a group still reach the inner store at once, so
    // a load sees them straight away.
    void BeginGroup() override { Journal().push_back("begin"); }
    void EndGroup() override { Journal().push_back("end"); }

private:
    std::unique_ptr<engine::SaveStore> inner = engine::MakeMemorySaveStore();
};

class UpgradeRow : public DrawerFixture
{
protected:
    // The record's save key, as SetUp checks it, with the prefix under which the level is stored.
    static constexpr const char* LevelKey = "TMP_UP_Units/Gunner Weapon Damage";

    void SetUp() override
    {
        DrawerFixture::SetUp();
        // Has to come after the base SetUp and before StartBattle, so that the battle starts with
        // these prices.
        WriteWeaponDamagePrices(72.73f, 19.84f);
        drawer = StartBattle({0});
        // Index 1 is the second row; the save key check below makes sure that it is the weapon
        // damage and not a neighbour.
        row = drawer.settings->PanelList().at(1).Get();
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->Settings()->UpgradeSaveKey(), "Units/Gunner Weapon Damage");
    }

    void TearDown() override
    {
        Journal().clear();
        DrawerFixture::TearDown();
    }

    static std::string Text(const engine::ObjectRef<engine::Text>& label) { return label->text; }
    bool OfferShown() const { return row->maxUpgradeButton->GetGameObject().ActiveSelf(); }
    bool MarkShown() const
    {
        // The team has one unit, so the front button is the gunner's.
        return Shown(game::UIUpgradePanel::unitButtons().front()->upgradeAvailableMark);
    }
    // Counts from 0, while the row's text shows one more: level 0 reads "Level: 1".
    int Level() const { return row->Settings()->CurrentLevel(); }

    Drawer drawer;
    UIUpgradeSettingsPanel* row = nullptr;
};

struct BuyCase
{
    const char* name;
    float coins;
    bool buys;
    // What the currency reads afterwards. Fractions do not count, so 72.9 reads as 72 even when
    // nothing was bought.
    float coinsAfter;
    // Whether the price after the expected purchase, or the first price if there was none, can
    // still be paid.
    bool markAfter;
};

class BuyOneLevel : public UpgradeRow, public testing::WithParamInterface<BuyCase>
{
};

TEST_P(BuyOneLevel, TakesTheShownWholeCoinCostOnlyWhenTheSpendableCoinsCoverIt)
{
    const BuyCase& c = GetParam();
    SetCoins(c.coins);
    EXPECT_EQ(Text(row->costText), "73");
    EXPECT_EQ(Text(row->levelText), "Level: 1");
    // Checked before any press: the button must already follow the coins that were just set.
    EXPECT_EQ(row->upgradeButton->interactable, c.buys);

    row->upgradeButton->interactable = true; // a press that comes anyway must not buy either
    row->upgradeButton->Click();

    EXPECT_EQ(Level(), c.buys ? 1 : 0);
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), c.coinsAfter);
    EXPECT_EQ(Text(row->levelText), c.buys ? "Level: 2" : "Level: 1");
    EXPECT_EQ(Text(row->costText), c.buys ? "93" : "73");
    EXPECT_EQ(MarkShown(), c.markAfter) << "the mark is worked out with the level just bought";
    if (c.buys)
    {
        // Only this unit's row could tempt the mark here, so both tell whether the next level is affordable.
        EXPECT_EQ(row->upgradeButton->interactable, c.markAfter) << "the row follows the purchase at once";
    }
}

// The first purchase costs 73 and the next 93. From 165 coins 92 are left, one too few, so the
// mark stays off; from 166 exactly 93 are left and it comes on.
INSTANTIATE_TEST_SUITE_P(Cases, BuyOneLevel,
                         testing::Values(BuyCase{"OneCoinShort", 72.0f, false, 72.0f, false},
                                         BuyCase{"ShortByTheFractionOfTheCost", 72.9f, false, 72.0f, false},
                                         BuyCase{"ExactlyTheCost", 73.0f, true, 0.0f, false},
                                         BuyCase{"TheCostAndAFractionThatIsNotSpendable", 73.6f, true, 0.0f,
                                                 false},
                                         BuyCase{"OneShortOfTheNextLevelToo", 165.0f, true, 92.0f, false},
                                         BuyCase{"EnoughForTheNextLevel", 166.0f, true, 93.0f, true}),
                         testing::PrintToStringParamName());

struct OfferCase
{
    const char* name;
    // Coins left after three quick purchases (73 + 93 + 113).
    float coinsLeft;
    bool shown;
    // Texts of the offer, compared only when it is expected to show; the case without an offer
    // leaves them empty.
    const char* levels;
    // The sum of prices that are each rounded up first. For three levels that is 133 + 153 + 172 =
    // 458, where 172 comes from 72.73 + 5 x 19.84 = 171.93.
    const char* cost;
};

class QuickUpgradeOffer : public UpgradeRow, public testing::WithParamInterface<OfferCase>
{
};

TEST_P(QuickUpgradeOffer, AfterThreeQuickPurchasesOffersOnlyTheLevelsTheCoinsBuyAtTheirWholeCoinCost)
{
    const OfferCase& c = GetParam();
    // The first three levels cost 73 + 93 + 113 = 279, so exactly coinsLeft remains when the offer
    // is worked out.
    SetCoins(279.0f + c.coinsLeft);
    for (int purchase = 0; purchase < 3; ++purchase)
    {
        // No frame runs between the clicks, so no time passes that could break the streak.
        row->upgradeButton->Click();
    }
    ASSERT_EQ(Level(), 3);
    ASSERT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), c.coinsLeft);
    // The streak is 3 in every case, so whether the offer shows depends here on the coins alone.
    EXPECT_EQ(row->UpgradeStreak(), 3);
    EXPECT_EQ(OfferShown(), c.shown);
    if (c.shown)
    {
        EXPECT_EQ(Text(row->maxLevelsText), c.levels);
        EXPECT_EQ(Text(row->maxCostText), c.cost);
    }
}

// 285 coins pay 133 but not 133 + 153 = 286; summing the raw prices (284.34) would offer "+2".
INSTANTIATE_TEST_SUITE_P(Cases, QuickUpgradeOffer,
                         testing::Values(OfferCase{"OneLevelIsNoOffer", 285.0f, false, "", ""},
                                         OfferCase{"TwoLevelsAtTheirWholeCost", 286.0f, true, "+2", "286"},
                                         OfferCase{"ThreeLevels", 286.0f + 172.0f, true, "+3", "458"}),
                         testing::PrintToStringParamName());

TEST_F(UpgradeRow, TheOfferBuysExactlyWhatItShowsSavesOnceWithTheCoinsAndGoesAfterThreeSeconds)
{
    // After the 279 for three purchases, 286 are left, which is exactly levels 3 and 4 at 133 +
    // 153.
    SetCoins(279.0f + 286.0f);
    for (int purchase = 0; purchase < 3; ++purchase)
    {
        row->upgradeButton->Click();
    }
    ASSERT_TRUE(OfferShown());
    ASSERT_EQ(Text(row->maxLevelsText), "+2");
    // Swapped in only now, so the three purchases above leave nothing in the journal.
    engine::SaveStorage::Use(std::make_unique<JournalingStore>());
    // Kept in a local so that the listening lasts through the click below.
    engine::Subscription coins = GameCurrencyManager::OnGameCurrencyChange().Add(
        engine::Action<float, float>::Bind<&NoteCurrencyChange>());

    row->maxUpgradeButton->Click();

    // Three single purchases and the two from the offer. The text below reads 6 because it counts
    // from 1.
    EXPECT_EQ(Level(), 5);
    EXPECT_FLOAT_EQ(GameCurrencyManager::CurrencyAmount(), 0.0f);
    EXPECT_EQ(Text(row->levelText), "Level: 6");
    EXPECT_FALSE(row->upgradeButton->interactable) << "the row follows the purchase at once";
    EXPECT_FALSE(MarkShown());
    // One group holding both coin changes and one level save; a save of the coins may join them.
    std::vector<std::string> journal = Journal();
    // Works on a copy and drops the saves of the coins, which may or may not fall inside the
    // group, so the comparison does not depend on them.
    std::erase(journal, "save TMP_CA");
    // Two coin changes for the two levels bought, but a single save of the level, all between one
    // begin and one end.
    EXPECT_EQ(journal, (std::vector<std::string>{"begin", "currency", "currency",
                                                 std::string("save ") + LevelKey, "end"}));
    // Reads back through the journaling store, which shows that the final level was stored and not
    // an intermediate 4.
    EXPECT_EQ(game::SaveManager::Load<int>(LevelKey, 0), 5);

    // Runs just past the offer's time, after which it must have hidden itself.
    RunSeconds(UIUpgradeSettingsPanel::OfferTime + 0.1f);
    EXPECT_FALSE(OfferShown());
}

TEST_F(UpgradeRow, OnePurchaseSavesItsCoinsAndLevelInOneGroup)
{
    // Enough for the first level at 73 but not for the second at 93, with 27 left over.
    SetCoins(100.0f);
    engine::SaveStorage::Use(std::make_unique<JournalingStore>());
    engine::Subscription coins = GameCurrencyManager::OnGameCurrencyChange().Add(
        engine::Action<float, float>::Bind<&NoteCurrencyChange>());

    row->upgradeButton->Click();

    std::vector<std::string> journal = Journal();
    std::erase(journal, "save TMP_CA");
    EXPECT_EQ(journal,
              (std::vector<std::string>{"begin", "currency", std::string("save ") + LevelKey, "end"}));
}

TEST_F(UpgradeRow, AMaxedRecordReadsItsLastLevelShowsMaxedAndDisablesBothButtons)
{
    // Levels count from 0, so the last one is MaxLevel() - 1. The text adds one to it and reads
    // "Level: 10".
    row->Settings()->SetCurrentLevel(row->Settings()->MaxLevel() - 1);
    // Far more than any level costs, so a disabled button can only come from the record being
    // maxed.
    SetCoins(1e6f);
    // The level was set on the record itself and not by a purchase, so the row is told to refresh
    // before it is read.
    row->UpdateStats();
    EXPECT_EQ(Text(row->levelText), "Level: 10");
    EXPECT_TRUE(Shown(row->maxedUpgrades));
    EXPECT_FALSE(Shown(row->upgradesAvailable));
    EXPECT_FALSE(row->upgradeButton->interactable);
    EXPECT_FALSE(row->maxUpgradeButton->interactable);
}

} // namespace
