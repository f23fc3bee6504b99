/*
 * Passes three fixed display settings to the platform layer; it keeps no state of its own.
 */
#include "Corvel/Systems/GraphicsSystem/GraphicsManager.h"

#include "engine/platform/Platform.h"

namespace game
{

void GraphicsManager::Initialize()
{
    engine::Platform::SetSleepTimeout(-1);
    engine::Platform::SetTargetFrameRate(60);
    engine::Platform::SetVSyncCount(0);
}

} // namespace game
