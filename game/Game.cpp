#include "Game.h"

#include "Corvel/CorvelCore.h"
#include "Corvel/Systems/GraphicsSystem/GraphicsManager.h"
#include "Corvel/Systems/OfflineSystem/OfflineSettings.h"
#include "Corvel/Systems/RankingSystem/RankSettings.h"
#include "Generated/SceneIds.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Scenes/Scenes.h"
#include "engine/assets/Assets.h"
#include "engine/core/Scene.h"

#include <mutex>

namespace game
{

void Game::RegisterContent()
{
    static std::once_flag types;
    std::call_once(types,
                   []
                   {
                       engine::Assets::RegisterType<OfflineSettings>();
                       engine::Assets::RegisterType<RankSettings>();
                       engine::Assets::RegisterType<UnitSettings>();
                   });
    Scenes::Register();
}

void Game::Launch()
{
    GraphicsManager::Initialize();
    CorvelCore::Initialize();
    engine::SceneManager::LoadSceneAsync(SceneIds::Boot);
}

} // namespace game
