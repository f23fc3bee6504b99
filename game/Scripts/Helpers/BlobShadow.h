#pragma once
// BlobShadow: keeps a shadow quad on the ground under its owner. Every frame it looks straight down
// from 1 unit above its position, at most 10 units, for ground on groundLayer; it moves onto the hit
// point (plus offset) and lies flat on the surface, facing up. Over a gap it stays where it was.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game
{

class BlobShadow : public engine::Behaviour
{
public:
    static constexpr float RayStartHeight = 1.0f;
    static constexpr float RayLength = 10.0f;

    // Authored.
    // Layer mask of what counts as ground.
    int groundLayer = 0;
    // Lifts the quad off the hit point so that it does not flicker into the ground.
    engine::Vector3 offset{0.0f, 0.05f, 0.0f};

protected:
    void Update() override;
};

} // namespace game
