#include "Corvel/CorvelCore.h"
#include "Corvel/Utilities/InitializeOnLaunch.h"
#include "engine/core/Log.h"
#include "support/GameFixture.h"

#include <string>
#include <vector>

using game::InitializeOnLaunch;
using game::LaunchInitializer;

namespace launch_table
{
// Stand-ins named like the game's services: the ordering only looks at class identities.
struct VibrationManager {};
struct UpgradesManager {};
struct StoreReviewManager {};
struct SocialManager {};
struct ScoreManager {};
struct RankingManager {};
struct PubSubManager {};
struct PoolingManager {};
struct OfflineManager {};
struct InputManager {};
struct GameCurrencyManager {};
struct CreativeManager {};
struct AudioManager {};
struct AnalyticsEventsManager {};
struct SocialEventsManager {};
struct FXHelper {};
struct WorldMapManager {};
struct UnitUpgradesManager {};
struct SoundManager {};
struct LevelManager {};
struct LocationManager {};
struct CoverManager {};
struct UnitManager {};
struct EnemyManager {};
struct A {};
struct B {};
struct C {};
struct D {};
} // namespace launch_table

namespace
{

using engine::TypeId;
using namespace launch_table;

template <class T> LaunchInitializer Row(std::vector<TypeId> dependencies = {})
{
    return LaunchInitializer{TypeId::Of<T>(), "Initialize", nullptr, std::move(dependencies)};
}

std::vector<std::string> Names(const std::vector<LaunchInitializer>& ordered)
{
    std::vector<std::string> names;
    for (const LaunchInitializer& entry : ordered)
    {
        names.emplace_back(entry.owner.Name());
    }
    return names;
}

TEST(InitializeOnLaunchOrder, TheGamesRegistrationsRunInTheTablesRowOrder)
{
    const TypeId pubSub = TypeId::Of<PubSubManager>();
    // Registration order, with each row's dependencies.
    std::vector<LaunchInitializer> registered = {
        Row<VibrationManager>({pubSub}),  Row<UpgradesManager>(),        Row<StoreReviewManager>(),
        Row<SocialManager>({TypeId::Of<ScoreManager>()}),                 Row<ScoreManager>({pubSub}),
        Row<RankingManager>({pubSub}),    Row<PubSubManager>(),          Row<PoolingManager>(),
        Row<OfflineManager>({pubSub}),    Row<InputManager>(),           Row<GameCurrencyManager>({pubSub}),
        Row<CreativeManager>({TypeId::Of<InputManager>()}),               Row<AudioManager>({pubSub}),
        Row<AnalyticsEventsManager>({pubSub}), Row<SocialEventsManager>({pubSub}), Row<FXHelper>(),
        Row<WorldMapManager>(),           Row<UnitUpgradesManager>(),    Row<SoundManager>(),
        Row<LevelManager>({pubSub}),      Row<LocationManager>(),        Row<CoverManager>(),
        Row<UnitManager>({pubSub}),       Row<EnemyManager>(),
    };
    engine::Log::Capture capture;
    std::vector<std::string> expected = {
        "PubSubManager",       "UpgradesManager",     "StoreReviewManager",     "ScoreManager",
        "SocialManager",       "RankingManager",      "VibrationManager",       "PoolingManager",
        "OfflineManager",      "InputManager",        "GameCurrencyManager",    "CreativeManager",
        "AudioManager",        "AnalyticsEventsManager", "SocialEventsManager", "FXHelper",
        "WorldMapManager",     "UnitUpgradesManager", "SoundManager",           "LevelManager",
        "LocationManager",     "CoverManager",        "UnitManager",            "EnemyManager",
    };
    EXPECT_EQ(Names(InitializeOnLaunch::Order(registered)), expected);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

TEST(InitializeOnLaunchOrder, TheRealTableKeepsTheBusFirstAndItsDependentsAfterIt)
{
    auto ordered = InitializeOnLaunch::Order(InitializeOnLaunch::Registrations());
    ASSERT_FALSE(ordered.empty());
    EXPECT_EQ(ordered.front().owner.Name(), "PubSubManager");
    for (std::size_t i = 0; i < ordered.size(); ++i)
    {
        for (std::size_t j = i + 1; j < ordered.size(); ++j)
        {
            EXPECT_FALSE(ordered[i].DependsOn(ordered[j].owner))
                << ordered[i].owner.Name() << " runs before " << ordered[j].owner.Name() << ", which it needs";
        }
    }
}

TEST(InitializeOnLaunchOrder, MutualDependencyIsLoggedAndBothStayInPlace)
{
    engine::Log::Capture capture;
    auto ordered = InitializeOnLaunch::Order(
        {Row<A>({TypeId::Of<B>()}), Row<B>({TypeId::Of<A>()}), Row<C>()});
    EXPECT_EQ(Names(ordered), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Reciprocal Interdependence between A and B"));
}

TEST(InitializeOnLaunchOrder, LongerCycleEndsWithAnErrorNamingItsClassesInRegistrationOrder)
{
    engine::Log::Capture capture;
    // A needs B, B needs C, C needs A: swapping would go round forever.
    auto ordered = InitializeOnLaunch::Order({Row<D>(), Row<A>({TypeId::Of<B>()}), Row<B>({TypeId::Of<C>()}),
                                              Row<C>({TypeId::Of<A>()})});
    EXPECT_EQ(Names(ordered), (std::vector<std::string>{"D", "A", "B", "C"}));
    ASSERT_TRUE(capture.Contains(engine::LogLevel::Error, "cycle"));
    for (const char* name : {"A", "B", "C"})
    {
        bool named = false;
        for (const auto& line : capture.Lines())
        {
            named |= line.message.find("cycle") != std::string::npos &&
                     line.message.find(name) != std::string::npos;
        }
        EXPECT_TRUE(named) << name;
    }
}

struct SpacedNameCase
{
    const char* className;
    const char* objectName;
};

class CorvelCoreSpacedName : public testing::TestWithParam<SpacedNameCase>
{
};

TEST_P(CorvelCoreSpacedName, PutsASpaceBeforeEveryCapitalThatFollowsALetterOrDigit)
{
    EXPECT_EQ(game::CorvelCore::SpacedName(GetParam().className), GetParam().objectName);
}

INSTANTIATE_TEST_SUITE_P(Names, CorvelCoreSpacedName,
                         testing::Values(SpacedNameCase{"PubSubManagerBehaviour", "Pub Sub Manager Behaviour"},
                                         SpacedNameCase{"OfflineManagerBehaviour", "Offline Manager Behaviour"},
                                         SpacedNameCase{"UIManager", "U I Manager"},
                                         SpacedNameCase{"Mp3Player", "Mp3 Player"},
                                         SpacedNameCase{"plain", "plain"}));

} // namespace
