#pragma once
// RectMask2D: clips its object's subtree to the object's rectangle, for scroll views. What lies
// outside is neither drawn nor hit by UI ray casts (a press outside the viewport never reaches a row
// scrolled out of it). Masks nest: the subtree of an inner mask shows only where both rectangles
// overlap. Clipping is per pixel and costs no extra draw calls. A disabled mask clips nothing.

#include "engine/core/Component.h"

namespace engine
{

class RectMask2D : public Behaviour
{
};

} // namespace engine
