#pragma once
// TutorialController: one tutorial step. It points the shared press indicator at one control, waits
// for the player's tap on the indicator, does the control's action on the player's behalf and saves
// its completion (the integer 1 under saveKey, which several steps may share), so it never runs again.
//
// When the step's object wakes: a complete step stays inert for the scene; any other runs Init, where
// each step decides when to start. Started, the step owns the indicator and moves it onto its target
// every frame (a UI target's pivot, or a world target projected through the main camera); a target
// that is hidden or off screen hides the indicator until it shows again. Completing plays the click,
// lets go of the indicator, saves the key and then sends onComplete, so the next step of a chain
// starts only once this one is on record.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

#include <cstdint>
#include <string>

namespace engine
{
class Camera;
class GameObject;
} // namespace engine

namespace game
{

class PressIndicator;

class TutorialController : public engine::Behaviour
{
public:
    engine::Event<> onComplete;

    // Authored.
    std::string saveKey;
    engine::ObjectRef<PressIndicator> pressIndicator;
    // What the indicator points at; authored, or set by the step before it starts.
    engine::ObjectRef<engine::GameObject> buttonTarget;
    // The target is an interface element (false: an object of the 3D world).
    bool TargetIsUI = true;

    bool IsComplete() const;
    // Started and not yet complete.
    bool IsActive() const { return active; }
    // The step completed inside its own Init, as its scene was being made.
    bool CompletedAtCreation() const { return completedAtCreation; }

    virtual void Init() = 0;
    // The tap on the indicator: do the control's action and complete.
    virtual void HandleButtonPress() = 0;
    // Owns and shows the indicator and follows the target from now on.
    virtual void OnTutorialStart();
    void OnTutorialComplete();

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Moves the indicator onto the target (or hides it while the target cannot be seen).
    void UpdateButtonPosition();

private:
    void HandleTrigger();

    bool active = false;
    bool initialising = false;
    bool completedAtCreation = false;
    std::uint64_t startTap = 0;
    engine::ObjectRef<engine::Camera> mainCamera;
    engine::Subscription trigger;
};

} // namespace game
