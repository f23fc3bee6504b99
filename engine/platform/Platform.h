#pragma once
// Platform: what the game needs from the machine it runs on, with a headless backend that has no
// window, GL or sound device (tests, the simulator, --headless runs).

#include <functional>
#include <optional>
#include <string>

namespace engine
{

struct HeadlessRunConfig
{
    // Frames to run; none runs until the game quits.
    std::optional<long> frames;
    // Seconds per frame on both clocks (virtual time).
    float step = 1.0f / 60.0f;
};

class Platform
{
public:
    // Where saves and the log live when no --data-dir is given: $XDG_DATA_HOME/roadsquad or
    // ~/.local/share/roadsquad (the working directory's ".roadsquad" as a last resort).
    static std::string DefaultDataDirectory();
    // Creates the directory (and parents); false with a reason when it cannot be used.
    static bool PrepareDataDirectory(const std::string& directory, std::string& problem);
    // Holds "roadsquad.lock" in the directory locked (flock) until the process ends, so two copies of
    // the game never write one save. False with a reason when another process holds it or the lock
    // file cannot be made; `heldElsewhere` tells the two apart.
    static bool LockDataDirectory(const std::string& directory, std::string& problem, bool& heldElsewhere);

    // From now on SIGTERM, SIGINT and SIGHUP end the run the way a quit does (the handler only notes
    // the signal; the frame loops see it and quit after the frame). Call after the window is open:
    // SDL puts handlers of its own in place when it starts.
    static void CatchQuitSignals();
    // Quits the app (exit code 0) when a quit signal has arrived since the last call, logging which.
    // The run loops call it once a frame. True when it asked to quit.
    static bool QuitOnSignal();

    // Display settings the game asks for; a headless run only records them.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();
    static void SetVSyncCount(int count);
    static int VSyncCount();
    // -1 means the screen never sleeps.
    static void SetSleepTimeout(int timeout);
    static int SleepTimeout();

    // Runs frames at a fixed step until the frame count is reached or the game quits. Ending the run
    // raises focus loss first (the went-offline saves happen), then quit, then flushes the save store.
    // Returns the exit code the game asked for (0 when the frames simply ran out).
    static int RunHeadless(const HeadlessRunConfig& config);
    // The end-of-run steps on their own (window backends call this too).
    static void EndRun();
};

} // namespace engine
