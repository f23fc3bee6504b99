#pragma once
// LevelSpot: one level on a world map: a platform on the road in one of three looks (locked;
// unlocked, larger, with a glow ring; completed), the level's number over it with an outline in the
// look's colour, and a gift-box badge on a level that unlocks a character until it is completed.
// Its collider is what the level picker's ray hits.
//
// A level whose real state is ahead of what the player has seen (its shown state) plays the change:
// it keeps the look of the shown state, then after 0.2 s (a completion) or 2 s (an unlock) of real
// time bursts its effect and takes the new look. The shown state is saved only once the look has
// changed and no reward for the level is still being paid (HoldShownState), so a game killed in
// between shows the change again. The delays belong to the spot: a map hidden before they end
// plays the change again the next time it shows.

#include "Scripts/Game/Level_Generation/LevelState.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Mesh.h"

#include <string>

namespace engine
{
class GameObject;
class MeshRenderer;
class ParticleSystem;
} // namespace engine

namespace game
{

class LevelSettings;

class LevelSpot : public engine::Behaviour
{
public:
    enum class Look
    {
        None,
        Locked,
        Unlocked,
        Completed,
    };

    // Seconds of real time before a change is shown.
    static constexpr float CompletedDelay = 0.2f;
    static constexpr float UnlockedDelay = 2.0f;
    static constexpr float UnlockedScale = 1.3f;

    // Authored (by the spot's template).
    engine::ObjectRef<engine::MeshRenderer> platform;
    engine::SharedMesh locked;
    engine::SharedMesh unlocked;
    engine::SharedMesh completed;
    engine::ObjectRef<engine::MeshRenderer> reward;
    engine::SharedMesh lockedLevelReward;
    engine::SharedMesh unlockedLevelReward;
    engine::Color lockedLevelOutline;
    engine::Color unlockedLevelOutline;
    engine::Color completedLevelOutline;
    engine::ObjectRef<engine::GameObject> unlockedEffect;
    engine::ObjectRef<engine::ParticleSystem> levelUnlockedEffect;
    // The label's height as a share of the screen's height.
    float labelSize = 0.03f;

    // The label: the level's number, and the outline it is drawn with.
    std::string levelText;
    engine::Color levelTextOutline;

    void Init(LevelSettings* level);
    void UpdateState();
    void ShowReward();
    LevelSettings* levelSettings() const { return level; }

    Look CurrentLook() const { return look; }
    bool RewardShown() const;
    // A change waits to be shown (or to be saved as shown).
    bool IsChangePending() const;

    // The map's reward keeps the shown state from being saved until it has paid.
    void HoldShownState();
    void ReleaseShownState();

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::Routine ShowChange(LevelState state, float delay);
    void ApplyLook(LevelState state);
    void SaveShownStateWhenPaid();

    LevelSettings* level = nullptr;
    Look look = Look::None;
    engine::RoutineHandle change;
    // The look of the real state is on, waiting for the reward before the shown state is saved.
    bool awaitingSave = false;
    int holds = 0;
};

} // namespace game
