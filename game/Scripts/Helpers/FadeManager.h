#pragma once
// FadeManager: the screen fade that covers scene loads. FadeIn raises the overlay's "Is Loading"
// flag (the overlay covers the screen), waits transitionTime seconds and calls back; FadeOut waits
// 200 ms, lowers the flag and calls back after transitionTime more. The overlay's own look and timing
// belong to its animation; the code only flips the flag and waits. The overlay persists for the run.

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

#include <functional>

namespace game
{

class FadeManager : public engine::Behaviour
{
public:
    // Authored.
    engine::Animator* fadeAnimator = nullptr;
    // Seconds the overlay takes to cover or uncover the screen.
    float transitionTime = 0.25f;

    // Both return at once; the callback (which may be empty) runs on the main thread later.
    static void FadeIn(std::function<void()> onComplete);
    static void FadeOut(std::function<void()> onComplete);

    // The overlay's opacity, 0 (clear) to 1 (covered), following the flag at the authored pace;
    // what the renderer draws.
    float OverlayAlpha() const { return overlayAlpha; }
    static bool IsCovering();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float overlayAlpha = 0.0f;
};

} // namespace game
