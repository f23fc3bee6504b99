/*
 * Holds the score and high score in per-world state. Initialize loads both from the saves, with 0
 * for a missing key, and the getters return the copies in memory without asking the storage.
 */
#include "Corvel/Systems/ScoreSystem/ScoreManager.h"

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Utilities/CorvelSaveKeys.h"
#include "engine/core/World.h"

namespace game
{

namespace
{
struct ScoreState
{
    int score = 0;
    int highscore = 0;
};
} // namespace

void ScoreManager::Initialize()
{
    ScoreState& state = engine::WorldState<ScoreState>::Get();
    state.score = SaveManager::Load<int>(CorvelSaveKeys::Score, 0);
    state.highscore = SaveManager::Load<int>(CorvelSaveKeys::Highscore, 0);
}

int ScoreManager::Score()
{
    return engine::WorldState<ScoreState>::Get().score;
}

int ScoreManager::Highscore()
{
    return engine::WorldState<ScoreState>::Get().highscore;
}

} // namespace game
