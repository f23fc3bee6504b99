#pragma once
// TeamChangeEvent: a roster entry was selected or deselected.

namespace game
{

struct TeamChangeEvent
{
};

} // namespace game
