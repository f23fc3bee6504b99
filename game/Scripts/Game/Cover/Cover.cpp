/*
 * Turns contacts with colliders tagged Playable_Area into events that carry this cover. Both
 * handlers test the same tag, so contacts with other volumes neither list the cover nor drop it
 * from CoverManager's list.
 */
#include "Scripts/Game/Cover/Cover.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Generated/TagIds.h"
#include "Scripts/Events/AddCoverEvent.h"
#include "Scripts/Events/RemoveCoverEvent.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game
{

void Cover::OnTriggerEnter(engine::Collider& other)
{
    if (other.GetGameObject().CompareTag(TagIds::Playable_Area))
    {
        PubSubManager::Publish(AddCoverEvent{this});
    }
}

void Cover::OnTriggerExit(engine::Collider& other)
{
    if (other.GetGameObject().CompareTag(TagIds::Playable_Area))
    {
        PubSubManager::Publish(RemoveCoverEvent{this});
    }
}

} // namespace game
