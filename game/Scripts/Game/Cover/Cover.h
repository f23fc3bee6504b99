#pragma once
// Cover: a cover spot on a road tile, on an object with a trigger volume. It counts as available
// while its volume overlaps the "Playable Area" (the volume the battle rig carries): entering, it
// reports itself to CoverManager through AddCoverEvent; leaving, through RemoveCoverEvent. A cover
// destroyed with its tile while inside the area still reports leaving (the physics tells it at the
// destruction), so the list never keeps a cover of a tile that is gone.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game
{

class Cover : public engine::Behaviour
{
public:
    // Raised by CoverManager when the cover leaves the playable area, while it is still in
    // CoverList; the unit holding the cover listens and looks for another one.
    engine::Event<> onCoverInvalid;

    // True once the cover has been handed to a unit. Covers are never handed back: it stays
    // occupied, also when its unit dies or moves on, until the cover leaves the area.
    bool IsOccupied() const { return occupied; }
    void SetOccupied(bool value) { occupied = value; }

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool occupied = false;
};

} // namespace game
