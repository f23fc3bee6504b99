#pragma once
// Display: whether the video driver SDL settled on is a display a player can see. SDL quietly falls
// back to its offscreen driver when no display can be opened; that counts as no display unless the
// offscreen driver was asked for by name (SDL_VIDEODRIVER=offscreen, as tests and capture tools do).
// The dummy driver has no GL at all and never counts.

#include <string>
#include <string_view>

namespace engine
{

class Display
{
public:
    // `driver` is the driver in use (empty when video could not start); `requested` the value of
    // SDL_VIDEODRIVER (empty when unset).
    static bool IsUsable(std::string_view driver, std::string_view requested);
    // The one line a windowed start prints when there is no display.
    static std::string NoDisplayMessage(std::string_view program);
};

} // namespace engine
