#pragma once
// CoverManager: the cover registry of a battle. It keeps the covers currently inside the playable
// area in order of arrival, hands free ones out at random, and tells the squad when the list
// changes or when a unit's cover stops counting.
//
// Covers are kept as handles: a cover that went with its scene without reporting (a scene unload
// tells nobody) reads as none and is never handed out; the registry reset of the next battle drops it.

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine
{
class Transform;
}

namespace game
{

class Cover;
struct AddCoverEvent;
struct RemoveCoverEvent;

class CoverManager
{
public:
    // Launch initializer: listens to AddCoverEvent and RemoveCoverEvent for the life of the world.
    static void Initialize();

    // The covers inside the playable area, in order of arrival.
    static const std::vector<engine::ObjectRef<Cover>>& CoverList();
    // Raised after every addition, removal and hand-out.
    static engine::Event<>& onCoverListChange();

    // A free cover of CoverList, chosen uniformly at random from the world's shared stream and
    // marked occupied; none (and nothing raised) when every cover is taken. onCoverListChange is
    // raised before the cover is returned, so its listeners (which may ask for a cover themselves)
    // run before the caller has the answer. Valid for the current frame; keep it as an ObjectRef.
    static Cover* GetCover();

    // The battle rig that carries the playable area; units without a cover form up on it. Set by the
    // rig when it is created; none before that or once it is gone.
    static engine::Transform* gameMovement();
    static void SetGameMovement(engine::Transform* rig);

    // AddCoverEvent: appends the cover, then raises onCoverListChange.
    static void HandleAddCover(const AddCoverEvent& addCoverEvent);
    // RemoveCoverEvent: raises the cover's onCoverInvalid while it is still listed (its unit looks for
    // another cover and cannot be handed this one, which is occupied), removes it, then raises
    // onCoverListChange.
    static void HandleRemoveCover(const RemoveCoverEvent& removeCoverEvent);

    // The registry reset of a new battle: CoverList starts empty. Listeners stay (they remove
    // themselves), and so does the rig.
    static void ClearCovers();
};

} // namespace game
