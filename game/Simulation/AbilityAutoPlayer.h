#pragma once
// AbilityAutoPlayer: a player who fires the squad's abilities, so the simulator can measure battles
// with abilities in play. It gives each squad unit its ability controller (the one the HUD button
// would wrap) and presses the ready ones.
//
// Without a reaction stream it presses every ready ability the moment it is ready. Given one, it
// plays like a person: once an ability is ready it waits a reaction time drawn from
// [MinReaction, MaxReaction] seconds of game time, and at the end of that wait forgets it with the
// chance ForgetChance, which starts a new wait (the ability stays ready, the player notices it again
// later). Every draw comes from that stream, never from the game's shared one, so the battle's own
// draws do not move.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine
{
class Random;
}

namespace game
{

class Ability;
class Unit;

class AbilityAutoPlayer : public engine::Behaviour
{
public:
    static constexpr float MinReaction = 1.0f;
    static constexpr float MaxReaction = 4.0f;
    static constexpr float ForgetChance = 0.2f;

    // The stream a person's reactions are drawn from; none presses at once. Owned by the caller and
    // kept alive while this player lives.
    void SetReactionStream(engine::Random* stream) { reactions = stream; }

    // Abilities fired so far by this player.
    int UseCount() const;

protected:
    void Update() override;

private:
    struct Controller
    {
        engine::ObjectRef<Ability> ability;
        // Seconds left of the reaction wait; below 0 while no wait runs.
        float wait = -1.0f;
    };

    bool Serves(const Unit* unit) const;
    // Whether to press the ready ability now, counting down its reaction wait.
    bool Presses(Controller& controller);

    std::vector<Controller> controllers;
    engine::Random* reactions = nullptr;
};

} // namespace game
