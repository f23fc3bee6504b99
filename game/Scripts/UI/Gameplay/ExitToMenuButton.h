#pragma once
// ExitToMenuButton: a button that leaves for the menu. On an object with an engine::Button it acts on
// that button's clicks by itself. Reward coins still in the air are paid before the load (the load
// stops every tween).

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

namespace game
{

class ExitToMenuButton : public engine::Behaviour
{
public:
    void ExitToMenu();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription click;
};

} // namespace game
