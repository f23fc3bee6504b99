#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/WorldData.h"

#include <exception>

namespace engine
{

bool RoutineHandle::IsRunning() const
{
    return id != 0 && detail::WorldAccess::IsRoutineRunning(id);
}

void Routine::promise_type::unhandled_exception()
{
    // Frame code never throws on purpose; report it and end just this routine.
    try
    {
        std::rethrow_exception(std::current_exception());
    }
    catch (const std::exception& error)
    {
        Log::Error("routine", "a routine ended with an exception: {}", error.what());
    }
    catch (...)
    {
        Log::Error("routine", "a routine ended with an unknown exception");
    }
}

namespace detail
{
std::uint64_t CurrentFrame()
{
    return Data().clocks.frameCount;
}
double GameClock()
{
    return Data().clocks.gameClock;
}
double RealClock()
{
    return Data().clocks.realClock;
}
} // namespace detail

} // namespace engine
