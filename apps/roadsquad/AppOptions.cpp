/*
 * Turns the command line into an AppOptions in one pass from left to right, stopping at the first
 * problem. Flags with a value pull it from the next argument through a small helper, check it, and
 * store it once it has passed. Problems come back as a finished one-line message in the result, so
 * nothing is printed here. Rules that involve two options are checked after the pass, when all
 * flags are known.
 */
#include "AppOptions.h"

#include "engine/core/Text.h"

namespace roadsquad
{

// The ranges and defaults in this text are written out by hand, so a change to the limits below or
// to the defaults in AppOptions must be made here too.
const char* const Usage = R"(Road Squad

usage: roadsquad [options]

  --level N          start a battle of level N (1 to 27) with the saved team at once
  --headless         run without a window, sound or GL (virtual time: fast and repeatable)
  --frames N         stop after N frames (default: run until the window closes or the game quits)
  --step SECONDS     seconds per frame on both clocks, 0.001 to 0.1 (default 1/60); headless runs
                     always use it, the window only when it is given (then a run plays the same
                     on any machine)
  --screenshot PATH  save the last frame as a PNG (window only; with --frames N, frame N)
  --script FILE      play the actions in FILE into the run: lines "SECONDS ACTION [ARGS]" with
                     tap X Y, tap NAME, drag X1 Y1 X2 Y2 SECONDS, key back, key f1, dump,
                     screenshot PATH, quit
  --size WxH         the screen in pixels (default 540x960): the window's size, or the screen a
                     headless run lays its interface out on
  --info             show frames per second and draw calls in a corner of the window
  --debug            F1 or a three-finger tap opens the debug console: add money, complete the
                     battle, reset the game (also in headless runs, for scripts)
  --data-dir DIR     where saves and the log live (default: $XDG_DATA_HOME/roadsquad or
                     ~/.local/share/roadsquad)
  --assets DIR       the resource tree (default: the one this build was made from)
  --help             show this text

Without a display: xvfb-run ./run opens the window in a virtual display; ./run --headless plays
without one.
)";

namespace
{
using engine::ParseNumber;

// Screen sides --size accepts, in pixels.
constexpr int MinimumSide = 16;
// The error message for --size builds its range from these two constants and follows a change by
// itself.
constexpr int MaximumSide = 8192;
// Seconds per frame --step accepts: finer steps crawl, coarser ones let bodies pass through walls.
constexpr float MinimumStep = 0.001f;
// The error message for --step spells its range out, so it must be changed together with these two
// constants.
constexpr float MaximumStep = 0.1f;

// An argument in double quotes, its control characters escaped so that the message stays one line.
std::string Quoted(std::string_view text)
{
    // Built piece by piece: gcc 12 warns falsely about a chain of + on a literal here.
    std::string quoted = "\"";
    // Escapes the control characters, so a line break inside an argument cannot split the message.
    quoted += engine::EscapeControlCharacters(text);
    quoted += '"';
    return quoted;
}

} // namespace

// When a flag is repeated, the last value wins, since each one simply overwrites the field. On
// failure the result still carries the options read so far, so callers must look at Ok() before
// using them.
ParseResult ParseArguments(const std::vector<std::string_view>& arguments, std::string defaultAssetsDirectory)
{
    ParseResult result;
    AppOptions& options = result.options;
    options.assetsDirectory = std::move(defaultAssetsDirectory);
    // Fills in the error and returns a copy of the result, so that a check can report and leave in
    // one statement.
    auto fail = [&](std::string problem)
    {
        result.error = "roadsquad: " + problem + " (see roadsquad --help)";
        return result;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        std::string_view flag = arguments[i];
        std::string_view text;
        // Moves `i` onto the value, so the loop's own step then passes over it: in "--frames 10
        // --info" the flag is at 0, the value at 1, and the loop goes on at 2. The next argument
        // is taken as it stands, even if it starts with dashes. False means the arguments have run
        // out.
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
        else if (flag == "--debug")
        {
            options.debug = true;
        }
        else if (flag == "--frames")
        {
            long frames = 0;
            if (!value())
            {
                return fail("--frames needs a number of frames");
            }
            // `text` is filled by the call to value() above, so that check must come first. 0
            // frames is accepted.
            if (!ParseNumber(text, frames) || frames < 0)
            {
                return fail("--frames takes a whole number of frames, 0 or more, not " + Quoted(text));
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
            // Written as "not inside the range" so that a NaN is refused too: every comparison
            // with NaN is false, which makes the negation true.
            if (!ParseNumber(text, step) || !(step >= MinimumStep && step <= MaximumStep))
            {
                return fail("--step takes seconds per frame from 0.001 to 0.1, not " + Quoted(text));
            }
            options.step = step;
            // Remembered apart from the value, because an explicit step equal to the default could
            // not be told from no step at all.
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
                return fail("--level takes a level from 1 to 27, not " + Quoted(text));
            }
            options.level = level;
        }
        else if (flag == "--screenshot")
        {
            // An empty argument counts as a missing one, since an empty path stands for "no
            // screenshot" in the options.
            if (!value() || text.empty())
            {
                return fail("--screenshot needs a file to write");
            }
            options.screenshotPath = std::string(text);
        }
        else if (flag == "--script")
        {
            if (!value() || text.empty())
            {
                return fail("--script needs a script file");
            }
            options.scriptPath = std::string(text);
        }
        else if (flag == "--size")
        {
            if (!value())
            {
                return fail("--size needs a screen size, WIDTHxHEIGHT");
            }
            // Splits at the first x: "540x960" gives position 3, then 540 and 960. The npos test
            // must stay first in the condition, because `cross + 1` would wrap to 0 without an x.
            std::size_t cross = text.find('x');
            int width = 0;
            int height = 0;
            if (cross == std::string_view::npos || !ParseNumber(text.substr(0, cross), width) ||
                !ParseNumber(text.substr(cross + 1), height) || width < MinimumSide || height < MinimumSide ||
                width > MaximumSide || height > MaximumSide)
            {
                return fail("--size takes WIDTHxHEIGHT in pixels, each from " + std::to_string(MinimumSide) +
                            " to " + std::to_string(MaximumSide) + ", not " + Quoted(text));
            }
            // Set together and only after both sides pass, so the two are either both present or
            // both unset.
            options.width = width;
            options.height = height;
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
            // Arguments without dashes end up here as well, as no plain arguments are taken.
            return fail("unknown option " + Quoted(flag));
        }
    }
    // Checked after the loop, so the two flags clash in whichever order they are given.
    if (options.headless && !options.screenshotPath.empty())
    {
        return fail("--screenshot needs the window; it cannot be used with --headless");
    }
    return result;
}

} // namespace roadsquad
