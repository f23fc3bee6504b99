// The framework's own launch initializers, in registration order; each row names the classes whose
// initializers must run first. The game registers its own after these (CorvelCore::Initialize).

#include "Corvel/Systems/AnalyticsSystem/AnalyticsEventsManager.h"
#include "Corvel/Systems/AnalyticsSystem/SocialEventsManager.h"
#include "Corvel/Systems/AudioSystem/AudioManager.h"
#include "Corvel/Systems/CreativeSystem/CreativeManager.h"
#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/InputSystem/InputManager.h"
#include "Corvel/Systems/OfflineSystem/OfflineManager.h"
#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/RankingSystem/RankingManager.h"
#include "Corvel/Systems/ScoreSystem/ScoreManager.h"
#include "Corvel/Systems/SocialSystem/SocialManager.h"
#include "Corvel/Systems/StoreReviewSystem/StoreReviewManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradesManager.h"
#include "Corvel/Systems/VibrationSystem/VibrationManager.h"
#include "Corvel/Utilities/InitializeOnLaunch.h"

#include <iterator>

namespace game
{

using engine::TypeId;

// Row order is the starting point for Order, which moves a row only to satisfy a dependency. Taken
// alone, these rows need two swaps: VibrationManager trades places with PubSubManager, which then
// runs first, and SocialManager trades with ScoreManager. CreativeManager already stands after
// InputManager, so it does not move. A swap also carries the displaced row further back, so a
// class that must run before another has to be listed as its dependency; standing earlier in the
// table is no guarantee.
std::vector<LaunchInitializer> InitializeOnLaunch::FrameworkRegistrations()
{
    // Dependencies are matched by owner type against the rows in the list, so naming a class that
    // has no row has no effect on the order. The routine name is only text for the launch log; the
    // pointer beside it is what runs.
    return {
        {TypeId::Of<VibrationManager>(),
         "Initialize",
         &VibrationManager::Initialize,
         {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<UpgradesManager>(), "Initialize", &UpgradesManager::Initialize, {}},
        {TypeId::Of<StoreReviewManager>(), "Initialize", &StoreReviewManager::Initialize, {}},
        {TypeId::Of<SocialManager>(), "Initialize", &SocialManager::Initialize, {TypeId::Of<ScoreManager>()}},
        {TypeId::Of<ScoreManager>(), "Initialize", &ScoreManager::Initialize, {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<RankingManager>(),
         "Initialize",
         &RankingManager::Initialize,
         {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<PubSubManager>(), "Initialize", &PubSubManager::Initialize, {}},
        {TypeId::Of<PoolingManager>(), "Initialize", &PoolingManager::Initialize, {}},
        {TypeId::Of<OfflineManager>(),
         "Initialize",
         &OfflineManager::Initialize,
         {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<InputManager>(), "Initialize", &InputManager::Initialize, {}},
        {TypeId::Of<GameCurrencyManager>(),
         "Initialize",
         &GameCurrencyManager::Initialize,
         {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<CreativeManager>(),
         "Initialize",
         &CreativeManager::Initialize,
         {TypeId::Of<InputManager>()}},
        {TypeId::Of<AudioManager>(), "Initialize", &AudioManager::Initialize, {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<AnalyticsEventsManager>(),
         "Initialize",
         &AnalyticsEventsManager::Initialize,
         {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<SocialEventsManager>(),
         "Initialize",
         &SocialEventsManager::Initialize,
         {TypeId::Of<PubSubManager>()}},
    };
}

// Only joins the two tables; the result still has to go through Order before RunAll. Framework
// rows come first, which also ranks them ahead of game rows when Order restores the registration
// order of a cycle.
std::vector<LaunchInitializer>
InitializeOnLaunch::Registrations(std::vector<LaunchInitializer> gameInitializers)
{
    std::vector<LaunchInitializer> all = FrameworkRegistrations();
    // The parameter is this function's own copy, so its entries can be moved out, sparing a copy
    // of each dependency list. An empty game table adds nothing.
    all.insert(all.end(), std::make_move_iterator(gameInitializers.begin()),
               std::make_move_iterator(gameInitializers.end()));
    return all;
}

} // namespace game
