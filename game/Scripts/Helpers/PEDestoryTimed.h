#pragma once
// PEDestoryTimed: carried by some effect templates; it has no behaviour (DestroyAfterTime and
// DisableAfterTime do the timed removal).

#include "engine/core/Component.h"

namespace game
{

class PEDestoryTimed : public engine::Behaviour
{
};

} // namespace game
