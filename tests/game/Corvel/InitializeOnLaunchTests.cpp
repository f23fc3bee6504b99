#include "Corvel/CorvelCore.h"
#include "Corvel/Utilities/InitializeOnLaunch.h"
#include "Scripts/Helpers/GameLaunchTable.h"
#include "engine/core/Log.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using game::InitializeOnLaunch;
using game::LaunchInitializer;

namespace launch_table
{
// Stand-ins named like the game's services: the ordering only looks at class identities.
// clang-format off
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
// clang-format on
} // namespace launch_table

namespace
{

using engine::TypeId;
using namespace launch_table;

// The routine stays null because ordering must not call it; only the owner and its dependencies
// matter.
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

// The game's launch table: every row in registration order, with the classes it needs first.
std::vector<LaunchInitializer> FullTable()
{
    const TypeId pubSub = TypeId::Of<PubSubManager>();
    return {
        Row<VibrationManager>({pubSub}),
        Row<UpgradesManager>(),
        Row<StoreReviewManager>(),
        Row<SocialManager>({TypeId::Of<ScoreManager>()}),
        Row<ScoreManager>({pubSub}),
        Row<RankingManager>({pubSub}),
        Row<PubSubManager>(),
        Row<PoolingManager>(),
        Row<OfflineManager>({pubSub}),
        Row<InputManager>(),
        Row<GameCurrencyManager>({pubSub}),
        Row<CreativeManager>({TypeId::Of<InputManager>()}),
        Row<AudioManager>({pubSub}),
        Row<AnalyticsEventsManager>({pubSub}),
        Row<SocialEventsManager>({pubSub}),
        Row<FXHelper>(),
        Row<WorldMapManager>(),
        Row<UnitUpgradesManager>(),
        Row<SoundManager>(),
        Row<LevelManager>({pubSub}),
        Row<LocationManager>(),
        Row<CoverManager>(),
        Row<UnitManager>({pubSub}),
        Row<EnemyManager>(),
    };
}

std::vector<std::string> DependencyNames(const LaunchInitializer& entry)
{
    std::vector<std::string> names;
    for (TypeId dependency : entry.dependencies)
    {
        names.emplace_back(dependency.Name());
    }
    return names;
}

TEST(InitializeOnLaunchOrder, TheGamesRegistrationsRunInTheTablesRowOrder)
{
    engine::Log::Capture capture;
    // A row that comes before its dependency changes places with it instead of being moved just
    // behind it. VibrationManager, first in the table, swaps with PubSubManager in seventh place,
    // and SocialManager swaps with ScoreManager; all other rows keep their positions.
    std::vector<std::string> expected = {
        "PubSubManager",   "UpgradesManager",        "StoreReviewManager",  "ScoreManager",
        "SocialManager",   "RankingManager",         "VibrationManager",    "PoolingManager",
        "OfflineManager",  "InputManager",           "GameCurrencyManager", "CreativeManager",
        "AudioManager",    "AnalyticsEventsManager", "SocialEventsManager", "FXHelper",
        "WorldMapManager", "UnitUpgradesManager",    "SoundManager",        "LevelManager",
        "LocationManager", "CoverManager",           "UnitManager",         "EnemyManager",
    };
    EXPECT_EQ(Names(InitializeOnLaunch::Order(FullTable())), expected);
    // A table without loops must not be reported as having one.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

TEST(InitializeOnLaunchOrder, TheRealTableRegistersRowsOfTheGamesTableInItsOrderWithItsDependencies)
{
    const std::vector<LaunchInitializer> full = FullTable();
    std::size_t previous = 0;
    // Needed because index 0 is a valid position: the first row found there would fail the test
    // for being greater than the initial 0.
    bool first = true;
    const std::vector<LaunchInitializer> registered =
        InitializeOnLaunch::Registrations(game::GameLaunchTable::Registrations());
    // The real table may leave out rows of the full one, but it may not add, reorder or repeat
    // any.
    for (const LaunchInitializer& entry : registered)
    {
        auto row =
            std::find_if(full.begin(), full.end(),
                         [&](const LaunchInitializer& r) { return r.owner.Name() == entry.owner.Name(); });
        // Has to stop the test here, since the lines below dereference the row.
        ASSERT_NE(row, full.end()) << entry.owner.Name() << " is not a launch initializer of the game";
        EXPECT_EQ(DependencyNames(entry), DependencyNames(*row)) << entry.owner.Name();
        auto position = static_cast<std::size_t>(row - full.begin());
        // Strictly greater, so a class registered twice fails as well.
        EXPECT_TRUE(first || position > previous) << entry.owner.Name() << " is registered out of order";
        previous = position;
        first = false;
        EXPECT_TRUE(entry.routine) << entry.owner.Name();
    }
}

TEST(InitializeOnLaunchOrder, MutualDependencyIsLoggedAndBothStayInPlace)
{
    engine::Log::Capture capture;
    auto ordered =
        InitializeOnLaunch::Order({Row<A>({TypeId::Of<B>()}), Row<B>({TypeId::Of<A>()}), Row<C>()});
    // Neither order can satisfy both rows, so the table comes back as registered and C is
    // unaffected.
    EXPECT_EQ(Names(ordered), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Reciprocal Interdependence between A and B"));
}

TEST(InitializeOnLaunchOrder, LongerCycleEndsWithAnErrorNamingItsClassesInRegistrationOrder)
{
    engine::Log::Capture capture;
    // A needs B, B needs C, C needs A: swapping would go round forever.
    auto ordered = InitializeOnLaunch::Order(
        {Row<D>(), Row<A>({TypeId::Of<B>()}), Row<B>({TypeId::Of<C>()}), Row<C>({TypeId::Of<A>()})});
    // D takes no part in the loop and keeps its place, and the three classes in it stay in
    // registration order.
    EXPECT_EQ(Names(ordered), (std::vector<std::string>{"D", "A", "B", "C"}));
    ASSERT_TRUE(capture.Contains(engine::LogLevel::Error, "cycle"));
    for (const char* name : {"A", "B", "C"})
    {
        bool named = false;
        for (const auto& line : capture.Lines())
        {
            // Both texts must be in the same message; a name that appears only in some other log
            // line does not count.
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

void PrintTo(const SpacedNameCase& c, std::ostream* out)
{
    *out << c.className;
}

// Needs no game fixture, because SpacedName is tested purely as text in, text out.
class CorvelCoreSpacedName : public testing::TestWithParam<SpacedNameCase>
{
};

// The first letter never gets a space. Runs of capitals are split one by one, so "UIManager"
// becomes "U I Manager", and a capital after a digit counts too, as in "Mp3 Player".
TEST_P(CorvelCoreSpacedName, PutsASpaceBeforeEveryCapitalThatFollowsALetterOrDigit)
{
    EXPECT_EQ(game::CorvelCore::SpacedName(GetParam().className), GetParam().objectName);
}

// Code that finds host objects by name depends on these exact results, as the lookup of "Social
// Events Manager Behaviour" in the analytics tests does.
INSTANTIATE_TEST_SUITE_P(
    Names, CorvelCoreSpacedName,
    testing::Values(SpacedNameCase{"PubSubManagerBehaviour", "Pub Sub Manager Behaviour"},
                    SpacedNameCase{"OfflineManagerBehaviour", "Offline Manager Behaviour"},
                    SpacedNameCase{"UIManager", "U I Manager"}, SpacedNameCase{"Mp3Player", "Mp3 Player"},
                    SpacedNameCase{"plain", "plain"}));

} // namespace
