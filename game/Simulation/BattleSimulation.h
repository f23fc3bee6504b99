#pragma once
// BattleSimulation: one battle played headless from launch to its end, the way the game plays it:
// launch initializers, "Boot", "Main Menu" with its first-run set-up, then the team and upgrades,
// SelectLevel and LoadScene(Game), and frames at a fixed step until the level is won, lost or the
// time runs out. Each battle gets a fresh world on the calling thread (its own services, records,
// pools, physics, navigation and random streams) and a memory save store, so battles on different
// threads share nothing and the player's saves are never touched.
//
// Tests, benchmarks and the simulator all start battles here.

#include "engine/core/Subscription.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class AssetSource;
class Random;
} // namespace engine

namespace game
{

// Who fires the squad's abilities: nobody, a player who fires each one the moment it is ready, or a
// person who reacts in 1 to 4 s and now and then forgets (AbilityAutoPlayer).
enum class AbilityPlay
{
    None,
    Auto,
    Human,
};

const char* ToString(AbilityPlay play);

struct BattleRequest
{
    // Resource path of the level record ("Level Settings/Location 1/Level 1").
    std::string level;
    // Roster asset names ("0_Rifle"); empty means the first-run team.
    std::vector<std::string> team;
    // Every upgrade of the team's units, their abilities' included, is set to this level (capped at
    // each record's maximum).
    int upgrades = 0;
    AbilityPlay abilities = AbilityPlay::None;
    // Seeds the game's shared random stream; the level's road seed stays as authored.
    std::uint32_t seed = 1;
    // Game seconds before the battle counts as a timeout.
    float maxTime = 900.0f;
    // Seconds per frame.
    float step = 1.0f / 60.0f;
    // Where the battle's world reads its assets; none reads the calling world's.
    std::shared_ptr<const engine::AssetSource> assets;
};

enum class BattleOutcome
{
    Won,
    Lost,
    Timeout,
};

const char* ToString(BattleOutcome outcome);

struct BattleResult
{
    BattleOutcome outcome = BattleOutcome::Timeout;
    float duration = 0.0f; // game seconds in the battle scene
    int kills = 0;
    int zombiesSpawned = 0;
    // The most zombies placed by the spawner and alive at once, counted after every frame.
    int peakZombies = 0;
    // The fraction of the battle's frames after which every living unit was framed above the
    // drawer's strip (Framing::AreUnitsFramed); 0 without a main camera.
    float framed = 0.0f;
    float currencyEarned = 0.0f;
    int unitsAlive = 0;
    // Abilities fired in the battle.
    int abilitiesUsed = 0;
    // The roster names of the team that went into battle.
    std::vector<std::string> team;
    double wallSeconds = 0.0;
    // Set when the battle could not start (unknown level, no team); the outcome is then Timeout.
    std::string problem;
};

// A world on the calling thread set up for simulated play: reset, the game's content, no interface
// (nobody taps it, and it would cost every battle its build), a memory save store, the shared random
// stream seeded, launched and run to the idle menu. Battles are then played in it one after the
// other, each starting from the menu, so whatever the saves hold carries from one to the next.
// Destroying it resets the world and gives it back the assets it read before.
class SimulatedWorld
{
public:
    SimulatedWorld(std::uint32_t seed, float step, std::shared_ptr<const engine::AssetSource> assets);
    ~SimulatedWorld();
    SimulatedWorld(const SimulatedWorld&) = delete;
    SimulatedWorld& operator=(const SimulatedWorld&) = delete;

    // Starts the battle of `levelPath` with the selected team, as the map's play button does, and
    // plays it to its end or `maxTime` game seconds; fills the battle's fields of `result` (or its
    // problem). `reactions` is the stream of a human ability player (AbilityPlay::Human).
    void PlayBattle(const std::string& levelPath, AbilityPlay abilities, engine::Random* reactions,
                    float maxTime, BattleResult& result);
    // Loads the menu, as the end screens' buttons do, and runs it until it is idle.
    void ReturnToMenu();

    float Step() const { return step; }

private:
    void RunUntilIdle(const char* scene, int frames);

    float step;
    std::shared_ptr<const engine::AssetSource> callersAssets;
    engine::Subscription kills;
    engine::Subscription spawns;
};

class BattleSimulation
{
public:
    // The resource path of level number 1..27 in campaign order, or empty when out of range.
    static std::string LevelPath(int number);
    // Selects the level record at `levelPath` and asks for the battle with the selected team, as the
    // world map's play button does (the menu must be up and idle). False with a reason when there is
    // no such level or no unit is selected.
    static bool StartLevel(const std::string& levelPath, std::string& problem);
    // Plays one battle on the calling thread; the thread's world is reset before and after, and then
    // reads the assets it read before.
    static BattleResult Run(const BattleRequest& request);
    // The seed of run `index` of a batch seeded `seed`: the batch's seed itself for the first, so a
    // printed seed replays its battle alone; a mix of both for the others.
    static std::uint32_t SeedOf(std::uint32_t seed, int index);
    // The seed of a human ability player's own stream in a battle seeded `seed`.
    static std::uint32_t ReactionSeed(std::uint32_t seed);
};

} // namespace game
