#pragma once
// ScrollRect: a scroll view. Its `content` moves inside `viewport` (which clips what lies outside it)
// when the pointer drags it, keeps moving with the release velocity slowed by `decelerationRate`, and
// springs back inside its bounds. Drags that start on a child (a button in a row) scroll too.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine
{

class RectTransform;

class ScrollRect : public Behaviour
{
public:
    ObjectRef<RectTransform> content;
    // The clipping window; the scroll view's own rectangle when unset.
    ObjectRef<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Authored: keep moving after a release; the speed left after each second is this fraction of it.
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Canvas units per second, as the content moves now.
    Vector2 velocity;

    // Stops the content where it is.
    void StopMovement() { velocity = {}; }
};

} // namespace engine
