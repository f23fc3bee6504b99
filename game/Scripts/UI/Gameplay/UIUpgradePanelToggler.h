#pragma once
// UIUpgradePanelToggler: the upgrade drawer at the bottom of the battle screen. Its open/closed
// notification is class-wide so that the battle camera and the tutorials can listen without a
// reference to the drawer.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game
{

class UIUpgradePanelToggler : public engine::Behaviour
{
public:
    // Raised with true when the drawer opens (at the start of its animation or once a drag lifts it)
    // and with false when it has closed.
    static engine::Event<bool>& onToggle();
};

} // namespace game
