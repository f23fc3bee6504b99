#pragma once
// RemoveCoverEvent: a cover reports that the playable area left it.
// Passed by value; pointers in it are valid only during the delivery.

namespace game
{

class Cover;

struct RemoveCoverEvent
{
    Cover* cover = nullptr;
};

} // namespace game
