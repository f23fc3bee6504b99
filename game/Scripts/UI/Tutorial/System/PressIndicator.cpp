/*
 * Turns presses of the hand into numbered taps and shows or hides the hand and dim as one. A press
 * runs Trigger, which raises onTrigger; listening steps then compete through ClaimTap while the
 * delivery lasts. Visibility combines the on switch with the target's visibility, and Apply brings
 * both objects in line with it.
 */
#include "Scripts/UI/Tutorial/System/PressIndicator.h"

#include "Scripts/UI/Widgets/UIScreenPoint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

#include <cmath>
#include <numbers>

namespace game
{

void PressIndicator::Awake()
{
    if (engine::GameObject* hand = button.Get())
    {
        if (engine::Button* tappable = hand->GetComponent<engine::Button>())
        {
            click = tappable->onClick.Add<&PressIndicator::Trigger>(this);
        }
    }
    Apply();
}

void PressIndicator::OnDestroy()
{
    click.Reset();
}

void PressIndicator::Trigger()
{
    // A listener may cause another press from inside onTrigger; dropping it keeps the count fixed
    // until this delivery ends.
    if (delivering)
    {
        return;
    }
    delivering = true;
    ++taps;
    onTrigger.Invoke();
    delivering = false;
}

bool PressIndicator::ClaimTap(std::uint64_t startedAt)
{
    // A step started at count 0 can claim tap 1, since 0 is below 1. A step started during tap 1
    // noted 1 and is refused until tap 2. Once claimed equals taps, later listeners of the same
    // tap are refused too.
    if (!delivering || claimed == taps || startedAt >= taps)
    {
        return false;
    }
    claimed = taps;
    return true;
}

void PressIndicator::Toggle(bool on)
{
    // The pulse restarts only when going from off to on, so a handover between steps does not make
    // the hand jump in size.
    if (on && !isOn)
    {
        pulseStart = engine::Time::RealtimeSinceStartup();
    }
    isOn = on;
    Apply();
}

void PressIndicator::Show(const void* newOwner)
{
    owner = newOwner;
    Toggle(true);
}

void PressIndicator::Hide(const void* oldOwner)
{
    if (owner != oldOwner)
    {
        return;
    }
    owner = nullptr;
    Toggle(false);
}

void PressIndicator::SetPoint(engine::Vector2 pixels)
{
    if (engine::GameObject* hand = button.Get())
    {
        UIScreenPoint::Set(*hand, pixels);
    }
}

void PressIndicator::SetTargetVisible(bool visible)
{
    if (targetVisible != visible)
    {
        targetVisible = visible;
        Apply();
    }
}

void PressIndicator::Apply()
{
    const bool shown = IsShown();
    for (engine::GameObject* part : {button.Get(), dimmer.Get()})
    {
        if (part && part->ActiveSelf() != shown)
        {
            part->SetActive(shown);
        }
    }
}

void PressIndicator::Update()
{
    engine::GameObject* hand = button.Get();
    if (!hand || !IsShown())
    {
        return;
    }
    const double phase = (engine::Time::RealtimeSinceStartup() - pulseStart) / PulsePeriod;
    // The cosine makes the wave run from 0 to 1 and back: at 0 s the scale is 1, at 0.45 s it
    // peaks at 1.08, and at 0.9 s it is 1 again.
    const float wave = 0.5f - 0.5f * static_cast<float>(std::cos(phase * 2.0 * std::numbers::pi));
    const float scale = 1.0f + PulseAmount * wave;
    hand->transform.localScale = {scale, scale, 1.0f};
}

} // namespace game
