#include "engine/platform/Platform.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/save/SaveStorage.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace engine
{

namespace
{
struct DisplaySettings
{
    int targetFrameRate = -1;
    int vSyncCount = 1;
    int sleepTimeout = 0;
};
} // namespace

std::string Platform::DefaultDataDirectory()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    {
        return (std::filesystem::path(xdg) / "roadsquad").string();
    }
    if (const char* home = std::getenv("HOME"); home && *home)
    {
        return (std::filesystem::path(home) / ".local" / "share" / "roadsquad").string();
    }
    return ".roadsquad";
}

bool Platform::PrepareDataDirectory(const std::string& directory, std::string& problem)
{
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error)
    {
        problem = error.message();
        return false;
    }
    if (!std::filesystem::is_directory(directory, error))
    {
        problem = "it is not a directory";
        return false;
    }
    return true;
}

void Platform::SetTargetFrameRate(int framesPerSecond)
{
    WorldState<DisplaySettings>::Get().targetFrameRate = framesPerSecond;
}
int Platform::TargetFrameRate()
{
    return WorldState<DisplaySettings>::Get().targetFrameRate;
}
void Platform::SetVSyncCount(int count)
{
    WorldState<DisplaySettings>::Get().vSyncCount = count;
}
int Platform::VSyncCount()
{
    return WorldState<DisplaySettings>::Get().vSyncCount;
}
void Platform::SetSleepTimeout(int timeout)
{
    WorldState<DisplaySettings>::Get().sleepTimeout = timeout;
}
int Platform::SleepTimeout()
{
    return WorldState<DisplaySettings>::Get().sleepTimeout;
}

int Platform::RunHeadless(const HeadlessRunConfig& config)
{
    long frame = 0;
    while (!Application::IsQuitRequested() && (!config.frames || frame < *config.frames))
    {
        World::Frame(config.step);
        ++frame;
    }
    EndRun();
    return Application::IsQuitRequested() ? Application::ExitCode() : 0;
}

void Platform::EndRun()
{
    Application::SendFocus(false);
    Application::SendQuit();
    SaveStorage::Flush();
    Log::Flush();
}

} // namespace engine
