/*
 * Stores the waits' host in the world's bus state, where both coroutine calls look it up.
 */
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"

#include "Corvel/CorvelCore.h"

namespace game
{

void PubSubManager::Initialize()
{
    State().coroutinesManager = CorvelCore::InitializeManagerBehaviour<PubSubManagerBehaviour>();
}

} // namespace game
