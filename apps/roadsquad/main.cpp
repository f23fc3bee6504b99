// roadsquad: the game. Until the window backend lands, it runs headless only.

#include "Game.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/save/SaveStorage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#ifndef ROADSQUAD_DEFAULT_ASSETS_DIR
#define ROADSQUAD_DEFAULT_ASSETS_DIR "assets/Resources"
#endif

namespace
{

constexpr const char* Usage = R"(Road Squad

usage: roadsquad [options]

  --headless         run without a window, sound or GL (virtual time: fast and repeatable)
  --frames N         stop after N frames (headless; default: run until the game quits)
  --step SECONDS     seconds per frame on both clocks in headless runs (default 1/60)
  --data-dir DIR     where saves and the log live (default: $XDG_DATA_HOME/roadsquad or
                     ~/.local/share/roadsquad)
  --assets DIR       the resource tree (default: the one this build was made from)
  --help             show this text
)";

struct Options
{
    bool headless = false;
    std::optional<long> frames;
    float step = 1.0f / 60.0f;
    std::string dataDirectory;
    std::string assetsDirectory = ROADSQUAD_DEFAULT_ASSETS_DIR;
    bool help = false;
};

int Fail(const std::string& problem)
{
    std::fprintf(stderr, "roadsquad: %s (see roadsquad --help)\n", problem.c_str());
    return 2;
}

template <class T> bool ParseNumber(std::string_view text, T& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end;
}

// Returns an exit code when parsing ends the program.
std::optional<int> Parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        std::string_view flag = argv[i];
        auto value = [&](std::string_view& out) -> bool
        {
            if (i + 1 >= argc)
            {
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view text;
        if (flag == "--help" || flag == "-h")
        {
            options.help = true;
        }
        else if (flag == "--headless")
        {
            options.headless = true;
        }
        else if (flag == "--frames")
        {
            long frames = 0;
            if (!value(text))
            {
                return Fail("--frames needs a number of frames");
            }
            if (!ParseNumber(text, frames) || frames < 0)
            {
                return Fail("--frames takes a whole number of frames, 0 or more, not \"" + std::string(text) + "\"");
            }
            options.frames = frames;
        }
        else if (flag == "--step")
        {
            float step = 0.0f;
            if (!value(text))
            {
                return Fail("--step needs a number of seconds");
            }
            if (!ParseNumber(text, step) || !std::isfinite(step) || step <= 0.0f || step > 1.0f)
            {
                return Fail("--step takes seconds per frame above 0 and at most 1, not \"" + std::string(text) + "\"");
            }
            options.step = step;
        }
        else if (flag == "--data-dir")
        {
            if (!value(text) || text.empty())
            {
                return Fail("--data-dir needs a directory");
            }
            options.dataDirectory = std::string(text);
        }
        else if (flag == "--assets")
        {
            if (!value(text) || text.empty())
            {
                return Fail("--assets needs a directory");
            }
            options.assetsDirectory = std::string(text);
        }
        else
        {
            return Fail("unknown option \"" + std::string(flag) + "\"");
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (std::optional<int> exitCode = Parse(argc, argv, options))
    {
        return *exitCode;
    }
    if (options.help)
    {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (!options.headless)
    {
        std::fprintf(stderr, "roadsquad: this build has no window yet; start it with --headless "
                             "(for example: ./run --headless --frames 120)\n");
        return 1;
    }
    if (!std::filesystem::is_directory(options.assetsDirectory))
    {
        return Fail("the resource tree \"" + options.assetsDirectory + "\" does not exist");
    }

    std::string dataDirectory =
        options.dataDirectory.empty() ? engine::Platform::DefaultDataDirectory() : options.dataDirectory;
    std::string problem;
    if (!engine::Platform::PrepareDataDirectory(dataDirectory, problem))
    {
        std::fprintf(stderr, "roadsquad: cannot use the data directory \"%s\": %s\n", dataDirectory.c_str(),
                     problem.c_str());
        return 1;
    }
    engine::Platform::SetDataDirectory(dataDirectory);
    std::string logPath = (std::filesystem::path(dataDirectory) / "roadsquad.log").string();
    if (!engine::Log::OpenFile(logPath))
    {
        engine::Log::Warning("app", "cannot write the log file {}; logging to stderr only", logPath);
    }
    engine::Log::Info("app", "Road Squad starting (headless); data in {}", dataDirectory);

    engine::Assets::SetRoot(options.assetsDirectory);
    std::string savePath = (std::filesystem::path(dataDirectory) / "save.db").string();
    if (auto store = engine::OpenSqliteSaveStore(savePath))
    {
        engine::SaveStorage::Use(std::move(store));
    }
    else
    {
        engine::Log::Error("app", "saves cannot be stored in {}; progress of this run will not be kept", savePath);
    }

    game::Game::RegisterContent();
    game::Game::Launch();
    engine::HeadlessRunConfig config;
    config.frames = options.frames;
    config.step = options.step;
    int exitCode = engine::Platform::RunHeadless(config);
    engine::Log::Info("app", "Road Squad stopped after {} frames", engine::Time::FrameCount());
    engine::World::Reset();
    engine::Log::Flush();
    return exitCode;
}
