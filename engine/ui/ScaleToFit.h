#pragma once
// ScaleToFit: keeps a rectangle at the size it was laid out for and scales it down, uniformly, while
// its parent is smaller, so a page made for a tall screen stays whole (nothing overlaps, nothing
// leaves the screen) when the screen is shorter or the interface is drawn larger. The rectangle is
// centred in its parent less `padding` (room kept for bars drawn over the parent); it never grows
// past `maxScale`.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine
{

class ScaleToFit : public Behaviour
{
public:
    // Authored, canvas units: the size the content is laid out for.
    Vector2 designSize{1080.0f, 1920.0f};
    // Authored: the largest scale (1 keeps the authored size as the most).
    float maxScale = 1.0f;
    // Authored, canvas units of the parent: the edges of the parent the content keeps clear of.
    RectPadding padding;

    // The scale that fits `designSize` into a parent of `parentSize` (1 when either is not above 0).
    static float FitScale(Vector2 parentSize, Vector2 designSize, float maxScale);
    // Sizes, centres and scales the rectangle for its parent's current size.
    void Fit();

protected:
    void OnEnable() override;
    void LateUpdate() override;
};

} // namespace engine
