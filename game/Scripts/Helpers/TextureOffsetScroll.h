#pragma once
// TextureOffsetScroll: a marker component without behaviour in the game; no template of ours carries it.

#include "engine/core/Component.h"

namespace game
{

class TextureOffsetScroll : public engine::Behaviour
{
};

} // namespace game
