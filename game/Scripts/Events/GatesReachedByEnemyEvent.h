#pragma once
// GatesReachedByEnemyEvent: the first zombie reached the gates: spawning stops, the level waits for its last
// zombie.

namespace game
{

struct GatesReachedByEnemyEvent
{
};

} // namespace game
