#pragma once
// SceneIds: the game's scenes by name, with their build indices (the order SceneManager::Register
// gets them in). Names follow the catalogue's naming rule: "Main Menu" -> Main_Menu.

#include <string_view>

namespace game
{

struct SceneIds
{
    static constexpr std::string_view Boot = "Boot";
    static constexpr int BootIndex = 0;

    static constexpr std::string_view Main_Menu = "Main Menu";
    static constexpr int Main_MenuIndex = 1;

    static constexpr std::string_view Gameplay = "Gameplay";
    static constexpr int GameplayIndex = 2;
};

} // namespace game
