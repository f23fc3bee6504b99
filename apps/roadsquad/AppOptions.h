#pragma once
// The game's command line: what a player or a script can ask of one run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace roadsquad
{

struct AppOptions
{
    bool headless = false;
    std::optional<long> frames;
    float step = 1.0f / 60.0f;
    // --step was given: the window then advances by it too, instead of by the real clock.
    bool stepGiven = false;
    std::string dataDirectory;
    std::string assetsDirectory;
    // Level number 1..27 to start a battle of at once; none boots into the menu.
    std::optional<int> level;
    std::string screenshotPath;
    bool info = false;
    // --debug: the debug console (F1 or a three-finger tap) is there to open.
    bool debug = false;
    // --script FILE: the actions to play into the run (Script.h); empty for none.
    std::string scriptPath;
    // --size WxH: the screen in pixels; the window opens at it, a headless run lays its interface
    // out on it. Unset: 540x960.
    std::optional<int> width;
    std::optional<int> height;
    bool help = false;
};

struct ParseResult
{
    AppOptions options;
    // Set when the command line is wrong: the one line to print, and the exit code 2.
    std::string error;
    bool Ok() const { return error.empty(); }
};

// `arguments` excludes the program name.
ParseResult ParseArguments(const std::vector<std::string_view>& arguments,
                           std::string defaultAssetsDirectory);

extern const char* const Usage;

} // namespace roadsquad
