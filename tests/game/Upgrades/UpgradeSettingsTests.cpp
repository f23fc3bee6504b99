/*
 * Runs the upgrades system on small trees of test records and checks purchases, saved levels,
 * launch and the handling of broken records. A test picks a tree, stores any saved levels it
 * needs, initialises the manager and then loads records by path to read or change them. This order
 * matters, because the manager finds the records and applies saved levels and locks during
 * Initialize(). The asset root is shared by the whole process, so the fixture puts it back after
 * each test.
 */
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradesManager.h"
#include "engine/core/Log.h"
#include "support/CasePrinting.h"
#include "support/GameFixture.h"

#include <cmath>
#include <limits>
#include <string>

using game::SaveManager;
using game::UpgradeSettings;
using game::UpgradesManager;
using game::UpgradeValueSettings;

namespace
{

using testing_support::PrintTo;

// Counts how often an upgrade announces a change. The event holds the counter's address, so each
// test declares the counter before the subscription, which is then destroyed first.
struct Notifications
{
    int count = 0;
    void OnIncrement() { ++count; }
};

// A launched upgrades system over one of the small trees under tests/data/Upgrades.
class Upgrades : public testing_support::GameFixture
{
protected:
    // Has to come before Initialize(), which looks for records under the current root.
    void UseTree(const std::string& tree)
    {
        engine::Assets::SetRoot(std::string(ROADSQUAD_TEST_DATA_DIR) + "/Upgrades/" + tree);
    }
    // The base fixture is torn down while the test tree is still the root; only then does the root
    // go back to the shipped assets for the tests that follow.
    void TearDown() override
    {
        GameFixture::TearDown();
        engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    }
    // Gives the same record object that the manager works on, which is why levels loaded at launch
    // can be read through it.
    static UpgradeSettings* Upgrade(const std::string& path)
    {
        return engine::Assets::Load<UpgradeSettings>(path);
    }
};

// --- Levels, limits and purchases (Basic tree) -------------------------------------------------------

struct PurchaseCase
{
    const char* name;
    const char* upgrade;
    int level;
    float currency;
    bool maxed;
    bool purchasable;
};

class UpgradePurchase : public Upgrades, public testing::WithParamInterface<PurchaseCase>
{
};

TEST_P(UpgradePurchase, IsAllowedOnlyBelowTheLimitUnlockedAndAffordable)
{
    const PurchaseCase& c = GetParam();
    UseTree("Basic");
    UpgradesManager::Initialize();
    UpgradeSettings* upgrade = Upgrade(c.upgrade);
    ASSERT_NE(upgrade, nullptr);
    // Sets the level directly, so a case can start at level 500 without any purchases.
    upgrade->SetCurrentLevel(c.level);

    // Checked apart from purchasability because a locked upgrade is not maxed and still cannot be
    // bought. Five levels run from 0 to 4, so level 4 is maxed however much currency there is.
    EXPECT_EQ(upgrade->IsMaxed(), c.maxed);
    // A price equal to the currency is affordable: 337.5 buys and 337.4 does not.
    EXPECT_EQ(upgrade->IsPurchasable(c.currency), c.purchasable);
}

// "Five Levels" costs 100 * 1.5^level: 337.5 at level 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradePurchase,
    testing::Values(PurchaseCase{"ExactlyThePriceInHand", "Upgrade Five Levels", 3, 337.5f, false, true},
                    PurchaseCase{"JustBelowThePrice", "Upgrade Five Levels", 3, 337.4f, false, false},
                    PurchaseCase{"LastLevelOfFiveIsMaxed", "Upgrade Five Levels", 4, 1e30f, true, false},
                    PurchaseCase{"NoLimitIsNeverMaxed", "Upgrade Endless", 500, 10.0f, false, true},
                    PurchaseCase{"LockedIsNeverPurchasable", "Locked/Upgrade Locked", 0, 1e30f, false,
                                 false}),
    [](const testing::TestParamInfo<PurchaseCase>& param) { return std::string(param.param.name); });

