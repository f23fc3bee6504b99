#pragma once
// The readers of the menu's own components (page strip, bottom bar, settings page) for screens.

namespace game
{

class MenuReaders
{
public:
    static void Register();
};

} // namespace game
