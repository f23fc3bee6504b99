/*
 * Drives the fade from static calls that reach the overlay through per-world shared state, which
 * Awake fills from the component's authored fields. FadeIn and FadeOut flip the animator flag and
 * schedule their callbacks, while Update separately moves overlayAlpha toward whatever the flag
 * says. The callbacks depend on the delays alone, not on the opacity reached.
 */
#include "Scripts/Helpers/FadeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game
{

namespace
{
struct FadeShared
{
    engine::ObjectRef<engine::Animator> animator;
    float waitTime = 0.25f;
    int isLoading = engine::Animator::StringToHash("Is Loading");
};

FadeShared& Shared()
{
    return engine::WorldState<FadeShared>::Get();
}

void SetLoading(bool loading)
{
    // With no animator the flag change is skipped, yet the fades still wait and run their
    // callbacks, so a scene load waiting on one is not held up.
    if (engine::Animator* animator = Shared().animator.Get())
    {
        animator->SetBool(Shared().isLoading, loading);
    }
}
} // namespace

void FadeManager::Awake()
{
    Shared().animator = fadeAnimator;
    Shared().waitTime = transitionTime;
}

void FadeManager::Start()
{
    GetGameObject().DontDestroyOnLoad();
}

void FadeManager::Update()
{
    bool covering = fadeAnimator && fadeAnimator->GetBool(Shared().isLoading);
    // Unscaled time keeps the overlay moving when game time is slowed or stopped. With
    // transitionTime 0.25 and a frame of 0.05 s the step is 0.2, so covering takes about five
    // frames; a transitionTime of 0 gives step 1, a jump within one frame.
    float step = transitionTime > 0.0f ? engine::Time::UnscaledDeltaTime() / transitionTime : 1.0f;
    overlayAlpha = std::clamp(overlayAlpha + (covering ? step : -step), 0.0f, 1.0f);
}

bool FadeManager::IsCovering()
{
    engine::Animator* animator = Shared().animator.Get();
    return animator && animator->GetBool(Shared().isLoading);
}

void FadeManager::FadeIn(std::function<void()> onComplete)
{
    SetLoading(true);
    engine::World::DelayedCall(Shared().waitTime,
                               [onComplete = std::move(onComplete)]
                               {
                                   if (onComplete)
                                   {
                                       onComplete();
                                   }
                               });
}

void FadeManager::FadeOut(std::function<void()> onComplete)
{
    // The outer lambda is mutable because it moves onComplete into the inner one; in a const
    // lambda that move would become a copy. With the default waitTime the callback comes about
    // 0.45 s after the call: 0.2 before the flag drops and 0.25 after.
    engine::World::DelayedCall(0.2f,
                               [onComplete = std::move(onComplete)]() mutable
                               {
                                   SetLoading(false);
                                   engine::World::DelayedCall(Shared().waitTime,
                                                              [onComplete = std::move(onComplete)]
                                                              {
                                                                  if (onComplete)
                                                                  {
                                                                      onComplete();
                                                                  }
                                                              });
                               });
}

} // namespace game
