#include "Scripts/UI/Widgets/ClickUIButtonAnimation.h"

#include "Scripts/Game/SFX/SoundManager.h"
#include "engine/core/GameObject.h"

namespace game
{

engine::Transform& ClickUIButtonAnimation::Target() const
{
    engine::GameObject* target = animationTarget.Get();
    return target ? target->transform : GetTransform();
}

void ClickUIButtonAnimation::OnPointerDown(const engine::PointerEventData& /*event*/)
{
    pressed = true;
    scaleTween.Kill();
    scaleTween = engine::Tween::Scale(Target(), pressedScale, AnimationTime);
    SoundManager::ButtonClick();
}

void ClickUIButtonAnimation::OnPointerUp(const engine::PointerEventData& /*event*/)
{
    // A release with no press of ours before it (the press went elsewhere) is not a click.
    if (!pressed)
    {
        return;
    }
    pressed = false;
    scaleTween.Kill();
    scaleTween = engine::Tween::Scale(Target(), normalScale, AnimationTime);
    onButtonClick.Invoke();
}

void ClickUIButtonAnimation::OnDestroy()
{
    scaleTween.Kill();
}

} // namespace game
