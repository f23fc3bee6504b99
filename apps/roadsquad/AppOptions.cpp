#include "AppOptions.h"

#include <charconv>
#include <cmath>

namespace roadsquad
{

const char* const Usage = R"(Road Squad

usage: roadsquad [options]

  --level N          start a battle of level N (1 to 27) with the saved team at once
  --headless         run without a window, sound or GL (virtual time: fast and repeatable)
  --frames N         stop after N frames (default: run until the window closes or the game quits)
  --step SECONDS     seconds per frame on both clocks (default 1/60); headless runs always use it,
                     the window only when it is given (then a run plays the same on any machine)
  --screenshot PATH  save the last frame as a PNG (window only; with --frames N, frame N)
  --info             show frames per second and draw calls in a corner of the window
  --data-dir DIR     where saves and the log live (default: $XDG_DATA_HOME/roadsquad or
                     ~/.local/share/roadsquad)
  --assets DIR       the resource tree (default: the one this build was made from)
  --help             show this text

Without a display: xvfb-run ./run opens the window in a virtual display; ./run --headless plays
without one.
)";

namespace
{
template <class T> bool ParseNumber(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end;
}
} // namespace

ParseResult ParseArguments(const std::vector<std::string_view>& arguments, std::string defaultAssetsDirectory)
{
    ParseResult result;
    AppOptions& options = result.options;
    options.assetsDirectory = std::move(defaultAssetsDirectory);
    auto fail = [&](std::string problem)
    {
        result.error = "roadsquad: " + problem + " (see roadsquad --help)";
        return result;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        std::string_view flag = arguments[i];
        std::string_view text;
        auto value = [&]() -> bool
        {
            if (i + 1 >= arguments.size())
            {
                return false;
            }
            text = arguments[++i];
            return true;
        };
        if (flag == "--help" || flag == "-h")
        {
            options.help = true;
        }
        else if (flag == "--headless")
        {
            options.headless = true;
        }
        else if (flag == "--info")
        {
            options.info = true;
        }
        else if (flag == "--frames")
        {
            long frames = 0;
            if (!value())
            {
                return fail("--frames needs a number of frames");
            }
            if (!ParseNumber(text, frames) || frames < 0)
            {
                return fail("--frames takes a whole number of frames, 0 or more, not \"" + std::string(text) +
                            "\"");
            }
            options.frames = frames;
        }
        else if (flag == "--step")
        {
            float step = 0.0f;
            if (!value())
            {
                return fail("--step needs a number of seconds");
            }
            if (!ParseNumber(text, step) || !std::isfinite(step) || step <= 0.0f || step > 1.0f)
            {
                return fail("--step takes seconds per frame above 0 and at most 1, not \"" +
                            std::string(text) + "\"");
            }
            options.step = step;
            options.stepGiven = true;
        }
        else if (flag == "--level")
        {
            int level = 0;
            if (!value())
            {
                return fail("--level needs a level number");
            }
            if (!ParseNumber(text, level) || level < 1 || level > 27)
            {
                return fail("--level takes a level from 1 to 27, not \"" + std::string(text) + "\"");
            }
            options.level = level;
        }
        else if (flag == "--screenshot")
        {
            if (!value() || text.empty())
            {
                return fail("--screenshot needs a file to write");
            }
            options.screenshotPath = std::string(text);
        }
        else if (flag == "--data-dir")
        {
            if (!value() || text.empty())
            {
                return fail("--data-dir needs a directory");
            }
            options.dataDirectory = std::string(text);
        }
        else if (flag == "--assets")
        {
            if (!value() || text.empty())
            {
                return fail("--assets needs a directory");
            }
            options.assetsDirectory = std::string(text);
        }
        else
        {
            return fail("unknown option \"" + std::string(flag) + "\"");
        }
    }
    if (options.headless && !options.screenshotPath.empty())
    {
        return fail("--screenshot needs the window; it cannot be used with --headless");
    }
    return result;
}

} // namespace roadsquad
