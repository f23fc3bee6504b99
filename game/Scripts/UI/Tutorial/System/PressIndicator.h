#pragma once
// PressIndicator: the tutorials' overlay. While a step waits for its tap the screen dims (and the dim
// takes every press), and a pointing hand with a soft pulse stands on the step's target; a tap on the
// hand ("Press Indicator", its Button) raises onTrigger. The steps of a scene share one overlay.
//
// Ownership: the step that showed the overlay last owns it. Only the owner moves the hand and hides
// the overlay, so a step that completes after another one has shown the overlay (entering a location
// starts the map-spot step inside the open-map step's tap) leaves the new step's hand on screen.
// Every tap is counted; a tap is claimed by one step only, and never by a step that started while
// that tap was being delivered.
//
// A target off screen or hidden hides the dim and the hand (SetTargetVisible) until it shows again,
// so a step never blocks a screen whose control it cannot point at.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

#include <cstdint>

namespace engine
{
class GameObject;
}

namespace game
{

class PressIndicator : public engine::Behaviour
{
public:
    // The hand's pulse: scale 1 + PulseAmount at its peak, PulsePeriod seconds of real time a cycle.
    static constexpr float PulseAmount = 0.08f;
    static constexpr float PulsePeriod = 0.9f;

    engine::Event<> onTrigger;

    // Authored: the hand (the tappable button placed on the target) and the full-screen dim.
    engine::ObjectRef<engine::GameObject> button;
    engine::ObjectRef<engine::GameObject> dimmer;

    // Raises onTrigger for one tap (a tap while one is being delivered is dropped).
    void Trigger();
    // Shows or hides the overlay, for whoever owns it.
    void Toggle(bool isOn);
    // Shows the overlay for `owner`, who owns it from now on.
    void Show(const void* owner);
    // Hides it, only when `owner` still owns it (nothing when another step has shown it since).
    void Hide(const void* owner);
    const void* Owner() const { return owner; }
    bool IsOn() const { return isOn; }
    // Whether the dim and the hand are on screen (on, and the target can be seen).
    bool IsShown() const { return isOn && targetVisible; }

    // Puts the hand's pivot at `pixels` (screen, origin bottom-left).
    void SetPoint(engine::Vector2 pixels);
    void SetTargetVisible(bool visible);

    // Taps so far; a step notes the count when it starts.
    std::uint64_t Taps() const { return taps; }
    // The tap being delivered goes to the first step that claims it: true once per tap, and never for
    // a step that started at tap `startedAt` or later.
    bool ClaimTap(std::uint64_t startedAt);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Apply();

    const void* owner = nullptr;
    bool isOn = false;
    bool targetVisible = true;
    bool delivering = false;
    std::uint64_t taps = 0;
    std::uint64_t claimed = 0;
    double pulseStart = 0.0;
    engine::Subscription click;
};

} // namespace game
