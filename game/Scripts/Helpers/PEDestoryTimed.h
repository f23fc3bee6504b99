#pragma once
// PEDestoryTimed: a marker component without behaviour (DestroyAfterTime and DisableAfterTime do
// the timed removal); no template of ours carries it.

#include "engine/core/Component.h"

namespace game
{

class PEDestoryTimed : public engine::Behaviour
{
};

} // namespace game
