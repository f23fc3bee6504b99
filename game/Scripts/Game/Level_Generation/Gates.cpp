/*
 * Sorts what enters the trigger volume by tag and publishes one event for a zombie and another for
 * a squad member. The triggered flag limits the first; disabling the volume limits the second.
 */
#include "Scripts/Game/Level_Generation/Gates.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Generated/TagIds.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Events/GatesReachedByEnemyEvent.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game
{

void Gates::OnTriggerEnter(engine::Collider& other)
{
    const engine::GameObject& entering = other.GetGameObject();
    if (entering.CompareTag(TagIds::Enemy) && !triggered)
    {
        PubSubManager::Publish(GatesReachedByEnemyEvent{});
        triggered = true;
    }
    if (entering.CompareTag(TagIds::Player))
    {
        PubSubManager::Publish(EndOfLevelReachedEvent{});
        if (engine::Collider* volume = collider.Get())
        {
            // This also ends the watch for zombies, so one that arrives after the squad publishes
            // nothing.
            volume->SetEnabled(false);
        }
    }
}

} // namespace game
