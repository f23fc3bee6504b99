// The game's command line: any arguments are parsed without a crash into either one line of error
// or options the game can run with. Arguments are the input split at NUL bytes.

#include "AppOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace
{
// Names the broken promise on stderr (shown when an input is replayed by hand) and stops.
void Require(bool condition, const char* promise)
{
    if (!condition)
    {
        std::fprintf(stderr, "broken: %s\n", promise);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> arguments;
    for (std::size_t start = 0; start <= text.size();)
    {
        std::size_t end = text.find('\0', start);
        if (end == std::string_view::npos)
        {
            end = text.size();
        }
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const roadsquad::ParseResult result = roadsquad::ParseArguments(arguments, "assets");
    if (!result.Ok())
    {
        Require(result.error.find('\n') == std::string::npos &&
                    result.error.find("--help") != std::string::npos,
                "a refusal is one line pointing to --help");
        return 0;
    }
    const roadsquad::AppOptions& options = result.options;
    Require(options.step >= 0.001f && options.step <= 0.1f, "the step is within its range");
    Require(!options.level || (*options.level >= 1 && *options.level <= 27), "the level is 1 to 27");
    Require(!options.frames || *options.frames >= 0, "frames are 0 or more");
    Require(options.width.has_value() == options.height.has_value(), "a size has both sides");
    Require(!options.width || (*options.width >= 16 && *options.width <= 8192 && *options.height >= 16 &&
                               *options.height <= 8192),
            "a size is within its range");
    Require(!options.assetsDirectory.empty(), "there is a resource tree");
    Require(!(options.headless && !options.screenshotPath.empty()), "no screenshot headless");
    return 0;
}
