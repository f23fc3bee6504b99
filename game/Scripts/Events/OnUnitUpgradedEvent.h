#pragma once
// OnUnitUpgradedEvent: kept for authored content; nothing publishes or listens to it.

namespace game
{

struct OnUnitUpgradedEvent
{
};

} // namespace game
