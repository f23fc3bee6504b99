/*
 * Reads the clock values kept in the current world's data, and guards the two that callers may
 * set. Only the wall-clock time comes from the system instead.
 */
#include "engine/core/Time.h"

#include "engine/core/WorldData.h"

#include <chrono>

namespace engine
{

using detail::Data;

float Time::DeltaTime()
{
    return Data().clocks.deltaTime;
}
float Time::UnscaledDeltaTime()
{
    return Data().clocks.unscaledDeltaTime;
}
double Time::GameClock()
{
    return Data().clocks.gameClock;
}
double Time::RealtimeSinceStartup()
{
    return Data().clocks.realClock;
}
std::uint64_t Time::FrameCount()
{
    return Data().clocks.frameCount;
}
float Time::TimeScale()
{
    return Data().clocks.timeScale;
}
// Negative scales become 0: game time can stop but not run backwards.
void Time::SetTimeScale(float scale)
{
    Data().clocks.timeScale = scale < 0.0f ? 0.0f : scale;
}
float Time::FixedDeltaTime()
{
    return Data().clocks.fixedDeltaTime;
}
// A step of zero or less is ignored and the previous one stays.
void Time::SetFixedDeltaTime(float step)
{
    if (step > 0.0f)
    {
        Data().clocks.fixedDeltaTime = step;
    }
}
double Time::LocalTimeSeconds()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace engine
