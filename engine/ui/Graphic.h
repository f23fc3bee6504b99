#pragma once
// Graphic: the base of interface objects that are seen and can take the pointer (images, labels,
// render-texture images). Its object needs a RectTransform; the rectangle is where it draws and is
// hit. Owned by its GameObject.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine
{

class Graphic : public Behaviour
{
public:
    // Authored: whether UI ray casts (Canvas::Raycast) see this object. Only active and enabled
    // graphics on active objects are seen.
    bool raycastTarget = true;
    // Authored: the tint of the whole graphic; its alpha multiplies every pixel.
    Color color = Color::White();
};

} // namespace engine
