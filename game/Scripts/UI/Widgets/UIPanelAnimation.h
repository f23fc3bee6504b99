#pragma once
// UIPanelAnimation: a panel's children pop in one after another every time the panel is enabled:
// each from scale 0 up past its size to 1.3, then back to 1, 0.1 s after the one before it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{

class UIPanelAnimation : public engine::Behaviour
{
public:
    // Seconds between two children's starts, of the swell and of the settle.
    static constexpr float Stagger = 0.1f;
    static constexpr float SwellTime = 0.1f;
    static constexpr float SettleTime = 0.2f;
    static constexpr float SwellScale = 1.3f;

    // Authored: the objects that pop in, in order.
    std::vector<engine::ObjectRef<engine::GameObject>> animateTransforms;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopPopIns();

    std::vector<engine::Sequence> popIns;
};

} // namespace game
