#pragma once
// AddCoverEvent: a cover reports that the playable area reached it.
// Passed by value; pointers in it are valid only during the delivery.

namespace game
{

class Cover;

struct AddCoverEvent
{
    Cover* cover = nullptr;
};

} // namespace game
