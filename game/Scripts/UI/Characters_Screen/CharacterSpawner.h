#pragma once
// CharacterSpawner: the characters screen's row of preview units, one per roster entry in roster
// order, `step` world units apart along the spawner's local x and turned to face the screen's camera
// (which looks along +z from in front of the row).

#include "engine/core/Component.h"

namespace game
{

class CharacterSpawner : public engine::Behaviour
{
public:
    // Authored: world units between two neighbours of the row.
    float step = 3.0f;

protected:
    void Awake() override;
};

} // namespace game
