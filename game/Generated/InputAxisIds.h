/*
 * Gives the input names compile-time constants, so a misspelt name in code fails to compile
 * instead of being looked up at run time. The struct holds no state and needs no instance, and
 * each constant views a string literal that lives as long as the program.
 */
#pragma once
// InputAxisIds: the names of the input axes and buttons the game reads. Names follow the
// catalogue's naming rule: "Mouse ScrollWheel" -> Mouse_ScrollWheel.

#include <string_view>

namespace game
{

struct InputAxisIds
{
    static constexpr std::string_view Horizontal = "Horizontal";
    static constexpr std::string_view Vertical = "Vertical";
    static constexpr std::string_view Fire1 = "Fire1";
    static constexpr std::string_view Fire2 = "Fire2";
    static constexpr std::string_view Fire3 = "Fire3";
    static constexpr std::string_view Jump = "Jump";
    // Only the identifier has an underscore. The text keeps its space, so the string "Mouse_X"
    // would be a different name.
    static constexpr std::string_view Mouse_X = "Mouse X";
    static constexpr std::string_view Mouse_Y = "Mouse Y";
    static constexpr std::string_view Mouse_ScrollWheel = "Mouse ScrollWheel";
    static constexpr std::string_view Submit = "Submit";
    static constexpr std::string_view Cancel = "Cancel";
    // All three spaces become underscores in the identifier, and the final digit belongs to the
    // name.
    static constexpr std::string_view Enable_Debug_Button_1 = "Enable Debug Button 1";
    static constexpr std::string_view Enable_Debug_Button_2 = "Enable Debug Button 2";
    static constexpr std::string_view Debug_Reset = "Debug Reset";
    static constexpr std::string_view Debug_Next = "Debug Next";
    static constexpr std::string_view Debug_Previous = "Debug Previous";
    static constexpr std::string_view Debug_Validate = "Debug Validate";
    static constexpr std::string_view Debug_Persistent = "Debug Persistent";
    static constexpr std::string_view Debug_Multiplier = "Debug Multiplier";
    static constexpr std::string_view Debug_Horizontal = "Debug Horizontal";
    static constexpr std::string_view Debug_Vertical = "Debug Vertical";
};

} // namespace game
