// The simulator's command line: any arguments are read without a crash into
// either one line of error or options the simulator can run with, and checking
// them against the real resource tree either resolves the level or says what is
// wrong. Arguments are the input split at NUL bytes.

#include "Game.h"
#include "Simulation/SimOptions.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// Names the broken promise on stderr (shown when an input is replayed by hand)
// and stops.
void Require(bool condition, const char* promise)
{
    if (!condition)
    {
        std::fprintf(stderr, "broken: %s\n", promise);
        std::abort();
    }
}

bool IsOneLine(const std::string& text)
{
    return !text.empty() && text.find('\n') == std::string::npos && text.find('\r') == std::string::npos;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The checks read records, as the simulator does, from one world for the
    // whole run.
    static const bool launched = []
    {
        engine::World::Reset();
        engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
        game::Game::RegisterContent();
        return true;
    }();
    (void)launched;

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
    game::SimParse parse = game::ParseSimOptions(arguments, ROADSQUAD_ASSETS_DIR);
    if (!parse.options)
    {
        Require(IsOneLine(parse.error), "a refusal is one line");
        return 0;
    }
    game::SimOptions& options = *parse.options;
    Require(options.runs >= 1 && options.campaigns >= 1 && options.maxAttempts >= 1, "counts are 1 or more");
    Require(options.lastLevel >= 1 && options.lastLevel <= 27, "the last level is 1 to 27");
    Require(options.threads >= 0 && options.upgrades >= 0, "threads and upgrades are 0 or more");
    Require(std::isfinite(options.maxTime) && options.maxTime > 0.0f, "the time limit is a positive number");
    std::set<std::string> names;
    for (const std::string& name : options.team)
    {
        Require(!name.empty() && names.insert(name).second, "team names are given once each");
    }
    if (options.help || options.assets != ROADSQUAD_ASSETS_DIR)
    {
        return 0;
    }
    const std::string problem = game::CheckSimOptions(options);
    if (!problem.empty())
    {
        Require(IsOneLine(problem), "a refused check is one line");
        return 0;
    }
    Require(options.mode == game::SimMode::Campaign || engine::Assets::Exists(options.level),
            "a checked level exists");
    return 0;
}
