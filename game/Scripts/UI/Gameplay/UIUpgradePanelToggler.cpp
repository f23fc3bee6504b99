#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"

#include "engine/core/World.h"

namespace game
{

namespace
{
struct TogglerState
{
    engine::Event<bool> onToggle;
};
} // namespace

engine::Event<bool>& UIUpgradePanelToggler::onToggle()
{
    return engine::WorldState<TogglerState>::Get().onToggle;
}

} // namespace game