TEST_F(Upgrades, IncrementRaisesTheLevelNotifiesAndSavesOnlyWhenAsked)
{
    UseTree("Basic");
    UpgradesManager::Initialize();
    UpgradeSettings* upgrade = Upgrade("Upgrade Five Levels");
    Notifications notifications;
    engine::Subscription notifying =
        upgrade->OnUpgradeIncrement.Add<&Notifications::OnIncrement>(&notifications);

    // Without the request to save, the level changes in memory only, and no entry may appear under
    // the record's key.
    upgrade->IncrementUpgrade(false);
    EXPECT_EQ(upgrade->CurrentLevel(), 1);
    EXPECT_FALSE(SaveManager::Exists("TMP_UP_Five"));

    upgrade->IncrementUpgrade(true);
    // The fallback of -1 tells an absent entry from a stored level. The stored 2 includes the
    // earlier increment that was not saved.
    EXPECT_EQ(SaveManager::Load<int>("TMP_UP_Five", -1), 2);
    EXPECT_EQ(notifications.count, 2);
}

TEST_F(Upgrades, IncrementAtTheLastLevelChangesNothingAndStaysSilent)
{
    UseTree("Basic");
    UpgradesManager::Initialize();
    UpgradeSettings* upgrade = Upgrade("Upgrade Five Levels");
    upgrade->SetCurrentLevel(4);
    Notifications notifications;
    engine::Subscription notifying =
        upgrade->OnUpgradeIncrement.Add<&Notifications::OnIncrement>(&notifications);

    // Saving is asked for on purpose: at the last level even that must write nothing.
    upgrade->IncrementUpgrade(true);

    EXPECT_EQ(upgrade->CurrentLevel(), 4);
    EXPECT_FALSE(SaveManager::Exists("TMP_UP_Five"));
    EXPECT_EQ(notifications.count, 0);
}

TEST_F(Upgrades, ResetGoesBackToLevelZeroSavesAndNotifies)
{
    UseTree("Basic");
    UpgradesManager::Initialize();
    UpgradeSettings* upgrade = Upgrade("Upgrade Five Levels");
    upgrade->SetCurrentLevel(3);
    Notifications notifications;
    engine::Subscription notifying =
        upgrade->OnUpgradeIncrement.Add<&Notifications::OnIncrement>(&notifications);

    upgrade->ResetUpgrade();

    EXPECT_EQ(upgrade->CurrentLevel(), 0);
    // A reset saves without being asked. The fallback of -1 is needed here, as a fallback of 0
    // would pass with nothing stored.
    EXPECT_EQ(SaveManager::Load<int>("TMP_UP_Five", -1), 0);
    EXPECT_EQ(notifications.count, 1);
}

// --- Launch ------------------------------------------------------------------------------------------

