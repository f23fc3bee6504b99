#pragma once
// SFXOnAwake: plays its sound every time its object is activated (pooled effects included).

#include "Scripts/Game/SFX/SFX.h"
#include "engine/core/Component.h"

namespace game
{

class SFXOnAwake : public engine::Behaviour
{
public:
    // Authored.
    SFX sfx;

protected:
    void OnEnable() override { sfx.Play(); }
};

} // namespace game
