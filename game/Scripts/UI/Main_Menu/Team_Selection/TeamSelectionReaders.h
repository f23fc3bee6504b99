#pragma once
// The readers of this menu page's components for screens.

namespace game
{

class TeamSelectionReaders
{
public:
    static void Register();
};

} // namespace game
