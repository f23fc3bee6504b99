#pragma once
// UIScreenPoint: where an interface object stands on the screen, in pixels (origin bottom-left, y up,
// as engine::Screen and Input's touches): the pivot of its RectTransform. Coins fly between such
// points, and effects spawn at them, whatever the canvas's scale factor or the holders' layouts.
//
// An object without a RectTransform stands at its world position's x and y (canvas-less code treats
// pixels as world units). Mirrored (negative) scales are not handled.

#include "engine/core/Math.h"

#include <string>

namespace engine
{
class GameObject;
}

namespace game
{

class UIScreenPoint
{
public:
    // The pivot of the object's rectangle, screen pixels.
    static engine::Vector2 Get(const engine::GameObject& object);
    // Moves the object's anchoredPosition so that its pivot lands on `pixels`. An axis on which the
    // parents are scaled to nothing cannot be placed and keeps its position.
    static void Set(engine::GameObject& object, engine::Vector2 pixels);
    // A copy of the template at `resourcePath` under `holder` (the scene's root when none), its pivot
    // on `pixels`; none for an empty path or a template that cannot be made.
    static engine::GameObject* Spawn(const std::string& resourcePath, engine::Vector2 pixels,
                                     engine::GameObject* holder);
};

} // namespace game