TEST_F(Upgrades, LaunchFindsEveryRecordOfTheTreeAndLoadsSavedLevelsAndLocks)
{
    UseTree("Basic");
    // Both entries are stored before the launch that reads them; levels and locks use different
    // key prefixes.
    SaveManager::Save<int>("TMP_UP_Five", 3);
    SaveManager::Save<bool>("TMP_UPLS_Endless", true);
    engine::Log::Capture capture;

    UpgradesManager::Initialize();

    ASSERT_EQ(UpgradesManager::Upgrades().size(), 3u);
    EXPECT_EQ(Upgrade("Upgrade Five Levels")->CurrentLevel(), 3);
    EXPECT_TRUE(Upgrade("Upgrade Endless")->IsLocked());
    // No lock was saved for this record, so it is locked by its own data, while "Endless" is
    // locked by the saved entry.
    EXPECT_TRUE(Upgrade("Locked/Upgrade Locked")->IsLocked());
    EXPECT_FALSE(Upgrade("Upgrade Five Levels")->IsLocked());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

TEST_F(Upgrades, ValueRecordsReadAtTheirUpgradesLevelWithTheirDecoration)
{
    UseTree("Basic");
    SaveManager::Save<int>("TMP_UP_Five", 3);
    UpgradesManager::Initialize();
    UpgradeSettings* upgrade = Upgrade("Upgrade Five Levels");
    UpgradeValueSettings* value = upgrade->UpgradeValueProgressions().at(0);

    EXPECT_EQ(value->GetUpgradeSettings(), upgrade);
    // The saved level of 3 and a step of 2 account for 6 of the 16. The caller passes no level, so
    // the value has to find it through the upgrade it belongs to.
    EXPECT_FLOAT_EQ(value->Value(), 16.0f);
    EXPECT_EQ(value->ValueString(), "+16 dmg");
    EXPECT_EQ(value->ProgressString(), "2");
    EXPECT_FLOAT_EQ(upgrade->UpgradePrice(), 337.5f);
    EXPECT_EQ(upgrade->PricePrefix(), "$");
    EXPECT_EQ(upgrade->PriceSuffix(), "");
}

TEST_F(Upgrades, ASavedLevelOutsideTheRecordsLevelsIsBroughtBackInside)
{
    UseTree("Basic");
    // One level past each end: 12 comes down to 4, the last of five levels, and -3 comes up to 0.
    // The second record has no upper limit, so just its lower end can be tested.
    SaveManager::Save<int>("TMP_UP_Five", 12);
    SaveManager::Save<int>("TMP_UP_Endless", -3);

    UpgradesManager::Initialize();

    EXPECT_EQ(Upgrade("Upgrade Five Levels")->CurrentLevel(), 4);
    EXPECT_EQ(Upgrade("Upgrade Endless")->CurrentLevel(), 0);
}

TEST_F(Upgrades, DuplicateKeysAreLoggedLevelsStayZeroAndEveryValueStillReads)
{
    UseTree("Duplicate Keys");
    // Saved levels exist under both keys, so a level of 0 below shows that they were not applied.
    // One duplicate holds back the levels of the whole tree, not just those of the two records
    // sharing a key.
    SaveManager::Save<int>("TMP_UP_Same", 3);
    SaveManager::Save<int>("TMP_UP_Other", 2);
    engine::Log::Capture capture;

    UpgradesManager::Initialize();

    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                                 "There are duplicate upgrade keys, Upgrades System not initialized"));
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Error, "\"Same\" is used by \"Upgrade A\", \"Upgrade B\""));
    for (const char* path : {"Upgrade A", "Upgrade B", "Upgrade C"})
    {
        UpgradeSettings* upgrade = Upgrade(path);
        EXPECT_EQ(upgrade->CurrentLevel(), 0) << path;
        UpgradeValueSettings* value = upgrade->UpgradeValueProgressions().at(0);
        // The link from a value to its upgrade is made even when the keys clash; without it the
        // value could not find the level to read at.
        EXPECT_EQ(value->GetUpgradeSettings(), upgrade) << path;
        EXPECT_FLOAT_EQ(value->Value(), 7.0f) << path;
    }
}

// --- Broken records (Broken tree) --------------------------------------------------------------------

enum class Read
{
    Price,
    Value,
};

// One faulty reference or number: which record to read, how to read it and the error it must
// cause. The entry index matters for value reads alone and stays 0 for prices.
struct BrokenCase
{
    const char* name;
    const char* upgrade;
    Read read;
    std::size_t entry;
    int level;
    // What the error names: the asset and its field.
    const char* logged;
};

class BrokenUpgrade : public Upgrades, public testing::WithParamInterface<BrokenCase>
{
};

