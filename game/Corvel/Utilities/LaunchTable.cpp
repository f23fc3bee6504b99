// The launch initializers of the game, in registration order. Services of later builds are added to
// this table as they arrive; each row names the classes whose initializers must run first.

#include "Corvel/Systems/OfflineSystem/OfflineManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/RankingSystem/RankingManager.h"
#include "Corvel/Systems/ScoreSystem/ScoreManager.h"
#include "Corvel/Utilities/InitializeOnLaunch.h"

namespace game
{

using engine::TypeId;

std::vector<LaunchInitializer> InitializeOnLaunch::Registrations()
{
    return {
        {TypeId::Of<ScoreManager>(), "Initialize", &ScoreManager::Initialize, {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<RankingManager>(), "Initialize", &RankingManager::Initialize, {TypeId::Of<PubSubManager>()}},
        {TypeId::Of<PubSubManager>(), "Initialize", &PubSubManager::Initialize, {}},
        {TypeId::Of<OfflineManager>(), "Initialize", &OfflineManager::Initialize, {TypeId::Of<PubSubManager>()}},
    };
}

} // namespace game
