#pragma once
// EndOfLevelReachedEvent: a unit reached the gates: the level is won.

namespace game
{

struct EndOfLevelReachedEvent
{
};

} // namespace game
