#pragma once
// Time: the clocks of the current world. Game time follows the time scale; real time does not.
// In headless runs the real clock is virtual too: both advance by the fixed step each frame, so a run
// is fast and repeats exactly. Values in seconds.

#include <cstdint>

namespace engine
{

class Time
{
public:
    // Scaled seconds of the current frame.
    static float DeltaTime();
    // Unscaled seconds of the current frame.
    static float UnscaledDeltaTime();
    static double GameClock();
    // Unscaled seconds since the world started.
    static double RealtimeSinceStartup();
    // Frames begun since the world started (the first frame is 1).
    static std::uint64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
    // The fixed step of physics updates (seconds).
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    // Wall-clock seconds since the epoch; for saved time stamps only, never for game logic.
    static double LocalTimeSeconds();
};

} // namespace engine
