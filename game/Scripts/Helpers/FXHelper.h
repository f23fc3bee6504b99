#pragma once
// FXHelper: the persistent parent of spawned effects, rockets, bombs and ability visuals, so that they
// are not cut off by a scene load; each removes itself through its own timed component.

#include "engine/core/Transform.h"

#include <string_view>

namespace game
{

class FXHelper
{
public:
    static constexpr std::string_view FXHolderName = "FX Holder";

    // Launch initializer: creates the object "FX Holder" that survives scene loads.
    static void Init();

    // The holder's transform; none before Init.
    static engine::Transform* FXHolder();
};

} // namespace game
