/*
 * Prepares and locks the data directory, carries quit signals to the frame loops, and runs frames
 * without a window. The signal handler stores a number in an atomic; QuitOnSignal, polled by both
 * run loops, takes it and asks Application to quit. The directory must exist before it is locked,
 * because the lock file is created inside it. Display settings sit in the current world, where
 * Window::Run reads them, and both loops finish through EndRun.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/save/SaveStorage.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace engine
{

namespace
{
struct DisplaySettings
{
    // Window::Run waits between frames only for a rate above 0, so -1 sets no limit.
    int targetFrameRate = -1;
    int vSyncCount = 1;
    int sleepTimeout = 0;
};

// Written by the signal handler, read by the main thread: the only work a handler may safely do.
std::atomic<int> caughtSignal{0};
// An atomic built on a lock could deadlock if the signal arrived while the main thread held that
// lock.
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void NoteQuitSignal(int signal)
{
    caughtSignal.store(signal, std::memory_order_relaxed);
}

const char* SignalName(int signal)
{
    switch (signal)
    {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}
} // namespace

bool Platform::LockDataDirectory(const std::string& directory, std::string& problem, bool& heldElsewhere)
{
    heldElsewhere = false;
    const std::string path = (std::filesystem::path(directory) / "roadsquad.lock").string();
    // Left open on purpose: the lock lasts as long as the process, and the system drops it however the
    // process ends, so a killed game never leaves a stale lock behind.
    const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0)
    {
        problem = std::strerror(errno);
        return false;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0)
    {
        // EWOULDBLOCK means the lock is taken. A second call on the same directory in this process
        // gets it too, because flock locks belong to each separate open of the file.
        heldElsewhere = errno == EWOULDBLOCK;
        // Read errno before close, which may overwrite it.
        problem = heldElsewhere ? "another copy of the game is using it" : std::strerror(errno);
        close(descriptor);
        return false;
    }
    return true;
}

void Platform::CatchQuitSignals()
{
    struct sigaction action = {};
    action.sa_handler = &NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Restarted system calls: a signal must not fail a save write or a log line half way.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
    {
        sigaction(signal, &action, nullptr);
    }
}

bool Platform::QuitOnSignal()
{
    // Reads and clears in one step, so a signal is acted on once. If several arrive between two
    // calls, the last one stored is reported.
    const int signal = caughtSignal.exchange(0, std::memory_order_relaxed);
    if (signal == 0)
    {
        return false;
    }
    Log::Info("app", "{} received; quitting after this frame", SignalName(signal));
    Application::Quit(0);
    return true;
}

std::string Platform::DefaultDataDirectory()
{
    // A variable that is set but empty counts as unset.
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
    // The overload taking an error code reports failure as false instead of throwing.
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
    // A frame count of 0 runs no frames, yet EndRun still follows. With 120 frames at the default
    // step, the world advances 2 seconds.
    while (!Application::IsQuitRequested() && (!config.frames || frame < *config.frames))
    {
        World::Frame(config.step);
        ++frame;
        QuitOnSignal();
    }
    EndRun();
    return Application::IsQuitRequested() ? Application::ExitCode() : 0;
}

void Platform::EndRun()
{
    Application::SendFocus(false);
    Application::SendQuit();
    SaveStorage::Flush();
    // Last, so that lines logged by the focus, quit and save steps are written out too.
    Log::Flush();
}

} // namespace engine
