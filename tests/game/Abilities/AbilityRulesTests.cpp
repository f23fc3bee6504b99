// The small rules of the ability effects that are easy to get subtly wrong: counts computed in single
// precision, rounding of car counts, the clamp of the bombing rows, and the authored catalogue.

#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectAreaShot.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectDeathShot.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectExplosion.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectExplosiveToyCars.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectFlyingDrone.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectGravityBomb.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectLightningStrike.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectRandomCarpetBombing.h"
#include "Scripts/Game/Abilities/AbilityFilters/AbilityFilterByCharacterType.h"
#include "Scripts/Game/Abilities/AbilitySettings.h"
#include "engine/assets/Templates.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "support/GameFixture.h"
#include "support/ResourceTreeFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <typeinfo>

namespace
{

// The half count is the rays on one side of the middle one, so 31 gives 31 + 1 + 31 = 63. In
// float, 0.3f * 2 / 0.02f comes out a hair above 30 and ceil lifts it to 31; moving the sum to
// double would leave 61 rays.
TEST(AreaShotFan, TheDefaultFanHas63RaysBecauseItsCountIsWorkedOutInSinglePrecision)
{
    EXPECT_EQ(game::AbilityEffectAreaShot::FanHalfCount(0.3f, 0.02f), 31);
    EXPECT_EQ(static_cast<int>(std::ceil(0.3 * 2.0 / 0.02)), 30) << "double precision would give one less";
    // The angle is a fraction of a full turn: 0.3 x 360 = 108 degrees to either side, cut into 31
    // steps of about 3.48 degrees.
    const float spacing = 0.3f / 31.0f * 360.0f;
    EXPECT_NEAR(spacing, 3.48f, 0.01f);
    EXPECT_NEAR(spacing * 31.0f, 0.3f * 360.0f, 1e-3f) << "the fan spans +-angleDot x 360 degrees";
    // 0.25 x 2 / 0.05 is 10 and ceil must leave it there; a rule that simply added one to the
    // quotient would pass the first check and fail here.
    EXPECT_EQ(game::AbilityEffectAreaShot::FanHalfCount(0.25f, 0.05f), 10) << "exact quotients stay whole";
}

TEST(ToyCarCount, IsTheSmallestWholeNumberNotBelowTheValue)
{
    EXPECT_EQ(game::AbilityEffectExplosiveToyCars::CarCount(2.3f), 3);
    EXPECT_EQ(game::AbilityEffectExplosiveToyCars::CarCount(2.0f), 2);
    EXPECT_EQ(game::AbilityEffectExplosiveToyCars::CarCount(0.0f), 0);
    // Converting a NaN to int is undefined in C++, so this case has to be settled before the cast.
    EXPECT_EQ(game::AbilityEffectExplosiveToyCars::CarCount(std::nanf("")), 0) << "a broken value sends none";
}

// LandingRow adds the stray to the aimed row and holds the sum within 0 to 19, so a drop past an
// edge still lands: 18 + 4 = 22 becomes 19.
TEST(CarpetBombingRows, DropsStrayByTheirRandomnessAndFoldOntoTheFirstAndLastRows)
{
    game::AbilityEffectRandomCarpetBombing bombing; // 20 rows, randomness 5
    std::set<int> firstRow;
    // The upper end is left out, so strays run from -5 to 4. From row 0, the six strays -5 to 0
    // land on row 0 and 1 to 4 on rows of their own, which leaves five rows in the set.
    for (int stray = -bombing.randomness; stray < bombing.randomness; ++stray)
    {
        firstRow.insert(bombing.LandingRow(0, stray));
    }
    EXPECT_EQ(firstRow, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(bombing.LandingRow(10, -5), 5);
    EXPECT_EQ(bombing.LandingRow(18, 4), 19);
    // 19 + (max - 1) does not fit in an int, so the sum must not be formed in plain int before the
    // clamp, where it would overflow.
    bombing.randomness = std::numeric_limits<int>::max(); // authored far beyond the rows
    EXPECT_EQ(bombing.LandingRow(19, bombing.randomness - 1), 19);
    EXPECT_EQ(bombing.LandingRow(0, -bombing.randomness), 0);
}

// --- The authored catalogue ---------------------------------------------------------------------------

struct CatalogueCase
{
    const char* ability;
    const std::type_info* effect;
    std::size_t entries; // value entries the effect reads
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CatalogueCase; failures then show the ability's name in place of raw bytes.
void PrintTo(const CatalogueCase& c, std::ostream* out)
{
    *out << c.ability;
}

class AbilityCatalogue : public testing_support::GameFixture,
                         public testing::WithParamInterface<CatalogueCase>
{
};

TEST_P(AbilityCatalogue, EveryAbilityCombinesItsFilterEffectAndRecordAndItsTemplatesExist)
{
    // Opened before the load, so that errors logged while the record and its pieces are read are
    // in the count at the end.
    engine::Log::Capture capture;
    const CatalogueCase& wanted = GetParam();
    const auto* ability = engine::Assets::Load<game::AbilitySettings>(
        std::string("Abilities Settings/Ability ") + wanted.ability);
    ASSERT_NE(ability, nullptr);
    const auto* filter = dynamic_cast<game::AbilityFilterByCharacterType*>(ability->AbilityFilterSettings());
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->characterType, game::CharacterType::Enemy) << "abilities spare the squad";
    game::AbilityEffectBase* effect = ability->AbilityEffectSettings();
    ASSERT_NE(effect, nullptr);
    // Dereferencing gives the dynamic type and the comparison is exact: a class derived from the
    // wanted effect would fail here, where a dynamic_cast would let it pass.
    EXPECT_EQ(typeid(*effect), *wanted.effect);
    const game::UpgradeSettings* record = ability->UpgradeSettings();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->path,
              std::string("Upgrade Settings/Upgrade Settings/Abilities/Upgrade Ability Upgrade ") +
                  wanted.ability);
    for (std::size_t entry = 0; entry < wanted.entries; ++entry)
    {
        EXPECT_GT(record->Value(entry), 0.0f) << "entry " << entry;
    }
    // Every template an effect names is registered (the JSON of the effect lists them).
    const nlohmann::json json = nlohmann::json::parse(*engine::Assets::Source()->Read(effect->path));
    for (const auto& [field, value] : json.items())
    {
        // Apart from the type tag, a top-level string is taken to be a template name, so an effect
        // given a string field of another kind fails until this condition leaves it out.
        if (value.is_string() && field != "type")
        {
            EXPECT_TRUE(engine::Templates::IsRegistered(value.get<std::string>())) << field << ": " << value;
        }
    }
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

// The cases are written out by hand, so a new ability needs its own row to be checked here, with
// the number of value entries its effect reads.
INSTANTIATE_TEST_SUITE_P(
    Authored, AbilityCatalogue,
    testing::Values(CatalogueCase{"Area Shot", &typeid(game::AbilityEffectAreaShot), 2},
                    CatalogueCase{"Death Shot", &typeid(game::AbilityEffectDeathShot), 2},
                    CatalogueCase{"Atomic Nuke", &typeid(game::AbilityEffectExplosion), 3},
                    CatalogueCase{"Lightning Strike", &typeid(game::AbilityEffectLightningStrike), 3},
                    CatalogueCase{"Carpet Bombing", &typeid(game::AbilityEffectRandomCarpetBombing), 2},
                    CatalogueCase{"Explosive Cars", &typeid(game::AbilityEffectExplosiveToyCars), 3},
                    CatalogueCase{"Flying Drone", &typeid(game::AbilityEffectFlyingDrone), 2},
                    CatalogueCase{"Gravity Bomb", &typeid(game::AbilityEffectGravityBomb), 3}),
    [](const testing::TestParamInfo<CatalogueCase>& param)
    {
        std::string name = param.param.ability;
        std::erase(name, ' ');
        return name;
    });

TEST(AbilitySounds, EverySoundAnAbilityMakesHasARecipe)
{
    // There is no fixture here, so the test clears the world and sets the asset root itself, and
    // clears the world again at the end for the tests that follow.
    engine::World::Reset();
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    int sounds = 0;
    for (const std::string& path : engine::Assets::List("Abilities Settings", true))
    {
        const nlohmann::json json = nlohmann::json::parse(*engine::Assets::Source()->Read(path));
        for (const auto& [field, value] : json.items())
        {
            // A sound is known by its shape, an object holding a clip. The look goes one level
            // deep, so a sound nested further down is not counted.
            if (value.is_object() && value.contains("clip"))
            {
                ++sounds;
                const std::string clip = value["clip"].get<std::string>();
                EXPECT_TRUE(engine::SoundLibrary::Length(clip)) << path << ": " << field << " names " << clip;
                EXPECT_LE(clip.size(), 15u) << "a short name: shots of it allocate nothing";
            }
        }
    }
    // The exact number keeps the loop from passing on an empty list or a renamed clip field, and
    // has to change when a sound is added or removed.
    EXPECT_EQ(sounds, 6);
    engine::World::Reset();
}

// --- Looks -------------------------------------------------------------------------------------------------

class AbilityDeviceLooks : public testing_support::GameFixture,
                           public testing::WithParamInterface<const char*>
{
protected:
    // Presenting is a static switch that outlives the test. Left on, it would make later headless
    // tests in the same process build models.
    void TearDown() override
    {
        engine::Application::SetPresenting(false);
        GameFixture::TearDown();
    }

    static std::size_t RenderersOf(const char* device)
    {
        engine::GameObject* object =
            engine::Templates::Instantiate(std::string("Abilities Settings/Ability Templates/") + device);
        EXPECT_NE(object, nullptr);
        RunFrames(1);
        std::vector<engine::MeshRenderer*> renderers;
        object->GetComponentsInChildren(renderers, true);
        return renderers.size();
    }
};

// The two counts come from separate instances, one made with presenting off and one made after the
// switch, so the second says nothing about a device that was made headless.
TEST_P(AbilityDeviceLooks, ShowsALowPolyModelInAWindowAndBuildsNothingHeadless)
{
    EXPECT_EQ(RenderersOf(GetParam()), 0u);
    engine::Application::SetPresenting(true);
    EXPECT_GT(RenderersOf(GetParam()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Devices, AbilityDeviceLooks,
                         testing::Values("Explosive Toy Car", "Flying Drone", "Gravity Bomb", "Nuke Rocket",
                                         "Death Shot Bullet"),
                         [](const testing::TestParamInfo<const char*>& param)
                         {
                             std::string name = param.param;
                             std::erase(name, ' ');
                             return name;
                         });

// --- Bad records ----------------------------------------------------------------------------------------

class BrokenAbilityRecords : public testing_support::ResourceTreeFixture
{
};

// The ability points at a filter and an upgrade record that do not exist, and at an effect that
// exists but has bad fields, so one load shows both a missing piece and a spoilt one.
TEST_F(BrokenAbilityRecords, AMissingPieceOrABadFieldIsLoggedWithItsPathAndDefaultsStay)
{
    Write("Abilities Settings/Ability Broken",
          R"({"type": "AbilitySettings", "abilityFilterSettings": "Abilities Settings/Nowhere",
              "abilityEffectSettings": "Abilities Settings/Ability Effects/Bad Shot",
              "upgradeSettings": "Upgrade Settings/None"})");
    // The bad fields differ in kind: text where a number belongs, a zero for the divisor of the
    // ray count, and a position with one coordinate instead of two.
    Write("Abilities Settings/Ability Effects/Bad Shot",
          R"({"type": "AbilityEffectAreaShot", "radius": "far", "effectOffsetDot": 0,
              "screenPosition": [0.5], "angleDot": 0.3})");
    engine::Log::Capture capture;
    const auto* ability = engine::Assets::Load<game::AbilitySettings>("Abilities Settings/Ability Broken");
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->AbilityFilterSettings(), nullptr);
    EXPECT_EQ(ability->UpgradeSettings(), nullptr);
    // With no upgrade record to read from, the cooldown is 0 and the call still works.
    EXPECT_FLOAT_EQ(ability->Cooldown(), 0.0f);
    auto* shot = dynamic_cast<game::AbilityEffectAreaShot*>(ability->AbilityEffectSettings());
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->radius, 4.0f);
    EXPECT_FLOAT_EQ(shot->effectOffsetDot, 0.02f);
    EXPECT_EQ(shot->screenPosition.y, 1.0f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Abilities Settings/Nowhere"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "radius"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "effectOffsetDot"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "screenPosition"));
}

} // namespace
