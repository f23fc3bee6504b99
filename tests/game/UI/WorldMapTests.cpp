// The main page's location carousel and world maps, played with a finger on a 540x960 screen: the
// spots' looks after a battle, the map's coin shower and what it pays, picking a level on the map.

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/LocationManager.h"
#include "Scripts/Game/Level_Generation/LocationSettings.h"
#include "Scripts/Game/World_Map/LevelSpot.h"
#include "Scripts/Game/World_Map/Map.h"
#include "Scripts/Game/World_Map/WorldMapSettings.h"
#include "Scripts/UI/Gameplay/Reward.h"
#include "Scripts/UI/Main_Menu/Map_Screen/LocationsScreenManager.h"
#include "Scripts/UI/Main_Menu/Map_Screen/MapReward.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/RectTransform.h"
#include "support/MemoryAssets.h"
#include "support/MenuFixture.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace
{

using game::LevelSpot;
using Look = game::LevelSpot::Look;

class WorldMap : public testing_support::MenuFixture
{
protected:
    static game::LocationsScreenManager& Locations()
    {
        return *engine::GameObject::Find("Main Page")->GetComponent<game::LocationsScreenManager>();
    }
    static game::MapReward& MapCoins()
    {
        return *engine::GameObject::Find("Main Page")->GetComponent<game::MapReward>();
    }
    static game::LocationSettings& Location(int index)
    {
        return *game::LocationManager::LocationSettings()[static_cast<std::size_t>(index)];
    }
    static game::LevelSettings& Level(int location, int index)
    {
        return *Location(location).LevelSettings()[static_cast<std::size_t>(index)];
    }
    // The spot of level `index` (0-based) of the first location on its map; the map must exist.
    static LevelSpot& Spot(int index)
    {
        game::Map* map = Locations().MapOf(&Location(0));
        EXPECT_TRUE(map) << "the park's map was never made";
        return *map->SpotOf(&Level(0, index));
    }
    static float Coins() { return game::GameCurrencyManager::CurrencyAmount(); }
    // The spot's centre on the screen in script pixels (origin top-left).
    static engine::Vector2 ScriptPoint(const LevelSpot& spot)
    {
        const engine::Vector3 point =
            engine::Camera::Main()->WorldToScreenPoint(spot.GetTransform().Position());
        return {point.x, static_cast<float>(Height) - point.y};
    }
    static bool InBattle() { return engine::SceneManager::ActiveScene().name == "Gameplay"; }

    // A battle of level 1 that earned `earned` coins and was won; the win screen shows. Kills from
    // here on earn nothing, so the battle's earnings stay what the test says.
    void WinLevelOne(float earned)
    {
        EnterLevel(1);
        game::GameCurrencyManager::ResetSessionCurrencyAmount();
        game::GameCurrencyManager::AddCurrency(earned);
        game::GameCurrencyManager::SetCurrencyMultiplier(0.0f);
        game::PubSubManager::Publish(game::EndOfLevelReachedEvent{});
        Frames(2);
    }
    // A first win that brings a new unit opens the menu on the team page; the player goes on to the
    // map from there.
    void FromTeamPageToMap()
    {
        RunUntil("Main Menu", 300);
        Frames(3);
        Tap("Main Screen Button");
    }
    // Frames until the menu shows a map (at most a second); false when none came.
    bool UntilMapShown()
    {
        for (int i = 0; i < 60; ++i)
        {
            if (engine::SceneManager::ActiveScene().name == "Main Menu" &&
                engine::GameObject::Find("Main Page") && Locations().ShownMap())
            {
                return true;
            }
            Frame();
        }
        return false;
    }
    // Leaves the battle by the back key, claiming nothing.
    static void LeaveBattle()
    {
        engine::Input::KeyDown(engine::KeyCode::Escape);
        Frame();
        engine::Input::KeyUp(engine::KeyCode::Escape);
        RunUntil("Main Menu", 300);
    }
};

TEST_F(WorldMap, AFreshInstallShowsTheParkAndPlayStartsLevelOne)
{
    EXPECT_EQ(TextOf("Location Name Text"), "1. Park");
    EXPECT_TRUE(Visible("Enter Button"));
    EXPECT_TRUE(Visible("Location Card 1/Picture"));
    EXPECT_FALSE(Visible("Location Card 1/Lock"));
    Tap("Play Button");
    RunUntil("Gameplay", 300);
    ASSERT_TRUE(InBattle());
    EXPECT_EQ(game::LevelManager::SelectedLevel()->LevelId(), 1);
}

TEST_F(WorldMap, ALockedCardShowsItsLockHidesEnterAndPlayStartsAnOpenLevel)
{
    Drag(450.0f, 420.0f, 90.0f, 420.0f, 0.3f);
    Seconds(0.5f);
    EXPECT_EQ(Locations().selectedLocation(), 1);
    EXPECT_EQ(TextOf("Location Name Text"), "2. City");
    EXPECT_FALSE(Visible("Enter Button"));
    EXPECT_TRUE(Visible("Location Card 2/Lock"));

    Tap("Location Card 2/Picture");
    EXPECT_FALSE(Visible("Back Button")) << "a locked location is not entered";
    Tap("Play Button");
    RunUntil("Gameplay", 300);
    ASSERT_TRUE(InBattle());
    EXPECT_EQ(game::LevelManager::SelectedLevel(), &Level(0, 0));
}

// How the first win of level 1 was left: its claim taken (the win screen paid) or not.
class WorldMapFirstWin : public WorldMap, public testing::WithParamInterface<bool>
{
};

TEST_P(WorldMapFirstWin, TurnsTheSpotsInTurnAndPaysWhatTheWinScreenDidNot)
{
    const bool claimed = GetParam();
    WinLevelOne(37.6f);
    if (claimed)
    {
        Tap("Claim Button");
    }
    engine::Input::KeyDown(engine::KeyCode::Escape);
    Frame();
    engine::Input::KeyUp(engine::KeyCode::Escape);
    FromTeamPageToMap();
    // The menu enters the park to show the change, with the spots as last seen.
    ASSERT_TRUE(UntilMapShown());
    const float atMenu = Coins();
    EXPECT_EQ(Spot(0).CurrentLook(), Look::Unlocked);
    EXPECT_EQ(Spot(1).CurrentLook(), Look::Locked);

    Seconds(0.25f);
    EXPECT_EQ(Spot(0).CurrentLook(), Look::Completed);
    EXPECT_EQ(Spot(0).levelTextOutline, Spot(0).completedLevelOutline);
    EXPECT_FALSE(Spot(0).RewardShown()) << "the badge goes once its level is completed";
    EXPECT_EQ(Spot(1).CurrentLook(), Look::Locked);

    Seconds(2.0f);
    EXPECT_EQ(Spot(1).CurrentLook(), Look::Unlocked);
    EXPECT_FLOAT_EQ(Spot(1).GetTransform().localScale.x, LevelSpot::UnlockedScale);
    EXPECT_TRUE(Spot(1).unlockedEffect->ActiveSelf());
    Seconds(1.0f);
    EXPECT_EQ(MapCoins().SpawnedCoins(), claimed ? 0 : 10);
    EXPECT_EQ(Coins(), atMenu + (claimed ? 0.0f : 37.0f));
    EXPECT_EQ(Level(0, 0).GetPlayerShownLevelState(), game::LevelState::Completed);
    EXPECT_EQ(Level(0, 1).GetPlayerShownLevelState(), game::LevelState::Unlocked);
}

INSTANTIATE_TEST_SUITE_P(Wins, WorldMapFirstWin, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param)
                         { return param.param ? "Claimed" : "LeftUnclaimed"; });

