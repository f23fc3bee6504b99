#include "Scripts/Game/Cameras/ShakeManager.h"

#include "Scripts/Helpers/PlayerPreferences.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace game
{

namespace
{
struct ShakeState
{
    float shakeMultiplier = ShakeManager::DefaultShakeMultiplier;
    float lastPower = 0.0f;
    bool isInitialized = false;
    bool reportedMissingCamera = false;
    engine::ObjectRef<engine::GameObject> mainCamera;
    engine::TweenHandle shakeAnimation;
};

ShakeState& State()
{
    return engine::WorldState<ShakeState>::Get();
}
} // namespace

void ShakeManager::Initialize()
{
    ShakeState& state = State();
    engine::Camera* camera = engine::Camera::Main();
    state.mainCamera = camera ? &camera->GetGameObject() : nullptr;
    state.reportedMissingCamera = false;
    state.isInitialized = true;
}

namespace
{
// The rig initialises the manager when it is created, which can be before the camera of its scene
// is enabled; the camera is then looked up when the first shake comes.
engine::GameObject* ShakenCamera(ShakeState& state)
{
    if (!state.mainCamera)
    {
        engine::Camera* camera = engine::Camera::Main();
        state.mainCamera = camera ? &camera->GetGameObject() : nullptr;
    }
    if (!state.mainCamera && !state.reportedMissingCamera)
    {
        engine::Log::Error("camera", "no main camera to shake; shakes do nothing until there is one");
        state.reportedMissingCamera = true;
    }
    return state.mainCamera.Get();
}
} // namespace

void ShakeManager::Shake(float power, float time)
{
    ShakeState& state = State();
    if (!state.isInitialized)
    {
        return;
    }
    engine::GameObject* camera = ShakenCamera(state);
    if (!camera)
    {
        return;
    }
    // The player's comfort setting: half strength, or no shake at all.
    const float strength = PlayerPreferences::ShakeStrength();
    if (strength <= 0.0f)
    {
        return;
    }
    float scaled = state.shakeMultiplier * power * strength;
    // Only a running shake can outweigh a request: one that was killed with its scene (or by the
    // kill-all before a load) never completed, and its power must not hold back the next battle's.
    if (state.shakeAnimation.IsActive() && state.lastPower > scaled)
    {
        return;
    }
    state.shakeAnimation.Kill();
    camera->transform.localPosition = engine::Vector3::Zero();
    state.shakeAnimation = engine::Tween::ShakePosition(camera->transform, time, {scaled, scaled, scaled},
                                                        Vibrato, Randomness, true);
    // No completion call to clear the power: every reader asks whether the shake still runs first,
    // and a finished shake no longer does (a closure per shot would cost an allocation).
    state.lastPower = scaled;
}

float ShakeManager::ShakeMultiplier()
{
    return State().shakeMultiplier;
}

void ShakeManager::SetShakeMultiplier(float value)
{
    State().shakeMultiplier = value;
}

float ShakeManager::LastPower()
{
    ShakeState& state = State();
    return state.shakeAnimation.IsActive() ? state.lastPower : 0.0f;
}

bool ShakeManager::IsInitialized()
{
    return State().isInitialized;
}

} // namespace game
