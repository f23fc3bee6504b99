/*
 * Starts a timer when the component starts and loads the menu scene when it runs out.
 */
#include "Scripts/Helpers/Boot.h"

#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game
{

void Boot::Start()
{
    // A local copy for the callback, which therefore never touches this component and works even
    // if it is gone by then.
    int wait = waitMilliseconds;
    engine::Log::Info("boot", "waiting {} ms before the main menu", wait);
    engine::World::DelayedCall(
        static_cast<float>(wait) / 1000.0f,
        [wait]
        {
            engine::Log::Info("boot", "boot wait of {} ms is over at frame {}; loading the main menu", wait,
                              engine::Time::FrameCount());
            LevelManager::LoadScene(SceneType::Menu);
        });
}

} // namespace game