// The squad goes on shooting behind the win screen: what it earns after the claim was taken belongs
// to that claimed win, and the map pays none of it again.
TEST_F(WorldMap, KillsAfterATakenClaimBringNoShower)
{
    WinLevelOne(37.0f);
    Tap("Claim Button");
    Seconds(1.5f);
    game::GameCurrencyManager::SetCurrencyMultiplier(1.0f);
    game::GameCurrencyManager::AddCurrency(5.0f); // a zombie killed after the claim
    const float beforeMenu = Coins();
    LeaveBattle();
    FromTeamPageToMap();
    ASSERT_TRUE(UntilMapShown());
    Seconds(3.0f);
    EXPECT_EQ(MapCoins().SpawnedCoins(), 0);
    EXPECT_EQ(Coins(), beforeMenu);
    EXPECT_EQ(Level(0, 0).GetPlayerShownLevelState(), game::LevelState::Completed);
}

// A battle that leaves nothing for the map: a replay win of a shown level, a loss.
class WorldMapNothingToShow : public WorldMap, public testing::WithParamInterface<bool>
{
};

TEST_P(WorldMapNothingToShow, SpawnsNoCoins)
{
    const bool replay = GetParam();
    if (replay)
    {
        Level(0, 0).CompleteLevel();
        Level(0, 0).SetShownLevelState(game::LevelState::Completed);
        Level(0, 1).SetShownLevelState(game::LevelState::Unlocked);
        WinLevelOne(20.0f);
    }
    else
    {
        EnterLevel(1);
        game::GameCurrencyManager::AddCurrency(20.0f);
        for (const auto& unit : game::UnitManager::Units())
        {
            if (game::Unit* living = unit.Get())
            {
                living->Damage(1e6f);
            }
        }
        Frames(2);
    }
    LeaveBattle();
    Seconds(3.0f);
    EXPECT_EQ(MapCoins().SpawnedCoins(), 0);
    EXPECT_FALSE(Visible("Back Button")) << "no change to show, the carousel stays";
}

