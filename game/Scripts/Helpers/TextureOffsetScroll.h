#pragma once
// TextureOffsetScroll: carried by some templates; it has no behaviour in the game.

#include "engine/core/Component.h"

namespace game
{

class TextureOffsetScroll : public engine::Behaviour
{
};

} // namespace game
