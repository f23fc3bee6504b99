#pragma once
// LevelClearedEvent: the last spawned zombie is gone after the gates were reached.

namespace game
{

struct LevelClearedEvent
{
};

} // namespace game
