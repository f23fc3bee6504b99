/*
 * Runs battles without an interface and measures them. Run builds a SimulatedWorld, which resets
 * the engine's world, launches the game and steps it to the main menu; it then picks the team,
 * sets the upgrades and calls PlayBattle, which loads the level and steps frames until the battle
 * is decided or time is up. Kills and spawns reach the result through static callbacks that count
 * into per-world statistics. The order matters: the team must be chosen before upgrades, which
 * touch selected units only, and both come before the level starts.
 */
#include "Simulation/BattleSimulation.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Game.h"
#include "Scripts/Game/Abilities/AbilitySettings.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Enemies/EnemySpawner.h"
#include "Scripts/Game/Characters/Enemies/Zombie.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Scenes/Scenes.h"
#include "Scripts/UI/Main_Menu/Team_Selection/TeamChecker.h"
#include "Simulation/AbilityAutoPlayer.h"
#include "Simulation/Framing.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>

namespace game
{

namespace
{
// What the battle's zombies and spawner report, counted for the world they happen in.
struct Statistics
{
    int kills = 0;
    int spawned = 0;
};

void CountKill()
{
    engine::WorldState<Statistics>::Get().kills++;
}

void CountSpawn()
{
    engine::WorldState<Statistics>::Get().spawned++;
}

// Accepts a missing upgrade, so callers can pass on whatever a getter returns.
void SetUpgradeLevel(UpgradeSettings* upgrade, int level)
{
    if (!upgrade)
    {
        return;
    }
    // Levels count from 0: with a MaxLevel of 5, a request for 9 becomes 4. A MaxLevel of 0 or
    // less sets no upper cap, and negative requests end at 0.
    int capped = upgrade->MaxLevel() > 0 ? std::min(level, upgrade->MaxLevel() - 1) : level;
    upgrade->SetCurrentLevel(std::max(capped, 0));
}

void UpgradeTeam(int level)
{
    for (UnitSettings* unit : UnitManager::UnitDataArray())
    {
        if (!unit->IsSelected())
        {
            continue;
        }
        if (UnitUpgradeSettings* stats = unit->Stats())
        {
            for (UpgradeSettings* upgrade :
                 {stats->HealthSettings(), stats->SpeedSettings(), stats->MeleeDamageSettings(),
                  stats->WeaponDamageSettings(), stats->ReloadTimeSettings(), stats->FireRateSettings(),
                  stats->AccuracySettings()})
            {
                SetUpgradeLevel(upgrade, level);
            }
        }
        // The ability's upgrade is separate from the unit's stats, so it is set even for a unit
        // without stats.
        if (const auto* ability = engine::Assets::Load<AbilitySettings>(unit->Ability()))
        {
            SetUpgradeLevel(ability->UpgradeSettings(), level);
        }
    }
}

int LivingZombies()
{
    int living = 0;
    for (const EnemyHandle& zombie : EnemyManager::EnemySpawned())
    {
        living += zombie && zombie->IsAlive() ? 1 : 0;
    }
    return living;
}

// Matches the whole path exactly; null when no level has it.
LevelSettings* FindLevel(const std::string& path)
{
    for (LevelSettings* candidate : LevelManager::levelSettings())
    {
        if (candidate->path == path)
        {
            return candidate;
        }
    }
    return nullptr;
}

// Replaces the selection with the named units. An unknown name stops at once with the earlier
// names already selected, so after a false return the team is incomplete and must not be played.
bool SetTeam(const std::vector<std::string>& team, std::string& problem)
{
    if (team.empty())
    {
        return true; // the first-run team
    }
    const auto& roster = UnitManager::UnitDataArray();
    for (UnitSettings* unit : roster)
    {
        if (unit->IsSelected())
        {
            unit->Deselect();
        }
    }
    for (const std::string& name : team)
    {
        auto found = std::find_if(roster.begin(), roster.end(),
                                  [&](UnitSettings* unit) { return unit->name == name; });
        if (found == roster.end())
        {
            problem = "no roster unit named \"" + name + "\"";
            return false;
        }
        (*found)->Select();
    }
    return true;
}
} // namespace

const char* ToString(BattleOutcome outcome)
{
    switch (outcome)
    {
    case BattleOutcome::Won:
        return "won";
    case BattleOutcome::Lost:
        return "lost";
    case BattleOutcome::Timeout:
        return "timeout";
    }
    // Reached only by a value outside the enumerators.
    return "timeout";
}

const char* ToString(AbilityPlay play)
{
    switch (play)
    {
    case AbilityPlay::None:
        return "none";
    case AbilityPlay::Auto:
        return "auto";
    case AbilityPlay::Human:
        return "human";
    }
    return "none";
}

// Turns a running number into a record path, nine levels to a location: 9 gives Location 1/Level
// 9, 10 gives Location 2/Level 1 and 27 gives Location 3/Level 9. Other numbers give an empty
// path.
std::string BattleSimulation::LevelPath(int number)
{
    if (number < 1 || number > 27)
    {
        return {};
    }
    int location = (number - 1) / 9 + 1;
    int level = (number - 1) % 9 + 1;
    return "Level Settings/Location " + std::to_string(location) + "/Level " + std::to_string(level);
}

// Only requests the scene load; the caller has to step frames until the Gameplay scene is active.
bool BattleSimulation::StartLevel(const std::string& levelPath, std::string& problem)
{
    LevelSettings* level = FindLevel(levelPath);
    if (!level)
    {
        problem = "no level record \"" + levelPath + "\"";
        return false;
    }
    if (!TeamChecker::IsTeamReady())
    {
        problem = "no unit is selected for the battle";
        return false;
    }
    LevelManager::SelectLevel(level);
    LevelManager::LoadScene(SceneType::Game);
    return true;
}

SimulatedWorld::SimulatedWorld(std::uint32_t seed, float frameStep,
                               std::shared_ptr<const engine::AssetSource> assets)
    : step(frameStep), callersAssets(engine::Assets::Source())
{
    engine::World::Reset();
    // Without assets of its own the world runs on the caller's source, which the destructor puts
    // back in either case.
    engine::Assets::UseSource(assets ? std::move(assets) : callersAssets);
    // Held for the world's life; its reset at the end leaves them with nothing to remove.
    kills = Zombie::onAnyDie().Add(engine::Action<>::Bind<&CountKill>());
    spawns = EnemySpawner::onSpawn().Add(engine::Action<>::Bind<&CountSpawn>());
    Game::RegisterContent();
    Scenes::SetBuildsInterface(false);
    // Seeded before the launch, so random draws made while booting repeat with the seed too.
    engine::Random::Shared().SetSeed(seed);
    Game::Launch();

    // Launch, boot wait and the menu load take about 1.3 s; give the menu two seconds.
    int menuFrames = static_cast<int>(2.0f / step) + 1;
    // The frame count is only an upper limit, 101 at a step of 0.02; the loop ends as soon as the
    // menu is active.
    for (int i = 0; i < menuFrames && engine::SceneManager::ActiveScene().name != "Main Menu"; ++i)
    {
        engine::World::Frame(step);
    }
    // The menu scene can be active while the load is still finishing, and a level should not be
    // requested before that is over.
    for (int i = 0; i < 60 && LevelManager::IsLoading(); ++i)
    {
        engine::World::Frame(step);
    }
}

SimulatedWorld::~SimulatedWorld()
{
    engine::World::Reset();
    engine::Assets::UseSource(callersAssets);
}

// Steps until the scene is active and no load is running, or the frames run out. It does not tell
// which, so a caller that depends on the scene must check it.
void SimulatedWorld::RunUntilIdle(const char* scene, int frames)
{
    for (int i = 0;
         i < frames && (engine::SceneManager::ActiveScene().name != scene || LevelManager::IsLoading()); ++i)
    {
        engine::World::Frame(step);
    }
}

void SimulatedWorld::ReturnToMenu()
{
    LevelManager::LoadScene(SceneType::Menu);
    // Up to five seconds of frames: 250 at a step of 0.02.
    RunUntilIdle("Main Menu", static_cast<int>(5.0f / step));
}

// Needs a fresh result: a problem already set makes it return before measuring, and peakZombies
// and unitsAlive build on the values they hold.
void SimulatedWorld::PlayBattle(const std::string& levelPath, AbilityPlay abilities,
                                engine::Random* reactions, float maxTime, BattleResult& result)
{
    result.team.clear();
    for (UnitSettings* unit : UnitManager::UnitDataArray())
    {
        if (unit->IsSelected())
        {
            result.team.push_back(unit->name);
        }
    }
    bool started = BattleSimulation::StartLevel(levelPath, result.problem);
    for (int i = 0; started && i < 120 && engine::SceneManager::ActiveScene().name != "Gameplay"; ++i)
    {
        engine::World::Frame(step);
    }
    // A message from StartLevel is more precise, so it is kept; this one covers a load that did
    // not reach the scene within 120 frames.
    if (result.problem.empty() && engine::SceneManager::ActiveScene().name != "Gameplay")
    {
        result.problem = "the battle did not start";
    }
    if (!result.problem.empty())
    {
        return;
    }

    // A copy, not a reference, because the counters run on through the world's life and one world
    // can play several battles: 12 kills before and 40 after give 28.
    const Statistics before = engine::WorldState<Statistics>::Get();
    engine::ObjectRef<AbilityAutoPlayer> player;
    if (abilities != AbilityPlay::None)
    {
        player = engine::GameObject::Create("Ability Auto Player")->AddComponent<AbilityAutoPlayer>();
        // With no stream the player presses at once, so Human with null reactions plays like Auto.
        player->SetReactionStream(abilities == AbilityPlay::Human ? reactions : nullptr);
    }
    const float stripHeight = Framing::DrawerStripHeight();
    int frames = 0;
    int framedFrames = 0;
    double start = engine::Time::GameClock();
    // Limits game time, not frames or wall time. Running out leaves result.outcome as it came in.
    while (engine::Time::GameClock() - start < static_cast<double>(maxTime))
    {
        engine::World::Frame(step);
        ++frames;
        // A frame without a main camera counts as not framed.
        if (const engine::Camera* camera = engine::Camera::Main();
            camera && Framing::AreUnitsFramed(*camera, stripHeight))
        {
            ++framedFrames;
        }
        result.peakZombies = std::max(result.peakZombies, LivingZombies());
        // Read after the frame's measurements, so the deciding frame is part of them.
        GameState state = GameStateManager::CurrentState();
        if (state == GameState::LevelComplete)
        {
            result.outcome = BattleOutcome::Won;
            break;
        }
        if (state == GameState::LevelFailed)
        {
            result.outcome = BattleOutcome::Lost;
            break;
        }
    }
    result.duration = static_cast<float>(engine::Time::GameClock() - start);
    // A share from 0 to 1: 450 framed of 600 frames give 0.75. A maxTime of 0 runs no frame, hence
    // the guard.
    result.framed = frames > 0 ? static_cast<float>(framedFrames) / static_cast<float>(frames) : 0.0f;
    const Statistics& statistics = engine::WorldState<Statistics>::Get();
    result.kills = statistics.kills - before.kills;
    result.zombiesSpawned = statistics.spawned - before.spawned;
    result.currencyEarned = GameCurrencyManager::SessionCurrencyAmount();
    result.abilitiesUsed = player ? player->UseCount() : 0;
    for (const auto& unit : UnitManager::Units())
    {
        if (unit && !unit->IsDead())
        {
            ++result.unitsAlive;
        }
    }
}

// Gives each battle of a series its own repeatable seed. Index 0 keeps the seed itself, so the
// first battle equals a single run with it.
std::uint32_t BattleSimulation::SeedOf(std::uint32_t seed, int index)
{
    if (index == 0)
    {
        return seed;
    }
    // Seed and index fill separate halves, so seed 7 with index 1 starts as 0x0000000700000001;
    // the splitmix64 steps below then spread neighbouring indexes far apart.
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) ^ static_cast<std::uint64_t>(index);
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

std::uint32_t BattleSimulation::ReactionSeed(std::uint32_t seed)
{
    // Apart from the battle's own seed, so the two streams never run in step.
    return seed ^ 0x68756d61u;
}

// Plays one battle in a world of its own. Failures come back in result.problem, with the battle's
// figures left unmeasured.
BattleResult BattleSimulation::Run(const BattleRequest& request)
{
    auto wallStart = std::chrono::steady_clock::now();
    BattleResult result;
    {
        // The inner block ends the world before the clock is read, so wallSeconds includes boot
        // and teardown.
        SimulatedWorld world(request.seed, request.step, request.assets);
        if (!FindLevel(request.level))
        {
            result.problem = "no level record \"" + request.level + "\"";
        }
        else if (SetTeam(request.team, result.problem))
        {
            UpgradeTeam(request.upgrades);
            // Made for every request, though only Human play draws from it.
            engine::Random reactions(ReactionSeed(request.seed));
            world.PlayBattle(request.level, request.abilities, &reactions, request.maxTime, result);
        }
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

} // namespace game
