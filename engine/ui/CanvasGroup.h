#pragma once
// CanvasGroup: settings for a whole subtree of the interface at once, on its top object. Fading a
// screen in or out tweens one alpha instead of every image's colour; a screen that is fading out
// stops taking the pointer without touching its buttons.
//
// Groups nest: alphas multiply and a false flag anywhere above wins, unless a group sets
// ignoreParentGroups, which makes it the top of the chain for its own subtree. A group that is
// disabled (or on an inactive object) has no effect.

#include "engine/core/Component.h"

#include <algorithm>
#include <cmath>

namespace engine
{

class GameObject;

class CanvasGroup : public Behaviour
{
public:
    // Authored: whether buttons and other controls in the subtree respond (they still block the
    // pointer unless blocksRaycasts is false).
    bool interactable = true;
    // Authored: whether UI ray casts (Canvas::Raycast) see the subtree at all.
    bool blocksRaycasts = true;
    // Authored: the groups above this one do not count for its subtree.
    bool ignoreParentGroups = false;

    // Multiplies the alpha of every graphic in the subtree; kept in 0..1.
    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

    // What the groups on `object` and above it say for it (no groups: 1, true, true).
    static float AlphaOf(const GameObject& object);
    static bool IsInteractable(const GameObject& object);
    static bool BlocksRaycasts(const GameObject& object);

private:
    float alpha = 1.0f;
};

} // namespace engine
