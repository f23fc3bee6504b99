#pragma once

namespace game
{

// When a key subscription fires: the frame the key goes down, every frame it is held, the frame it
// comes up.
enum class KeyEventType
{
    KeyDown = 0,
    KeyHold = 1,
    KeyUp = 2,
};

} // namespace game
