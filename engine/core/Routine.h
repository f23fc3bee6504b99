#pragma once
// Routine: a timed routine written as a C++20 coroutine, owned by the behaviour that started it.
//
//   Routine Blink() { while (true) { Toggle(); co_await WaitForSeconds(0.5f); } }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait; waits are checked in the routines stage of each later
// frame, after Update, navigation, animators and tweens. It stops when its behaviour is disabled,
// deactivated or destroyed, or on StopRoutine. All waits are resumed on the main thread; game time
// waits follow the time scale, real time waits do not (in headless runs both clocks advance by the
// fixed step).

#include "engine/core/BlockPool.h"

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine
{

enum class WaitKind : std::uint8_t
{
    None,
    NextFrame,
    GameTime,
    RealTime,
    Condition,
    Routine,
};

class RoutineHandle
{
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t routineId) : id(routineId) {}
    // True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    bool IsValid() const { return id != 0; }
    std::uint64_t Id() const { return id; }
    bool operator==(const RoutineHandle&) const = default;

private:
    std::uint64_t id = 0;
};

class Routine
{
public:
    struct promise_type
    {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0.0;
        std::uint64_t readyFrame = 0;
        std::function<bool()> condition;
        RoutineHandle awaited;

        // Routine frames come and go all through a battle: they are kept in the block pool.
        static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
        static void operator delete(void* frame) noexcept { BlockPool::Free(frame); }

        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine()
    {
        if (handle)
        {
            handle.destroy();
        }
    }

    // Hands the coroutine over to the scheduler.
    Handle Release()
    {
        Handle h = handle;
        handle = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

namespace detail
{
std::uint64_t CurrentFrame();
double GameClock();
double RealClock();
} // namespace detail

// Resumes on the next frame (a plain "yield").
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const
    {
        h.promise().wait = WaitKind::NextFrame;
        h.promise().readyFrame = detail::CurrentFrame() + 1;
    }
    void await_resume() const noexcept {}
};

// Seconds of game time (scaled).
struct WaitForSeconds
{
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const
    {
        h.promise().wait = WaitKind::GameTime;
        h.promise().wakeTime = detail::GameClock() + static_cast<double>(seconds);
        h.promise().readyFrame = detail::CurrentFrame() + 1;
    }
    void await_resume() const noexcept {}
};

// Seconds of real time (unscaled); also serves for millisecond delays that resume on the main thread.
struct WaitForSecondsRealtime
{
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const
    {
        h.promise().wait = WaitKind::RealTime;
        h.promise().wakeTime = detail::RealClock() + static_cast<double>(seconds);
        h.promise().readyFrame = detail::CurrentFrame() + 1;
    }
    void await_resume() const noexcept {}
};

inline WaitForSecondsRealtime Delay(int milliseconds)
{
    return WaitForSecondsRealtime{static_cast<float>(milliseconds) / 1000.0f};
}

// Checked once per frame from the next frame on; resumes when the condition holds.
struct WaitUntil
{
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h)
    {
        h.promise().wait = WaitKind::Condition;
        h.promise().condition = std::move(condition);
        h.promise().readyFrame = detail::CurrentFrame() + 1;
    }
    void await_resume() const noexcept {}
};

// Resumes once another routine has finished or been stopped.
struct WaitForRoutine
{
    RoutineHandle routine;
    bool await_ready() const { return !routine.IsRunning(); }
    void await_suspend(Routine::Handle h) const
    {
        h.promise().wait = WaitKind::Routine;
        h.promise().awaited = routine;
        h.promise().readyFrame = detail::CurrentFrame() + 1;
    }
    void await_resume() const noexcept {}
};

} // namespace engine
