#pragma once
// ClickUIButtonAnimation: a press-and-release button feel. A press squashes (or swells) the target to
// pressedScale and clicks; the release that follows a press on this widget, wherever the finger is
// by then, springs it back to normalScale and runs onButtonClick. The action therefore fires on
// release: a finger that slides off and lifts still presses the button.
//
// Never put it on an object whose presses start drags (a buy button inside a scroll view, the
// drawer's unit buttons): the drag's release would run the action too.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace engine
{
class GameObject;
}

namespace game
{

class ClickUIButtonAnimation : public engine::Behaviour,
                               public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler
{
public:
    // Seconds of each scale animation.
    static constexpr float AnimationTime = 0.1f;

    // Authored.
    engine::Vector3 pressedScale{1.3f, 1.3f, 1.3f};
    engine::Vector3 normalScale{1.0f, 1.0f, 1.0f};
    // The object that scales; this widget's own object when not set.
    engine::ObjectRef<engine::GameObject> animationTarget;
    // Runs on the release that ends a press.
    engine::Event<> onButtonClick;

    // The running scale animation, stopped by the next press or release.
    engine::TweenHandle scaleTween;

    void OnPointerDown(const engine::PointerEventData& event) override;
    void OnPointerUp(const engine::PointerEventData& event) override;

protected:
    void OnDestroy() override;

private:
    engine::Transform& Target() const;

    bool pressed = false;
};

} // namespace game
