// roadsquad: the game. Opens the window and boots into the menu; `--level N` starts a battle at
// once; `--headless` runs the same frames without a window.

#include "AppOptions.h"
#include "Corvel/Systems/AnalyticsSystem/ReportLog.h"
#include "Game.h"
#include "InterfaceTargets.h"
#include "LevelStart.h"
#include "Presentation.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/debug/DebugConsole.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/save/SaveStorage.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#ifndef ROADSQUAD_DEFAULT_ASSETS_DIR
#define ROADSQUAD_DEFAULT_ASSETS_DIR "assets/Resources"
#endif

namespace
{

// Frames per second over the last half second, for the info line.
class FrameRateMeter
{
public:
    float Tick()
    {
        auto now = std::chrono::steady_clock::now();
        ++frames;
        double seconds = std::chrono::duration<double>(now - since).count();
        if (seconds >= 0.5)
        {
            rate = static_cast<float>(frames / seconds);
            frames = 0;
            since = now;
        }
        return rate;
    }

private:
    std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
    int frames = 0;
    float rate = 0.0f;
};

// A script's finger and keys as mouse and key events in the window's queue.
class WindowScriptInput final : public roadsquad::ScriptInput
{
public:
    explicit WindowScriptInput(engine::Window& shown) : window(shown) {}
    void PointerDown(float x, float y) override { window.InjectPointer(engine::PointerAction::Press, x, y); }
    void PointerMove(float x, float y) override { window.InjectPointer(engine::PointerAction::Move, x, y); }
    void PointerUp(float x, float y) override { window.InjectPointer(engine::PointerAction::Release, x, y); }
    void Key(engine::KeyCode key, bool down) override { window.InjectKey(key, down); }
    bool Screenshot(const std::string& path) override
    {
        window.RequestScreenshot(path);
        return true;
    }

private:
    engine::Window& window;
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    roadsquad::ParseResult parsed = roadsquad::ParseArguments(arguments, ROADSQUAD_DEFAULT_ASSETS_DIR);
    if (!parsed.Ok())
    {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    const roadsquad::AppOptions& options = parsed.options;
    if (options.help)
    {
        std::fputs(roadsquad::Usage, stdout);
        return 0;
    }
    if (!std::filesystem::is_directory(options.assetsDirectory))
    {
        std::fprintf(stderr, "roadsquad: the resource tree \"%s\" does not exist (see roadsquad --help)\n",
                     options.assetsDirectory.c_str());
        return 2;
    }
    // A wrong script is refused before anything starts.
    std::vector<roadsquad::ScriptAction> script;
    if (!options.scriptPath.empty())
    {
        std::string problem;
        if (!roadsquad::LoadScript(options.scriptPath, script, problem))
        {
            std::fprintf(stderr, "roadsquad: %s\n", problem.c_str());
            return 2;
        }
    }

    // The window comes first: without a display there is nothing else to do.
    std::unique_ptr<engine::Window> window;
    if (!options.headless)
    {
        std::string problem;
        bool noDisplay = false;
        engine::WindowSettings settings;
        settings.width = options.width.value_or(settings.width);
        settings.height = options.height.value_or(settings.height);
        window = engine::Window::Open(settings, problem, noDisplay);
        if (!window)
        {
            if (noDisplay)
            {
                std::fprintf(stderr, "%s\n", engine::Display::NoDisplayMessage("roadsquad").c_str());
            }
            else
            {
                std::fprintf(stderr, "roadsquad: the window cannot be opened: %s; run it with --headless\n",
                             problem.c_str());
            }
            return 1;
        }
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
    // One game per data directory: a second copy would write the same save and log.
    bool heldElsewhere = false;
    if (!engine::Platform::LockDataDirectory(dataDirectory, problem, heldElsewhere))
    {
        std::fprintf(stderr, "roadsquad: cannot use the data directory \"%s\": %s\n", dataDirectory.c_str(),
                     problem.c_str());
        return 1;
    }
    // After the window: SDL sets handlers of its own when it starts.
    engine::Platform::CatchQuitSignals();
    std::string logPath = (std::filesystem::path(dataDirectory) / "roadsquad.log").string();
    if (!engine::Log::OpenFile(logPath))
    {
        engine::Log::Warning("app", "cannot write the log file {}; logging to stderr only", logPath);
    }
    engine::Log::Info("app", "Road Squad starting ({}); data in {}",
                      window ? window->Description() : std::string("headless"), dataDirectory);

    // The outside services' reports stay on this machine, next to the log.
    game::ReportLog::SetDirectory(dataDirectory);
    engine::Assets::SetRoot(options.assetsDirectory);
    std::string savePath = (std::filesystem::path(dataDirectory) / "save.db").string();
    engine::SqliteSaveOptions saveOptions;
    // For the kill campaign's checker (tools/kill_campaign), which compares the file with what was
    // committed; never set in play.
    if (const char* trace = std::getenv("ROADSQUAD_SAVE_TRACE"); trace && std::string_view(trace) == "1")
    {
        saveOptions.traceCommits = true;
    }
    if (auto store = engine::OpenSqliteSaveStore(savePath, saveOptions))
    {
        engine::SaveStorage::Use(std::move(store));
    }
    else
    {
        engine::Log::Error("app", "saves cannot be stored in {}; progress of this run will not be kept",
                           savePath);
    }

    // Visual-only work (posing, draw lists) is on from the first object when a window shows it.
    engine::Application::SetPresenting(window != nullptr);
    game::Game::RegisterContent();
    game::Game::Launch();
    engine::DebugConsole::SetEnabled(options.debug);
    if (options.level)
    {
        roadsquad::LevelStart::Request(*options.level);
    }
    if (!window)
    {
        // The headless screen the interface is laid out on (the window sets its own from the drawable).
        engine::Screen::SetSize(options.width.value_or(engine::Screen::DefaultWidth),
                                options.height.value_or(engine::Screen::DefaultHeight));
    }
    if (!options.scriptPath.empty())
    {
        roadsquad::ScriptRunSettings settings;
        settings.beginsInputFrames = window == nullptr;
        if (window)
        {
            settings.input = std::make_shared<WindowScriptInput>(*window);
        }
        roadsquad::ScriptRunner::Start(std::move(script), std::make_shared<roadsquad::InterfaceTargets>(),
                                       std::move(settings));
    }

    int exitCode = 0;
    if (window)
    {
        FrameRateMeter meter;
        engine::WindowRunConfig config;
        config.frames = options.frames;
        config.screenshotPath = options.screenshotPath;
        if (options.stepGiven)
        {
            config.fixedStep = options.step;
        }
        engine::Window* shown = window.get();
        bool info = options.info;
        config.beforeDraw = [shown, info, &meter]
        { roadsquad::Presentation::Update(info, shown->GetRenderer().Stats(), meter.Tick()); };
        exitCode = window->Run(config);
        if (!options.screenshotPath.empty())
        {
            roadsquad::Presentation::LogCharactersInView();
        }
    }
    else
    {
        engine::HeadlessRunConfig config;
        config.frames = options.frames;
        config.step = options.step;
        exitCode = engine::Platform::RunHeadless(config);
    }
    engine::Log::Info("app", "Road Squad stopped after {} frames", engine::Time::FrameCount());
    engine::World::Reset();
    window.reset();
    engine::Log::Flush();
    return exitCode;
}
