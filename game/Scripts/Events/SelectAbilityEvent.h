#pragma once
// SelectAbilityEvent: kept for authored content; nothing publishes or listens to it.
// Passed by value; pointers in it are valid only during the delivery.

namespace game
{

class AbilitySettings;

struct SelectAbilityEvent
{
    ::game::AbilitySettings* AbilitySettings = nullptr;
    int AbilityIndex = 0;
};

} // namespace game
