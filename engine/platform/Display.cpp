/*
 * Tells whether the video driver in use shows the player anything, and words the message for when
 * it does not.
 */
#include "engine/platform/Display.h"

namespace engine
{

bool Display::IsUsable(std::string_view driver, std::string_view requested)
{
    if (driver.empty() || driver == "dummy")
    {
        return false;
    }
    if (driver == "offscreen")
    {
        // Requesting "x11" but ending up on "offscreen" gives false; requesting "offscreen" gives
        // true.
        return requested == "offscreen";
    }
    return true;
}

std::string Display::NoDisplayMessage(std::string_view program)
{
    return std::string(program) + ": no display to open a window on; run it with --headless, or in a virtual "
                                  "display with xvfb-run ./run";
}

} // namespace engine
