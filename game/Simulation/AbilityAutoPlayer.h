#pragma once
// AbilityAutoPlayer: a player who fires every ability the moment it is ready, so the simulator can
// measure battles with abilities in play. It gives each squad unit its ability controller (the one
// the HUD button would wrap) and presses every ready one each frame.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace game
{

class Ability;
class Unit;

class AbilityAutoPlayer : public engine::Behaviour
{
public:
    // Abilities fired so far by this player.
    int UseCount() const;

protected:
    void Update() override;

private:
    bool Serves(const Unit* unit) const;

    std::vector<engine::ObjectRef<Ability>> abilities;
};

} // namespace game