TEST_P(BrokenUpgrade, IsLoggedOnceNamingAssetAndFieldAndReadsASafeDefault)
{
    const BrokenCase& c = GetParam();
    UseTree("Broken");
    // Two passes over one launch: the first must log the fault, and the second, with a fresh
    // capture, must return the same default without logging an error again.
    for (int read = 0; read < 2; ++read)
    {
        engine::Log::Capture capture;
        // The launch belongs to the first pass, so a fault reported while loading counts as well
        // as one reported when the value is read.
        if (read == 0)
        {
            UpgradesManager::Initialize();
        }
        UpgradeSettings* upgrade = Upgrade(c.upgrade);
        ASSERT_NE(upgrade, nullptr);
        upgrade->SetCurrentLevel(c.level);
        if (c.read == Read::Price)
        {
            EXPECT_EQ(upgrade->UpgradePrice(), UpgradeSettings::UnavailablePrice);
            // Even the largest float buys nothing, so a price that cannot be read does not turn
            // into a free or affordable upgrade.
            EXPECT_FALSE(upgrade->IsPurchasable(std::numeric_limits<float>::max()));
        }
        else
        {
            EXPECT_EQ(upgrade->Value(c.entry), UpgradeValueSettings::DefaultValue);
        }
        if (read == 0)
        {
            EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, c.logged)) << c.logged;
        }
        else
        {
            EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0) << "reported again on the second read";
        }
    }
}

// Prices fall back to UnavailablePrice and values to DefaultValue. The refused step fits the same
// check because the base of 1 that remains equals that default. The overflowing price is read at
// level 40, since its lower levels are still in range.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenUpgrade,
    testing::Values(
        BrokenCase{"PriceRecordIsMissing", "Upgrade Missing References", Read::Price, 0, 0,
                   "\"Upgrade Missing References\": field \"priceSettings\" names \"Price Absent\""},
        BrokenCase{"PriceRecordIsOfAnotherType", "Upgrade Wrong Types", Read::Price, 0, 0,
                   "\"Upgrade Wrong Types\": field \"priceSettings\" names \"Value Overflowing\""},
        // Each term is in range; the price overflows a float only far up the curve.
        BrokenCase{"PriceOverflows", "Upgrade Overflowing", Read::Price, 0, 40,
                   "\"Price Overflowing\": field \"priceProgression\" gives the price inf at level 40"},
        BrokenCase{"PriceIsNegative", "Upgrade Negative Price", Read::Price, 0, 0,
                   "\"Price Negative\": field \"priceProgression\" gives the price -50"},
        BrokenCase{
            "ValueProgressionIsMissing", "Upgrade Missing References", Read::Value, 0, 0,
            "\"Value Missing Progression\": field \"valueProgression\" names \"Value Progression Absent\""},
        BrokenCase{"ValueRecordIsMissing", "Upgrade Missing References", Read::Value, 1, 0,
                   "\"Upgrade Missing References\": field \"valueProgressions[1]\" names \"Value Absent\""},
        BrokenCase{"ValueRecordIsOfAnotherType", "Upgrade Wrong Types", Read::Value, 0, 0,
                   "\"Upgrade Wrong Types\": field \"valueProgressions[0]\" names \"Price Overflowing\""},
        // A step this large is refused as it is read; the base of 1 is then the value at every level.
        BrokenCase{
            "ValueStepIsRefused", "Upgrade Overflowing", Read::Value, 0, 2,
            "\"Value Progression Overflowing\": field \"difference\" is 3e+38, outside -1000000..1000000"},
        BrokenCase{"RoleIsNotListed", "Upgrade Overflowing", Read::Value, 2, 0,
                   "\"Upgrade Overflowing\": field \"valueProgressions[2]\" is needed"}),
    [](const testing::TestParamInfo<BrokenCase>& param) { return std::string(param.param.name); });

TEST_F(Upgrades, AnUnreadableLevelLimitIsLoggedAndAllowsNoPurchase)
{
    UseTree("Broken");
    // Opened before the launch because this error is logged while the records are read.
    engine::Log::Capture capture;

    UpgradesManager::Initialize();

    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"Upgrade Wrong Types\": field \"maxLevel\""));
    // A limit of 0 would mean an endless upgrade, so an unreadable limit must not be taken for
    // one: the record counts as maxed already at level 0.
    EXPECT_TRUE(Upgrade("Upgrade Wrong Types")->IsMaxed());
}

} // namespace
