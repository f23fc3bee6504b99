/*
 * Keeps the rank records and the player's rank points and index in per-world state, which
 * Initialize fills from assets and saves and the getters only read. Until then the getters return
 * an empty list and zeros.
 */
#include "Corvel/Systems/RankingSystem/RankingManager.h"

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Utilities/CorvelSaveKeys.h"
#include "engine/core/World.h"

namespace game
{

namespace
{
struct RankingState
{
    std::vector<RankSettings*> ranks;
    int currentRankPoints = 0;
    int currentRankIndex = 0;
};

RankingState& State()
{
    return engine::WorldState<RankingState>::Get();
}
} // namespace

void RankSettings::Read(engine::AssetReader& reader)
{
    reader.Read("rankName", rankName);
    reader.Read("requiredPoints", requiredPoints);
}

void RankingManager::Initialize()
{
    RankingState& state = State();
    state.ranks = engine::Assets::LoadAll<RankSettings>("Ranking System");
    state.currentRankPoints = SaveManager::Load<int>(CorvelSaveKeys::CurrentRankPoints, 0);
    state.currentRankIndex = SaveManager::Load<int>(CorvelSaveKeys::CurrentRankIndex, 0);
    // On a first launch this stores 0 under both keys, so later loads find an entry instead of
    // falling back to the default.
    SaveManager::Save<int>(CorvelSaveKeys::CurrentRankPoints, state.currentRankPoints);
    SaveManager::Save<int>(CorvelSaveKeys::CurrentRankIndex, state.currentRankIndex);
}

const std::vector<RankSettings*>& RankingManager::Ranks()
{
    return State().ranks;
}

int RankingManager::CurrentRankPoints()
{
    return State().currentRankPoints;
}

int RankingManager::CurrentRankIndex()
{
    return State().currentRankIndex;
}

} // namespace game
