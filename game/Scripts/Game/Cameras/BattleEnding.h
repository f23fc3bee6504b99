#pragma once
// BattleEnding: makes the end of a battle a moment to see. On a win the soldiers running through the
// gates stop on a line a little past them, turn to the camera and cheer, confetti in the team's
// colours falls over the screen (as long as the scene lasts), and the camera settles on the squad. On a loss
// the camera settles on the last soldier as he falls and stays there.
//
// It acts only after the battle is decided (the game state is LevelComplete or LevelFailed by then),
// so nothing a battle measures changes; the end-of-level screens open over it as always. In a
// running battle it only remembers which soldier is the last one standing.

#include "Scripts/Game/Visuals/SoldierRig.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

#include <array>
#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{

class CameraDynamicView;
class Unit;

class BattleEnding : public engine::Behaviour
{
public:
    enum class Outcome
    {
        Running,
        Won,
        Lost,
    };

    // --- Authored --------------------------------------------------------------------------------------
    // The battle's view, settled at the end.
    engine::ObjectRef<CameraDynamicView> view;
    // World units past the first soldier to reach the gates where the squad stops: far enough that
    // the settled camera sees it beyond the arch, not through it.
    float stopBeyondGates = 4.5f;
    // The settled camera's distance from the squad (won) and from the fallen soldier (lost).
    float wonDistance = 11.0f;
    float lostDistance = 11.0f;
    // Where on the screen (0 the bottom edge, 1 the top) the settled camera shows them: below the
    // end-of-level panel that opens over the middle.
    float wonScreenHeight = 0.15f;
    float lostScreenHeight = 0.15f;
    // The confetti's colours, one particle system each: the squad's blue with a paler blue, white and
    // gold.
    std::vector<engine::Color> confettiColors{SoldierRig::TeamColor,
                                              {0.55f, 0.82f, 1.0f, 1.0f},
                                              {0.96f, 0.96f, 0.96f, 1.0f},
                                              {1.0f, 0.78f, 0.24f, 1.0f}};

    Outcome Result() const { return outcome; }
    // The soldier the lost battle's camera settles on; none before a loss.
    Unit* Fallen() const;
    // The confetti's holder; none before a win.
    engine::GameObject* Confetti() const;
    // Where the won squad stops (world z).
    float StopLine() const { return stopLine; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    static constexpr int MaxSquad = 8;

    void HandleEndOfLevelReached();
    void HandleAllUnitsDead();
    void StartConfetti();

    Outcome outcome = Outcome::Running;
    float stopLine = 0.0f;
    engine::ObjectRef<Unit> lastStanding;
    engine::ObjectRef<Unit> fallen;
    std::array<engine::ObjectRef<Unit>, MaxSquad> squad;
    int squadCount = 0;
    engine::ObjectRef<engine::GameObject> confetti;
    engine::Subscription endOfLevelReached;
    engine::Subscription allUnitsDead;
};

} // namespace game
