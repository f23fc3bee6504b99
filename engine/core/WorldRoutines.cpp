/*
 * Keeps a world's coroutines and delayed callbacks in vectors inside WorldData and advances them
 * from RunRoutines and RunDelayedCalls. A started routine runs at once to its first suspension;
 * later passes test its wait and resume it by id. Stopping just sets a flag, and
 * CollectStoppedRoutines destroys the coroutine frame at the end of a pass. Ids are carried across
 * resumed code because that code can grow the vector and move its entries.
 */
#include "engine/core/World.h"
#include "engine/core/WorldData.h"

#include <algorithm>

// Routines (owned by their behaviour, resumed when their wait is over) and delayed calls.

namespace engine
{

namespace detail
{

// The first stretch of the routine runs inside this call, before the caller has the id. Release
// hands the frame to the entry, for CollectStoppedRoutines to destroy.
std::uint64_t WorldAccess::StartRoutine(Behaviour* owner, Routine routine)
{
    WorldData& data = Data();
    std::uint64_t id = data.nextRoutineId++;
    data.routines.push_back(RoutineEntry{routine.Release(), owner, id, false, false});
    ResumeRoutine(id);
    return id;
}

// The entry stays in place, so a routine may stop itself or another while RunRoutines walks the
// vector. An unknown id does nothing.
void WorldAccess::StopRoutine(std::uint64_t id)
{
    if (RoutineEntry* entry = FindRoutine(id))
    {
        entry->stopped = true;
    }
}

void WorldAccess::StopRoutinesOf(const Behaviour* owner)
{
    for (RoutineEntry& entry : Data().routines)
    {
        if (entry.owner.Get() == owner)
        {
            entry.stopped = true;
        }
    }
}

// A collected id gives false, the same as a stopped or finished one; IsReady relies on this to
// wake a routine that waits for another.
bool WorldAccess::IsRoutineRunning(std::uint64_t id)
{
    const RoutineEntry* entry = FindRoutine(id);
    return entry && !entry->stopped && entry->coroutine && !entry->coroutine.done();
}

RoutineEntry* WorldAccess::FindRoutine(std::uint64_t id)
{
    for (RoutineEntry& entry : Data().routines)
    {
        if (entry.id == id)
        {
            return &entry;
        }
    }
    return nullptr;
}

bool WorldAccess::IsReady(const RoutineEntry& entry, const Clocks& clocks)
{
    const Routine::promise_type& promise = entry.coroutine.promise();
    // The frame gate comes before the wait kind: with readyFrame 11 at frame 10, even an elapsed
    // timer is not ready.
    if (clocks.frameCount < promise.readyFrame)
    {
        return false;
    }
    switch (promise.wait)
    {
    case WaitKind::None:
    case WaitKind::NextFrame:
        return true;
    case WaitKind::GameTime:
        return IsDue(clocks.gameClock, promise.wakeTime, clocks.deltaTime);
    case WaitKind::RealTime:
        return IsDue(clocks.realClock, promise.wakeTime, clocks.unscaledDeltaTime);
    case WaitKind::Condition:
        return !promise.condition || promise.condition();
    case WaitKind::Routine:
        return !IsRoutineRunning(promise.awaited.Id());
    }
    return true;
}

void WorldAccess::ResumeRoutine(std::uint64_t id)
{
    RoutineEntry* entry = FindRoutine(id);
    if (!entry || entry->stopped)
    {
        return;
    }
    // Copy the handle, since entry may dangle once resume runs. The old wait is cleared first so
    // it cannot outlive the suspension it belonged to.
    Routine::Handle coroutine = entry->coroutine;
    coroutine.promise().wait = WaitKind::None;
    coroutine.promise().condition = nullptr;
    // While this is set the entry is not collected, even if the routine stops itself, so the
    // second lookup needs no null check.
    entry->running = true;
    coroutine.resume();
    // The routine may have started others, so the entry may have moved.
    entry = FindRoutine(id);
    entry->running = false;
    if (coroutine.done())
    {
        entry->stopped = true;
    }
}

void WorldAccess::CollectStoppedRoutines()
{
    auto& routines = Data().routines;
    // Destroying a frame runs its destructors, which may stop other routines: collect first.
    std::vector<Routine::Handle>& finished = Data().finishedRoutines;
    finished.clear();
    for (RoutineEntry& entry : routines)
    {
        // A coroutine may be destroyed only while suspended, so a running entry stays for a later
        // collection.
        if (entry.stopped && !entry.running && entry.coroutine)
        {
            finished.push_back(entry.coroutine);
            entry.coroutine = nullptr;
        }
    }
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [](const RoutineEntry& entry) { return entry.stopped && !entry.running; }),
                   routines.end());
    // By index: a destructor may stop routines (they are collected next time).
    for (std::size_t i = 0; i < Data().finishedRoutines.size(); ++i)
    {
        Routine::Handle handle = Data().finishedRoutines[i];
        handle.destroy();
    }
    Data().finishedRoutines.clear();
}

void WorldAccess::RunRoutines()
{
    WorldData& data = Data();
    // Taken up front: routines appended during this pass already ran their first stretch in
    // StartRoutine and wait for the next pass.
    std::size_t count = data.routines.size();
    for (std::size_t i = 0; i < count && i < data.routines.size(); ++i)
    {
        RoutineEntry& entry = data.routines[i];
        if (entry.stopped || entry.running)
        {
            continue;
        }
        if (!entry.owner)
        {
            entry.stopped = true;
            continue;
        }
        // A wait condition may start routines, which moves the entries: keep the id, not the entry.
        std::uint64_t id = entry.id;
        if (IsReady(entry, data.clocks))
        {
            ResumeRoutine(id);
        }
    }
    CollectStoppedRoutines();
}

void WorldAccess::RunDelayedCalls()
{
    WorldData& data = Data();
    while (true)
    {
        // Calls scheduled during this frame wait for the next one, so a call that schedules itself
        // again with no delay runs once per frame.
        std::uint64_t frame = data.clocks.frameCount;
        // Earliest due time first, ties by scheduling order: times 2.0, 1.5 and 1.5 with orders 4,
        // 6 and 5 run as 5, 6, 4. The search restarts after a call because the call may add
        // entries and invalidate iterators.
        auto due = data.delayedCalls.end();
        for (auto it = data.delayedCalls.begin(); it != data.delayedCalls.end(); ++it)
        {
            if (it->frameScheduled >= frame ||
                !IsDue(data.clocks.realClock, it->dueTime, data.clocks.unscaledDeltaTime))
            {
                continue;
            }
            if (due == data.delayedCalls.end() || it->dueTime < due->dueTime ||
                (it->dueTime == due->dueTime && it->order < due->order))
            {
                due = it;
            }
        }
        if (due == data.delayedCalls.end())
        {
            return;
        }
        // Moved out and erased before it runs, since the call may grow the vector that holds it.
        std::function<void()> call = std::move(due->call);
        data.delayedCalls.erase(due);
        if (call)
        {
            call();
        }
    }
}

} // namespace detail

using namespace detail;

// A delay of 0.5 at real clock 12.0 is due at 12.5. Zero or negative delays still wait for a later
// frame.
void World::DelayedCall(float realSeconds, std::function<void()> call)
{
    WorldData& data = Data();
    data.delayedCalls.push_back(DelayedCallEntry{data.clocks.realClock + static_cast<double>(realSeconds),
                                                 data.nextDelayedOrder++, data.clocks.frameCount,
                                                 std::move(call)});
}

} // namespace engine
