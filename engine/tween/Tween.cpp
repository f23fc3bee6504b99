/*
 * Creates tween entries in the shared state and changes them later through ids. Each factory adds
 * an entry, fills in the data its kind needs and returns a handle holding the id; handle methods
 * look the entry up again on each call. Sequences are entries too, and placing a tween links it to
 * its sequence and records a sorted item with its start and span. Setup must therefore come before
 * placement, and placement before the sequence starts. Bulk stops gather top-level ids first and
 * hand them to StopRoots.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenData.h"

#include <algorithm>
#include <memory>
#include <vector>

// Making, setting up, placing in sequences and stopping tweens: the public face of Tween.h.

namespace engine
{

using namespace detail::tweening;

namespace
{

// The returned reference is for filling in the entry at once; what callers pass on is the id. Id 0
// is kept to mean none: a default handle, a tween outside any sequence, or a callback item.
TweenEntry& Add(Object* target, Kind kind, float duration)
{
    TweenState& state = State();
    TweenEntry entry;
    entry.id = state.nextId++;
    entry.target = target;
    // Records that a target was given at all. Kill and IsTweening test this before they compare
    // the target itself.
    entry.hasTarget = target != nullptr;
    entry.kind = kind;
    entry.duration = std::max(duration, 0.0f);
    state.tweens.push_back(std::move(entry));
    return state.tweens.back();
}

TweenEntry& AddTransform(Transform& transform, Kind kind, float duration)
{
    return Add(&transform.GetGameObject(), kind, duration);
}

// Seconds a tween takes inside a sequence: its delay and all its loops.
float Span(const TweenEntry& entry)
{
    // A delay of 0.5 and a duration of 2 with 3 loops give 6.5 seconds. The delay counts once, not
    // per loop.
    return entry.delay + entry.duration * static_cast<float>(std::max(entry.loops, 1));
}

// A tween that can still be placed in a sequence: running on its own and not yet started.
TweenEntry* Placeable(std::uint64_t sequenceId, std::uint64_t tweenId)
{
    TweenEntry* sequence = Find(sequenceId);
    TweenEntry* tween = Find(tweenId);
    if (!sequence || sequence->killed || sequence->started)
    {
        Log::Error("tween", "a sequence can be built only before it starts");
        return nullptr;
    }
    // A clock above zero rules out a tween whose time has begun to run, even if started is still
    // false. The last test stops a sequence from being added to itself directly.
    if (!tween || tween->killed || tween->started || tween->clock > 0.0 || tween->sequence != 0 ||
        tween->id == sequenceId)
    {
        Log::Error("tween", "a tween joins a sequence only before it starts, and only one sequence");
        return nullptr;
    }
    // The tween may itself be a sequence, so the walk goes up through every enclosing one. If
    // sequence 7 already sits in 9, adding 9 to 7 meets id 9 on the second step and is refused.
    // Without this the parent links would form a ring and this walk would never end.
    for (const TweenEntry* parent = sequence; parent;
         parent = parent->sequence ? Find(parent->sequence) : nullptr)
    {
        if (parent->id == tweenId)
        {
            Log::Error("tween", "a sequence cannot hold itself");
            return nullptr;
        }
    }
    // The loop count is changed on the tween itself and the placement goes ahead. This has to
    // happen before Place measures the span.
    if (tween->loops < 0)
    {
        Log::Error("tween", "a tween with endless loops cannot be placed in a sequence; it runs once");
        tween->loops = 1;
    }
    return tween;
}

// Callers must have checked that the sequence exists and has not started. A tweenId of 0 marks a
// callback item, which has no span.
void Place(std::uint64_t sequenceId, float start, std::uint64_t tweenId, PlainCall callback)
{
    TweenEntry* tween = tweenId ? Find(tweenId) : nullptr;
    float span = tween ? Span(*tween) : 0.0f;
    if (tween)
    {
        tween->sequence = sequenceId;
    }
    TweenEntry* sequence = Find(sequenceId);
    start = std::max(start, 0.0f);
    // Items stay sorted by start time. upper_bound puts a new item after those with an equal
    // start, so callbacks placed at the same second keep the order in which they were added.
    auto at = std::upper_bound(sequence->items.begin(), sequence->items.end(), start,
                               [](float wanted, const SequenceItem& item) { return wanted < item.start; });
    sequence->items.insert(at, SequenceItem{start, span, tweenId, std::move(callback)});
    // The end only ever moves later. With a duration of 3, inserting a span of 1.5 at second 1
    // ends at 2.5 and leaves the duration at 3.
    sequence->duration = std::max(sequence->duration, start + span);
    // Callbacks leave lastStart alone, so a Join after AppendCallback still lines up with the last
    // tween.
    if (tween)
    {
        sequence->lastStart = start;
    }
}

} // namespace

// --- TweenHandle -------------------------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease)
{
    // With no entry for the id, the call changes nothing and still returns the handle for
    // chaining. The other setters work the same way.
    if (TweenEntry* entry = Find(id))
    {
        entry->ease = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds)
{
    if (TweenEntry* entry = Find(id))
    {
        entry->delay = std::max(seconds, 0.0f);
    }
    return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool realTime)
{
    if (TweenEntry* entry = Find(id))
    {
        entry->realTime = realTime;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType loopType)
{
    if (TweenEntry* entry = Find(id))
    {
        // The stored count is either -1 or at least 1: any negative input becomes -1, and 0
        // becomes 1.
        entry->loops = loops < 0 ? -1 : std::max(loops, 1);
        entry->loopType = loopType;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> call)
{
    if (TweenEntry* entry = Find(id))
    {
        // A second call replaces the earlier function; completions do not add up. For a tween made
        // by DelayedCall this slot already holds the delayed function.
        entry->onComplete = std::make_shared<const std::function<void()>>(std::move(call));
    }
    return *this;
}

void TweenHandle::Kill()
{
    KillTree(id);
}

void TweenHandle::Complete()
{
    TweenEntry* entry = Find(id);
    // A tween inside a sequence is left alone, since its time comes from the sequence; complete
    // the sequence instead.
    if (entry && entry->sequence == 0)
    {
        CompleteTree(id);
    }
}

bool TweenHandle::IsActive() const
{
    const TweenEntry* entry = Find(id);
    // An entry can still be found after it is marked killed, so finding it is not enough.
    return entry && !entry->killed;
}

float TweenHandle::Duration(bool includeLoops) const
{
    const TweenEntry* entry = Find(id);
    if (!entry)
    {
        return 0.0f;
    }
    if (!includeLoops)
    {
        return entry->duration;
    }
    return static_cast<float>(TotalDuration(*entry));
}

// --- Sequence ----------------------------------------------------------------------------------------

Sequence& Sequence::Append(TweenHandle tween)
{
    // Placeable runs first because it may cut endless loops to one, which changes the span.
    // Appending tweens of 2 and 1 seconds to an empty sequence starts them at 0 and 2 and gives a
    // duration of 3.
    if (Placeable(Id(), tween.Id()))
    {
        Place(Id(), Find(Id())->duration, tween.Id(), nullptr);
    }
    return *this;
}

Sequence& Sequence::Join(TweenHandle tween)
{
    if (Placeable(Id(), tween.Id()))
    {
        Place(Id(), Find(Id())->lastStart, tween.Id(), nullptr);
    }
    return *this;
}

Sequence& Sequence::Insert(float seconds, TweenHandle tween)
{
    if (Placeable(Id(), tween.Id()))
    {
        Place(Id(), seconds, tween.Id(), nullptr);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    TweenEntry* sequence = Find(Id());
    if (sequence && !sequence->started)
    {
        // No item is added for the gap. Only the end moves, and the next Append starts from there.
        sequence->duration += std::max(seconds, 0.0f);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    TweenEntry* sequence = Find(Id());
    if (sequence && !sequence->started)
    {
        float shift = std::max(seconds, 0.0f);
        // Every start moves by the same amount, so the items stay sorted. The duration and
        // lastStart must move along, or later Append and Join calls would land too early.
        for (SequenceItem& item : sequence->items)
        {
            item.start += shift;
        }
        sequence->duration += shift;
        sequence->lastStart += shift;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> call)
{
    TweenEntry* sequence = Find(Id());
    if (sequence && !sequence->started)
    {
        // With a span of 0 the callback sits exactly at the current end and does not lengthen the
        // timeline.
        Place(Id(), sequence->duration, 0, std::make_shared<const std::function<void()>>(std::move(call)));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> call)
{
    TweenEntry* sequence = Find(Id());
    if (sequence && !sequence->started)
    {
        // Place raises a negative time to 0, and a time beyond the current end extends the
        // sequence to it.
        Place(Id(), seconds, 0, std::make_shared<const std::function<void()>>(std::move(call)));
    }
    return *this;
}

// --- Tween -------------------------------------------------------------------------------------------

TweenHandle Tween::Value(Object* target, float from, float to, float duration,
                         std::function<void(float)> apply)
{
    TweenEntry& entry = Add(target, Kind::FloatCallback, duration);
    entry.fromValue = from;
    entry.toValue = to;
    entry.apply = std::make_shared<const std::function<void(float)>>(std::move(apply));
    return TweenHandle(entry.id);
}

TweenHandle Tween::Fade(Object* target, float& value, float to, float duration)
{
    TweenEntry& entry = Add(target, Kind::FloatReference, duration);
    // The address is kept, not a copy, so the float must not move while the tween runs. No start
    // value is stored here, unlike in Value.
    entry.reference = &value;
    entry.toValue = to;
    return TweenHandle(entry.id);
}

namespace
{
// The one shape of every plain transform tween: an entry on the transform's object and its end value.
TweenHandle TransformTo(Transform& transform, Kind kind, float duration, Vector3 to)
{
    TweenEntry& entry = AddTransform(transform, kind, duration);
    // Only the end is stored, because the start is read when the tween begins.
    entry.toVector = to;
    return TweenHandle(entry.id);
}

TweenHandle TransformTo(Transform& transform, Kind kind, float duration, Quaternion to)
{
    TweenEntry& entry = AddTransform(transform, kind, duration);
    // Callers may pass a quaternion that is not of unit length; the stored end rotation is
    // normalized.
    entry.toRotation = to.Normalized();
    return TweenHandle(entry.id);
}
} // namespace

TweenHandle Tween::Move(Transform& transform, Vector3 to, float duration)
{
    return TransformTo(transform, Kind::Position, duration, to);
}

TweenHandle Tween::MoveLocal(Transform& transform, Vector3 to, float duration)
{
    return TransformTo(transform, Kind::LocalPosition, duration, to);
}

TweenHandle Tween::Rotate(Transform& transform, Quaternion to, float duration)
{
    return TransformTo(transform, Kind::Rotation, duration, to);
}

TweenHandle Tween::Rotate(Transform& transform, Vector3 eulerDegrees, float duration, RotateMode mode)
{
    // A quaternion cannot hold whole turns, so in Fast mode (0, 450, 0) means the same as (0, 90,
    // 0). The other mode keeps the angles as a vector under its own kind, so the extra turn
    // survives.
    return mode == RotateMode::Fast
               ? TransformTo(transform, Kind::Rotation, duration, Quaternion::Euler(eulerDegrees))
               : TransformTo(transform, Kind::EulerRotation, duration, eulerDegrees);
}

TweenHandle Tween::RotateLocal(Transform& transform, Quaternion to, float duration)
{
    return TransformTo(transform, Kind::LocalRotation, duration, to);
}

TweenHandle Tween::RotateLocal(Transform& transform, Vector3 eulerDegrees, float duration, RotateMode mode)
{
    return mode == RotateMode::Fast
               ? TransformTo(transform, Kind::LocalRotation, duration, Quaternion::Euler(eulerDegrees))
               : TransformTo(transform, Kind::EulerLocalRotation, duration, eulerDegrees);
}

TweenHandle Tween::Scale(Transform& transform, Vector3 to, float duration)
{
    return TransformTo(transform, Kind::LocalScale, duration, to);
}

TweenHandle Tween::Scale(Transform& transform, float uniformScale, float duration)
{
    return Scale(transform, Vector3{uniformScale, uniformScale, uniformScale}, duration);
}

namespace
{
// Punches and shakes share this setup, but shape means different things: elasticity for a punch,
// randomness in degrees for a shake. The kind tells which. Here toVector holds the size of the
// swing, not an end value. Punches always pass fadeOut as true.
TweenHandle Vibration(Transform& transform, Kind kind, float duration, Vector3 amount, int vibrato,
                      float shape, bool fadeOut)
{
    TweenEntry& entry = AddTransform(transform, kind, duration);
    entry.toVector = amount;
    // At least one swing per second is kept, even for zero or negative input.
    entry.vibrato = std::max(vibrato, 1);
    entry.shape = shape;
    entry.fadeOut = fadeOut;
    entry.ease = Ease::Linear;
    return TweenHandle(entry.id);
}
} // namespace

TweenHandle Tween::PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato,
                                 float elasticity)
{
    return Vibration(transform, Kind::PunchPosition, duration, punch, vibrato, elasticity, true);
}

TweenHandle Tween::PunchRotation(Transform& transform, Vector3 punchDegrees, float duration, int vibrato,
                                 float elasticity)
{
    return Vibration(transform, Kind::PunchRotation, duration, punchDegrees, vibrato, elasticity, true);
}

TweenHandle Tween::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato,
                              float elasticity)
{
    return Vibration(transform, Kind::PunchScale, duration, punch, vibrato, elasticity, true);
}

TweenHandle Tween::ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato,
                                 float randomness, bool fadeOut)
{
    return Vibration(transform, Kind::ShakePosition, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle Tween::ShakeRotation(Transform& transform, float duration, Vector3 strengthDegrees, int vibrato,
                                 float randomness, bool fadeOut)
{
    return Vibration(transform, Kind::ShakeRotation, duration, strengthDegrees, vibrato, randomness, fadeOut);
}

TweenHandle Tween::ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato,
                              float randomness, bool fadeOut)
{
    return Vibration(transform, Kind::ShakeScale, duration, strength, vibrato, randomness, fadeOut);
}

TweenHandle Tween::DelayedCall(float delay, std::function<void()> call, Object* target)
{
    // The wait is the entry's delay, and the function is its completion, so the tween has no
    // length of its own. Killing it without completing therefore drops the call, while completing
    // it early runs the call at once.
    TweenEntry& entry = Add(target, Kind::Call, 0.0f);
    entry.delay = std::max(delay, 0.0f);
    entry.ease = Ease::Linear;
    entry.onComplete = std::make_shared<const std::function<void()>>(std::move(call));
    return TweenHandle(entry.id);
}

Sequence Tween::CreateSequence(Object* target)
{
    // The duration starts at 0 and grows as items are placed. Linear keeps the timeline's own time
    // even, so each child is shaped by its own ease alone unless SetEase changes this.
    TweenEntry& entry = Add(target, Kind::Sequence, 0.0f);
    entry.ease = Ease::Linear;
    return Sequence(entry.id);
}

int Tween::Kill(const Object* target, bool complete)
{
    // Null matches nothing, not even tweens made without a target; KillAll is the way to stop
    // those in bulk.
    if (!target)
    {
        return 0;
    }
    // Roots first collected, then stopped: completing one may run code that adds or kills tweens.
    std::vector<std::uint64_t> roots;
    for (const TweenEntry& entry : State().tweens)
    {
        if (!entry.killed && entry.hasTarget && entry.target.Get() == target)
        {
            // A match may sit deep in nested sequences, so its top-level entry is stopped instead.
            // Two matching tweens in one sequence and a third on its own give two roots, as the
            // search below drops the repeat.
            std::uint64_t root = RootOf(entry);
            if (std::find(roots.begin(), roots.end(), root) == roots.end())
            {
                roots.push_back(root);
            }
        }
    }
    return StopRoots(roots, complete);
}

int Tween::Kill(const Transform& transform, bool complete)
{
    return Kill(&transform.GetGameObject(), complete);
}

int Tween::KillAll(bool complete)
{
    std::vector<std::uint64_t> roots;
    for (const TweenEntry& entry : State().tweens)
    {
        // Taking only entries outside any sequence reaches each tree once, so no duplicate check
        // is needed. Ids are collected, not pointers, as completions may change the list.
        if (!entry.killed && entry.sequence == 0)
        {
            roots.push_back(entry.id);
        }
    }
    return StopRoots(roots, complete);
}

bool Tween::IsTweening(const Object* target)
{
    for (const TweenEntry& entry : State().tweens)
    {
        // Tweens inside sequences count too, and so do those still waiting to start.
        if (!entry.killed && entry.hasTarget && entry.target.Get() == target)
        {
            return true;
        }
    }
    return false;
}

int Tween::ActiveCount()
{
    int active = 0;
    for (const TweenEntry& entry : State().tweens)
    {
        active += !entry.killed && entry.sequence == 0 ? 1 : 0;
    }
    return active;
}

Random& Tween::RandomStream()
{
    return State().random;
}

} // namespace engine
