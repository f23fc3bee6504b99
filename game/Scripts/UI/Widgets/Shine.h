#pragma once
// Shine: marks a glint on a button or panel and names its two highlight objects, which the screen's
// own animation moves; the component itself does nothing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class GameObject;
}

namespace game
{

class Shine : public engine::Behaviour
{
public:
    // Authored.
    engine::ObjectRef<engine::GameObject> blick1;
    engine::ObjectRef<engine::GameObject> blick2;
};

} // namespace game
