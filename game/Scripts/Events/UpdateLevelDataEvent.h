#pragma once
// UpdateLevelDataEvent: kept for authored content; nothing publishes or listens to it.

namespace game
{

struct UpdateLevelDataEvent
{
};

} // namespace game
