#pragma once
// TeamSelectionReaders: the screen readers of the team screen's components, and the page-opening
// actions the menu screen binds to the team screen's menu button ("TeamSelectionManager.UpdateIndex",
// "TeamSelectionManager.OnOpen", "UIUnitsStats.LayoutUpdate").

namespace game
{

class TeamSelectionReaders
{
public:
    // Once per process, at start-up (from ScreenReaders::Register).
    static void Register();
};

} // namespace game
