#pragma once
// PostProcessVolume: one post-processing look (colour grading, bloom) and how much of it is applied.
// The renderer blends the looks of all enabled volumes by their weights; headless runs keep the
// weights only.

#include "engine/core/Component.h"

namespace engine
{

class PostProcessVolume : public Behaviour
{
public:
    // 0 (no effect) to 1 (the full look).
    float weight = 1.0f;
};

} // namespace engine
