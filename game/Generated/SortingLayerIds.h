#pragma once
// SortingLayerIds: the layers 2D elements are drawn in, back to front: everything on Background is
// drawn behind Middleground, and so on. Default is the backmost.

#include <array>
#include <string_view>

namespace game
{

struct SortingLayerIds
{
    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view Background = "Background";
    static constexpr std::string_view Middleground = "Middleground";
    static constexpr std::string_view Foreground = "Foreground";

    // Drawing order: a layer's position here is its order (0 is drawn first, at the back).
    static constexpr std::array<std::string_view, 4> BackToFront = {Default, Background, Middleground,
                                                                    Foreground};
};

} // namespace game