INSTANTIATE_TEST_SUITE_P(Battles, WorldMapNothingToShow, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param)
                         { return param.param ? "ReplayWin" : "Loss"; });

// (coinCount, earned): whatever the number of coins, the whole coins earned are paid, each coin a
// whole part of them.
class WorldMapShower : public WorldMap, public testing::WithParamInterface<std::tuple<int, float>>
{
};

TEST_P(WorldMapShower, PaysTheWholeAmountInWholeParts)
{
    const auto [coinCount, earned] = GetParam();
    const float expected = std::floor(earned);
    Level(0, 0).CompleteLevel();
    game::GameCurrencyManager::ResetSessionCurrencyAmount();
    game::GameCurrencyManager::AddCurrency(earned);
    const float paidFrom = Coins();
    MapCoins().coinCount = coinCount;
    std::vector<float> changes;
    struct Listener
    {
        std::vector<float>* changes;
        void Handle(float, float delta) { changes->push_back(delta); }
    } listener{&changes};
    engine::Subscription subscription =
        game::GameCurrencyManager::OnGameCurrencyChange().Add<&Listener::Handle>(&listener);

    Locations().CheckForNewCompleteLevels();
    EXPECT_FLOAT_EQ(game::GameCurrencyManager::SessionCurrencyAmount(), 0.0f) << "taken when it starts";
    Seconds(2.5f);
    EXPECT_EQ(Coins(), paidFrom + expected);
    float sum = 0.0f;
    for (const float delta : changes)
    {
        // The held amount keeps its fraction, so a change reads a hair off the share it added.
        EXPECT_NEAR(delta, std::round(delta), 1e-3f) << "a coin paid part of a coin";
        sum += delta;
    }
    EXPECT_NEAR(sum, expected, 1e-3f);
    EXPECT_EQ(MapCoins().SpawnedCoins(), expected > 0.0f ? std::max(coinCount, 0) : 0);
    EXPECT_EQ(MapCoins().UnpaidAmount(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Counts, WorldMapShower,
                         testing::Values(std::make_tuple(10, 37.0f), std::make_tuple(7, 37.0f),
                                         std::make_tuple(3, 100.6f), std::make_tuple(12, 5.0f),
                                         std::make_tuple(1, 9.0f), std::make_tuple(0, 37.0f),
                                         std::make_tuple(-3, 4.0f), std::make_tuple(10, 0.4f)));

TEST_F(WorldMap, LeavingDuringTheShowerPaysTheRestAndKeepsTheChangeShown)
{
    WinLevelOne(37.0f);
    LeaveBattle();
    FromTeamPageToMap();
    ASSERT_TRUE(UntilMapShown());
    const float atMenu = Coins();
    Seconds(1.1f); // some coins landed, some in the air, some not made yet
    ASSERT_GT(MapCoins().SpawnedCoins(), 0);
    ASSERT_LT(Coins(), atMenu + 37.0f);
    Tap("Play Button");
    RunUntil("Gameplay", 300);
    ASSERT_TRUE(InBattle());
    Frames(3);
    EXPECT_EQ(Coins(), atMenu + 37.0f);
    EXPECT_EQ(Level(0, 0).GetPlayerShownLevelState(), game::LevelState::Completed);
}

TEST_F(WorldMap, ATapOnASpotPlaysItsLevelUnlessTheInterfaceIsOverIt)
{
    Tap("Enter Button");
    Frames(2);
    const engine::Vector2 spot = ScriptPoint(Spot(0));
    // The back button moved over the spot takes the tap: no battle, the carousel comes back.
    auto* back = engine::GameObject::Find("Back Button")->GetComponent<engine::RectTransform>();
    const engine::Vector2 saved = back->anchoredPosition;
    const engine::Rect rect = back->ScreenRectTopLeft();
    back->anchoredPosition = saved + engine::Vector2{(spot.x - rect.x - rect.width * 0.5f) * 2.0f,
                                                     -(spot.y - rect.y - rect.height * 0.5f) * 2.0f};
    Frames(2);
    TapAt(spot.x, spot.y);
    Frames(2);
    EXPECT_FALSE(game::LevelManager::IsLoading());
    EXPECT_TRUE(Visible("Enter Button")) << "the back button took the tap";
    // With the carousel up, the map is hidden and picks nothing.
    TapAt(spot.x, spot.y);
    EXPECT_FALSE(game::LevelManager::IsLoading());
    // A locked level's spot starts nothing either; the open one does.
    back->anchoredPosition = saved;
    Tap("Enter Button");
    Frames(2);
    const engine::Vector2 locked = ScriptPoint(Spot(1));
    TapAt(locked.x, locked.y);
    EXPECT_FALSE(game::LevelManager::IsLoading());
    TapAt(spot.x, spot.y);
    RunUntil("Gameplay", 300);
    ASSERT_TRUE(InBattle());
    EXPECT_EQ(game::LevelManager::SelectedLevel(), &Level(0, 0));
}

TEST_F(WorldMap, EnteringALocationTurnsTheCarouselToItAndBackHidesItsMap)
{
    Tap("Enter Button");
    Frames(2);
    game::Map* park = Locations().MapOf(&Location(0));
    ASSERT_TRUE(park);
    EXPECT_TRUE(park->GetGameObject().ActiveInHierarchy());
    Level(0, 8).CompleteLevel(); // the park completed opens the city
    ASSERT_TRUE(Location(1).IsUnlocked());

    Locations().EnterLocation(&Location(1));
    Frames(2);
    EXPECT_EQ(Locations().selectedLocation(), 1);
    EXPECT_EQ(TextOf("Location Name Text"), "(absent)") << "the carousel is behind the map";
    game::Map* city = Locations().MapOf(&Location(1));
    ASSERT_TRUE(city);
    EXPECT_TRUE(city->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(park->GetGameObject().ActiveInHierarchy());

    Tap("Back Button");
    Frames(2);
    EXPECT_FALSE(city->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(park->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(TextOf("Location Name Text"), "2. City");
    EXPECT_TRUE(Visible("Enter Button"));
}

// A road point out of a float's range would put spots (and their colliders) at no real place.
class WorldMapRecord : public testing_support::GameFixture
{
};

TEST_F(WorldMapRecord, KeepsOnlyTheRoadPointsThatAreRealPlaces)
{
    testing_support::MemoryAssets assets;
    assets.Write("World Maps/Broken", R"({"type": "WorldMapSettings", "road": [[0, 0, -10], [1e39, 0, 0],
                                          [0, "x", 5], [0, 0, 10]]})");
    const auto* settings = engine::Assets::Load<game::WorldMapSettings>("World Maps/Broken");
    ASSERT_TRUE(settings);
    ASSERT_EQ(settings->road.size(), 2u);
    for (const engine::Vector3& point : settings->road)
    {
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z));
    }
}

} // namespace
