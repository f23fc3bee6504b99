/*
 * Gives a rectangle its authored size and shrinks it through localScale, so its children keep
 * their layout. Fit runs on enabling and in every LateUpdate, overwriting anchors, pivot,
 * position, size and scale, so other code cannot lastingly change those.
 */
#include "engine/ui/ScaleToFit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

float ScaleToFit::FitScale(Vector2 parentSize, Vector2 design, float most)
{
    const bool usable = parentSize.x > 0.0f && parentSize.y > 0.0f && design.x > 0.0f && design.y > 0.0f &&
                        std::isfinite(parentSize.x) && std::isfinite(parentSize.y);
    if (!usable)
    {
        return 1.0f;
    }
    const float limit = std::isfinite(most) && most > 0.0f ? most : 1.0f;
    // The tighter axis decides: a 1080 x 1600 room for a 1080 x 1920 design gives min(1, 0.83, 1),
    // so 0.83.
    return std::min({parentSize.x / design.x, parentSize.y / design.y, limit});
}

void ScaleToFit::Fit()
{
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    Transform* parent = GetTransform().Parent();
    const RectTransform* parentRect =
        parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
    if (!rect || !parentRect)
    {
        return;
    }
    const Rect parentBox = parentRect->LocalRect();
    const Vector2 room{parentBox.width - padding.left - padding.right,
                       parentBox.height - padding.top - padding.bottom};
    rect->anchorMin = {0.5f, 0.5f};
    rect->anchorMax = {0.5f, 0.5f};
    rect->pivot = {0.5f, 0.5f};
    // Moves the centre to the middle of the free room: padding of 100 at the bottom alone lifts it
    // by 50.
    rect->anchoredPosition = {(padding.left - padding.right) * 0.5f, (padding.bottom - padding.top) * 0.5f};
    rect->sizeDelta = designSize;
    const float scale = FitScale(room, designSize, maxScale);
    GetTransform().localScale = {scale, scale, 1.0f};
}

void ScaleToFit::OnEnable()
{
    Fit();
}

void ScaleToFit::LateUpdate()
{
    Fit();
}

} // namespace engine
