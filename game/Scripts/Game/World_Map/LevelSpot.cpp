/*
 * Keeps a map spot's look in step with its level's progress. After Init has bound the level,
 * UpdateState compares the real state with the one the player last saw, and either applies a look
 * at once or starts the ShowChange routine. That routine ends in ApplyLook and a request to save,
 * which goes through only when awaitingSave is set and no hold is left. LateUpdate separately
 * draws the level number over the platform in the outline colour ApplyLook chose.
 */
#include "Scripts/Game/World_Map/LevelSpot.h"

#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextRenderer.h"

#include <algorithm>
#include <string>

namespace game
{

// Applies no look: it stays None until the first UpdateState. A null level leaves the text empty,
// which also stops LateUpdate from drawing.
void LevelSpot::Init(LevelSettings* levelToShow)
{
    level = levelToShow;
    levelText = level ? std::to_string(level->LevelId()) : std::string();
    ShowReward();
}

bool LevelSpot::RewardShown() const
{
    return level && !level->UnitsToUnlock().empty() && !level->IsCompleted();
}

void LevelSpot::ShowReward()
{
    if (engine::MeshRenderer* badge = reward.Get())
    {
        badge->GetGameObject().SetActive(RewardShown());
    }
}

bool LevelSpot::IsChangePending() const
{
    // The less-than test relies on the LevelState values being ordered by progress; reordering
    // them would break the detection of changes.
    return level && level->GetPlayerShownLevelState() < level->GetLevelState();
}

void LevelSpot::UpdateState()
{
    if (!level)
    {
        return;
    }
    // A repeated call starts over instead of running two changes side by side. The shown state is
    // still unsaved while a change waits, so the change counts as pending again and is replayed.
    StopRoutine(change);
    change = {};
    awaitingSave = false;
    const LevelState state = level->GetLevelState();
    const LevelState shown = level->GetPlayerShownLevelState();
    const bool pending = shown < state;
    // A saved state of Locked is not enough, since IsUnlocked may still say otherwise. Such a
    // level, with Locked also as its shown state, has nothing pending and gets the Unlocked look
    // in the last branch.
    if (state == LevelState::Locked && !level->IsUnlocked())
    {
        ApplyLook(LevelState::Locked);
    }
    else if (pending)
    {
        // A map made just now has shown nothing yet: it starts from what the player saw last.
        if (look == Look::None)
        {
            ApplyLook(shown);
        }
        change = StartRoutine(ShowChange(state, level->IsCompleted() ? CompletedDelay : UnlockedDelay));
    }
    else
    {
        ApplyLook(level->IsCompleted() ? LevelState::Completed : LevelState::Unlocked);
    }
    ShowReward();
}

engine::Routine LevelSpot::ShowChange(LevelState state, float delay)
{
    co_await engine::WaitForSecondsRealtime{delay};
    if (engine::ParticleSystem* burst = levelUnlockedEffect.Get())
    {
        burst->Play();
    }
    ApplyLook(state);
    // Must be set before the call below, which returns at once without it. If a hold is active,
    // the flag stays set and the last ReleaseShownState does the saving.
    awaitingSave = true;
    SaveShownStateWhenPaid();
}

void LevelSpot::HoldShownState()
{
    ++holds;
}

void LevelSpot::ReleaseShownState()
{
    // Stops at zero, so a surplus release cannot cancel out a later hold. After two holds, one
    // release leaves 1 and nothing is saved yet.
    holds = std::max(0, holds - 1);
    SaveShownStateWhenPaid();
}

void LevelSpot::SaveShownStateWhenPaid()
{
    if (!awaitingSave || holds > 0 || !level)
    {
        return;
    }
    awaitingSave = false;
    level->SetShownLevelState(level->GetLevelState());
}

void LevelSpot::ApplyLook(LevelState state)
{
    // A level unlocked from the start reads as unlocked whatever its saved state says.
    if (state == LevelState::Locked && level && level->isUnlockedFromStart)
    {
        state = LevelState::Unlocked;
    }
    float scale = 1.0f;
    engine::Color outline = lockedLevelOutline;
    engine::SharedMesh platformMesh = locked;
    switch (state)
    {
    case LevelState::Completed:
        // The badge mesh is left alone here, because RewardShown is false for a completed level
        // and ShowReward hides the badge.
        look = Look::Completed;
        platformMesh = completed;
        outline = completedLevelOutline;
        break;
    case LevelState::Unlocked:
        look = Look::Unlocked;
        platformMesh = unlocked;
        outline = unlockedLevelOutline;
        scale = UnlockedScale;
        if (engine::MeshRenderer* badge = reward.Get())
        {
            badge->mesh = unlockedLevelReward;
        }
        break;
    default:
        look = Look::Locked;
        if (engine::MeshRenderer* badge = reward.Get())
        {
            badge->mesh = lockedLevelReward;
        }
        break;
    }
    if (engine::MeshRenderer* renderer = platform.Get())
    {
        renderer->mesh = platformMesh;
    }
    levelTextOutline = outline;
    // Replaces the spot's whole local scale, so a scale authored on the template's root does not
    // survive.
    GetTransform().localScale = engine::Vector3::One() * scale;
    if (engine::GameObject* effect = unlockedEffect.Get())
    {
        effect->SetActive(look == Look::Unlocked);
    }
}

void LevelSpot::OnEnable()
{
    // Shown again after a hide that stopped a change half way: play it again.
    if (look != Look::None && IsChangePending() && !change.IsRunning())
    {
        UpdateState();
    }
}

void LevelSpot::LateUpdate()
{
    if (!engine::Application::IsPresenting() || levelText.empty())
    {
        return;
    }
    engine::Camera* camera = engine::Camera::Main();
    if (!camera)
    {
        return;
    }
    const engine::Vector3 top = GetTransform().Position() + engine::Vector3{0.0f, 0.9f, 0.0f};
    const engine::Vector3 screen = camera->WorldToScreenPoint(top);
    // A point at or behind the camera plane has no usable screen position.
    if (screen.z <= 0.0f)
    {
        return;
    }
    // With labelSize 0.03 and a screen 1080 high this gives 32.4, or about 42.1 for the enlarged
    // unlocked spot.
    const float size = labelSize * static_cast<float>(engine::Screen::Height()) *
                       (look == Look::Unlocked ? UnlockedScale : 1.0f);
    const engine::Vector2 anchor{screen.x, screen.y};
    // The outline: the number drawn around itself in the outline colour, then on top in white.
    const float width = std::max(1.5f, size * 0.08f);
    engine::TextStyle style{.size = size, .color = levelTextOutline, .align = engine::TextAlign::Center};
    for (const engine::Vector2 offset :
         {engine::Vector2{width, 0.0f}, engine::Vector2{-width, 0.0f}, engine::Vector2{0.0f, width},
          engine::Vector2{0.0f, -width}, engine::Vector2{width, width}, engine::Vector2{-width, -width},
          engine::Vector2{width, -width}, engine::Vector2{-width, width}})
    {
        engine::TextRenderer::Draw(levelText, anchor + offset, style);
    }
    style.color = engine::Color::White();
    engine::TextRenderer::Draw(levelText, anchor, style);
}

} // namespace game
