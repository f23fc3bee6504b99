#pragma once
// KillBurst: on a zombie's pooled death effect, the blood splash and the coins of the kill reward,
// made from the effect templates "Effects/Blood Splash" and "Effects/Coin Burst" the first time a
// window shows one; they play again every time the pool hands the effect out.

#include "Scripts/Game/Visuals/SceneVisual.h"

namespace game
{

class KillBurst : public SceneVisual
{
protected:
    void BuildVisual() override;
};

} // namespace game
