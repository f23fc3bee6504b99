#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenData.h"

#include <algorithm>
#include <cmath>

// Running tweens: the values at a time, loops, sequences, completion and the frame's advance.

namespace engine::detail::tweening
{

namespace
{

bool IsForwardLoop(const TweenEntry& entry, std::int64_t loop)
{
    return entry.loopType == LoopType::Restart || loop % 2 == 0;
}

struct LoopPosition
{
    std::int64_t loop = 0;
    float progress = 0.0f; // raw progress within the loop, already reversed on backward Yoyo loops
};

LoopPosition Locate(const TweenEntry& entry, double time)
{
    double total = TotalDuration(entry);
    if (entry.duration <= 0.0f)
    {
        std::int64_t last = entry.loops < 0 ? 0 : std::max(entry.loops, 1) - 1;
        return {last, IsForwardLoop(entry, last) ? 1.0f : 0.0f};
    }
    std::int64_t loop = 0;
    double local = 0.0;
    if (total >= 0.0 && time >= total)
    {
        loop = std::max(entry.loops, 1) - 1;
        local = entry.duration;
    }
    else
    {
        double loops = std::floor(std::max(time, 0.0) / entry.duration);
        loop = static_cast<std::int64_t>(std::min(loops, 9.0e15));
        local = std::max(time, 0.0) - static_cast<double>(loop) * entry.duration;
    }
    float progress = Mathf::Clamp01(static_cast<float>(local / entry.duration));
    return {loop, IsForwardLoop(entry, loop) ? progress : 1.0f - progress};
}

float Blend(float from, float to, float t)
{
    return engine::BlendExact(from, to, t);
}

Vector3 Blend(Vector3 from, Vector3 to, float t)
{
    return {Blend(from.x, to.x, t), Blend(from.y, to.y, t), Blend(from.z, to.z, t)};
}

Quaternion Blend(Quaternion from, Quaternion to, float t)
{
    if (t == 0.0f)
    {
        return from;
    }
    if (t == 1.0f)
    {
        return to;
    }
    // Turn by a fraction of the shortest rotation from `from` to `to`; unlike Slerp this extrapolates,
    // so Back and Elastic eases overshoot rotations as they do positions.
    Quaternion delta = (to * from.Inverse()).Normalized();
    if (delta.w < 0.0f)
    {
        delta = {-delta.x, -delta.y, -delta.z, -delta.w};
    }
    float sine = std::sqrt(std::max(0.0f, 1.0f - delta.w * delta.w));
    if (sine < 1e-6f)
    {
        return to;
    }
    float angle = 2.0f * std::acos(Mathf::Clamp(delta.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    Vector3 axis{delta.x / sine, delta.y / sine, delta.z / sine};
    return (Quaternion::AngleAxis(angle * t, axis) * from).Normalized();
}

int Segments(const TweenEntry& entry)
{
    float count = std::round(static_cast<float>(std::max(entry.vibrato, 1)) * entry.duration);
    return std::clamp(static_cast<int>(count), 2, 1000);
}

// Punch waypoints: 0, then swings alternating between the punch and `elasticity` of it backwards,
// shrinking linearly, then 0.
Vector3 PunchWaypoint(const TweenEntry& entry, int index, int segments)
{
    if (index <= 0 || index >= segments)
    {
        return Vector3::Zero();
    }
    float sign = index % 2 == 1 ? 1.0f : -Mathf::Clamp01(entry.shape);
    float strength = static_cast<float>(segments - index) / static_cast<float>(segments - 1);
    return entry.toVector * (sign * strength);
}

Vector3 RandomDirection(Random& random)
{
    Vector3 direction = random.InsideUnitSphere().Normalized();
    return direction.SqrMagnitude() > 0.0f ? direction : Vector3::Up();
}

// Offset of a shake at `segment` and `segment + 1`. The waypoints come from the tween's own seed,
// so a shake is the same whenever it is evaluated and however the frames fall.
void ShakeWaypoints(const TweenEntry& entry, int segment, int segments, Vector3& start, Vector3& end)
{
    Random random(entry.seed);
    Vector3 direction;
    start = Vector3::Zero();
    end = Vector3::Zero();
    for (int index = 1; index <= segment + 1 && index < segments; ++index)
    {
        if (index == 1)
        {
            direction = RandomDirection(random);
        }
        else
        {
            Vector3 reverse = -direction;
            Vector3 axis = Vector3::Cross(reverse, RandomDirection(random)).Normalized();
            if (axis.SqrMagnitude() == 0.0f)
            {
                axis = Vector3::Cross(reverse, Vector3::Right()).Normalized();
            }
            float angle = random.Range(-entry.shape, entry.shape);
            direction = (Quaternion::AngleAxis(angle, axis) * reverse).Normalized();
        }
        float fade =
            entry.fadeOut ? static_cast<float>(segments - index) / static_cast<float>(segments - 1) : 1.0f;
        Vector3 waypoint = Vector3::Scale(direction, entry.toVector) * fade;
        if (index == segment)
        {
            start = waypoint;
        }
        if (index == segment + 1)
        {
            end = waypoint;
        }
    }
}

Vector3 Offset(const TweenEntry& entry, float progress)
{
    if (progress <= 0.0f || progress >= 1.0f)
    {
        return Vector3::Zero();
    }
    int segments = Segments(entry);
    float scaled = progress * static_cast<float>(segments);
    int segment = std::min(static_cast<int>(scaled), segments - 1);
    float within = scaled - static_cast<float>(segment);
    bool punch = entry.kind == Kind::PunchPosition || entry.kind == Kind::PunchRotation ||
                 entry.kind == Kind::PunchScale;
    Vector3 start;
    Vector3 end;
    if (punch)
    {
        start = PunchWaypoint(entry, segment, segments);
        end = PunchWaypoint(entry, segment + 1, segments);
    }
    else
    {
        ShakeWaypoints(entry, segment, segments, start, end);
    }
    return Vector3::Lerp(start, end, within);
}

bool AnimatesTransform(Kind kind)
{
    return kind != Kind::Call && kind != Kind::FloatCallback && kind != Kind::FloatReference &&
           kind != Kind::Sequence;
}

// The transform a transform tween animates (its target is always the transform's game object).
Transform* TransformOf(const TweenEntry& entry)
{
    Object* object = AnimatesTransform(entry.kind) ? entry.target.Get() : nullptr;
    return object ? &static_cast<GameObject*>(object)->transform : nullptr;
}

void Capture(TweenEntry& entry)
{
    Transform* transform = TransformOf(entry);
    switch (entry.kind)
    {
    case Kind::FloatReference:
        entry.fromValue = *entry.reference;
        break;
    case Kind::Position:
        entry.fromVector = transform->Position();
        break;
    case Kind::LocalPosition:
    case Kind::PunchPosition:
        entry.fromVector = transform->localPosition;
        break;
    case Kind::ShakePosition:
        entry.fromVector = transform->localPosition;
        entry.seed = State().random.NextUInt();
        break;
    case Kind::Rotation:
        entry.fromRotation = transform->Rotation();
        break;
    case Kind::LocalRotation:
    case Kind::PunchRotation:
        entry.fromRotation = transform->localRotation;
        break;
    case Kind::ShakeRotation:
        entry.fromRotation = transform->localRotation;
        entry.seed = State().random.NextUInt();
        break;
    case Kind::EulerRotation:
        entry.fromVector = transform->EulerAngles();
        break;
    case Kind::EulerLocalRotation:
        entry.fromVector = transform->localRotation.EulerAngles();
        break;
    case Kind::LocalScale:
    case Kind::PunchScale:
        entry.fromVector = transform->localScale;
        break;
    case Kind::ShakeScale:
        entry.fromVector = transform->localScale;
        entry.seed = State().random.NextUInt();
        break;
    case Kind::Call:
    case Kind::FloatCallback:
    case Kind::Sequence:
        break;
    }
}

// Sets a plain tween to eased progress `t`. User code runs last: `entry` may be gone after it.
void Apply(TweenEntry& entry, float t)
{
    Transform* transform = TransformOf(entry);
    switch (entry.kind)
    {
    case Kind::Call:
    case Kind::Sequence:
        return;
    case Kind::FloatCallback:
    {
        ValueCall call = entry.apply;
        float value = Blend(entry.fromValue, entry.toValue, t);
        if (call && *call)
        {
            (*call)(value);
        }
        return;
    }
    case Kind::FloatReference:
        *entry.reference = Blend(entry.fromValue, entry.toValue, t);
        return;
    case Kind::Position:
        transform->SetPosition(Blend(entry.fromVector, entry.toVector, t));
        return;
    case Kind::LocalPosition:
        transform->localPosition = Blend(entry.fromVector, entry.toVector, t);
        return;
    case Kind::Rotation:
        transform->SetRotation(Blend(entry.fromRotation, entry.toRotation, t));
        return;
    case Kind::LocalRotation:
        transform->localRotation = Blend(entry.fromRotation, entry.toRotation, t);
        return;
    case Kind::EulerRotation:
        transform->SetRotation(Quaternion::Euler(Blend(entry.fromVector, entry.toVector, t)));
        return;
    case Kind::EulerLocalRotation:
        transform->localRotation = Quaternion::Euler(Blend(entry.fromVector, entry.toVector, t));
        return;
    case Kind::LocalScale:
        transform->localScale = Blend(entry.fromVector, entry.toVector, t);
        return;
    case Kind::PunchPosition:
    case Kind::ShakePosition:
        transform->localPosition = entry.fromVector + Offset(entry, t);
        return;
    case Kind::PunchScale:
    case Kind::ShakeScale:
        transform->localScale = entry.fromVector + Offset(entry, t);
        return;
    case Kind::PunchRotation:
    case Kind::ShakeRotation:
    {
        Vector3 offset = Offset(entry, t);
        transform->localRotation =
            offset == Vector3::Zero() ? entry.fromRotation : entry.fromRotation * Quaternion::Euler(offset);
        return;
    }
    }
}

bool RenderAt(std::uint64_t id, double time);

void RunCompletion(std::uint64_t id)
{
    TweenEntry* entry = Find(id);
    if (!entry)
    {
        return;
    }
    PlainCall done = std::move(entry->onComplete);
    entry->onComplete = nullptr;
    if (done && *done)
    {
        (*done)();
    }
}

// Sets a tween inside a sequence to `time` seconds after its place on the timeline (its delay
// included); negative times put a started tween back on its start values. False when a target is gone.
bool RenderNested(std::uint64_t id, double time, bool forward)
{
    TweenEntry* entry = Find(id);
    if (!entry || entry->killed)
    {
        return true;
    }
    double local = time - entry->delay;
    if (local < 0.0)
    {
        if (!entry->started)
        {
            return true;
        }
        entry->completed = false;
        return RenderAt(id, 0.0);
    }
    double total = TotalDuration(*entry);
    bool reachedEnd = local >= total;
    if (!forward)
    {
        entry->completed = false;
    }
    if (!RenderAt(id, std::min(local, total)))
    {
        return false;
    }
    entry = Find(id);
    if (forward && reachedEnd && entry && !entry->killed && !entry->completed)
    {
        entry->completed = true;
        // A copy of the pointer, not of the functor: a looping sequence passes here on every loop.
        PlainCall done = entry->onComplete;
        if (done && *done)
        {
            (*done)();
        }
    }
    return true;
}

// Moves a sequence's timeline from `from` to `to` within one pass, setting the tweens it passes and
// running the callbacks it passes going forward. False when a target is gone.
bool Drive(std::uint64_t id, double from, double to)
{
    TweenEntry* entry = Find(id);
    if (!entry)
    {
        return true;
    }
    if (to >= from)
    {
        for (std::size_t i = 0; entry && i < entry->items.size(); ++i)
        {
            SequenceItem item = entry->items[i];
            if (item.tween == 0)
            {
                if (from < item.start && item.start <= to && item.callback && *item.callback)
                {
                    (*item.callback)();
                }
            }
            else if (to >= item.start && from - item.start < item.span)
            {
                if (!RenderNested(item.tween, to - item.start, true))
                {
                    return false;
                }
            }
            entry = Find(id);
            if (!entry || entry->killed)
            {
                return true;
            }
        }
        return true;
    }
    for (std::size_t i = entry->items.size(); entry && i-- > 0;)
    {
        SequenceItem item = entry->items[i];
        // A tween that ends before `to` keeps its end values: setting it would undo the later tweens
        // on the same property.
        bool stillDone = item.span > 0.0f && to - item.start >= item.span;
        if (item.tween != 0 && from > item.start && !stillDone)
        {
            if (!RenderNested(item.tween, to - item.start, false))
            {
                return false;
            }
        }
        entry = Find(id);
        if (!entry || entry->killed)
        {
            return true;
        }
        i = std::min(i, entry->items.size());
    }
    return true;
}

bool RenderSequence(std::uint64_t id, double time)
{
    TweenEntry* entry = Find(id);
    entry->started = true;
    LoopPosition position = Locate(*entry, time);
    auto timelineAt = [](const TweenEntry& sequence, float progress)
    { return static_cast<double>(Evaluate(sequence.ease, progress)) * sequence.duration; };
    double target = timelineAt(*entry, position.progress);

    if (entry->passLoop < 0)
    {
        entry->passLoop = 0;
        entry->passTime = -1.0;
    }
    if (position.loop < entry->passLoop)
    {
        // Rewound by an outer sequence: back to the start values, then forward again.
        double passTime = entry->passTime;
        entry->passLoop = 0;
        entry->passTime = -1.0;
        if (!Drive(id, passTime, 0.0))
        {
            return false;
        }
    }
    // Finish the passes the step went through (a long step may cross several; a bound keeps a stall
    // of an endless fast loop from running for ever).
    int passes = 0;
    while ((entry = Find(id)) && !entry->killed && entry->passLoop < position.loop)
    {
        if (++passes > 64)
        {
            entry->passLoop = position.loop - 1;
        }
        bool forward = IsForwardLoop(*entry, entry->passLoop);
        double end = forward ? entry->duration : 0.0;
        if (!Drive(id, entry->passTime, end))
        {
            return false;
        }
        if (!(entry = Find(id)) || entry->killed)
        {
            return true;
        }
        ++entry->passLoop;
        if (entry->loopType == LoopType::Restart)
        {
            if (!Drive(id, end, 0.0))
            {
                return false;
            }
            if (!(entry = Find(id)) || entry->killed)
            {
                return true;
            }
            entry->passTime = -1.0;
        }
        else
        {
            entry->passTime = IsForwardLoop(*entry, entry->passLoop) ? -1.0 : end;
        }
    }
    if (!entry || entry->killed)
    {
        return true;
    }
    double from = entry->passTime;
    entry->passTime = target;
    return Drive(id, from, target);
}

// Sets a tween to `time` seconds after its start (delay excluded). False when its target is gone.
bool RenderAt(std::uint64_t id, double time)
{
    TweenEntry* entry = Find(id);
    if (!entry)
    {
        return true;
    }
    if (entry->hasTarget && !entry->target)
    {
        return false;
    }
    if (entry->kind == Kind::Sequence)
    {
        return RenderSequence(id, time);
    }
    if (!entry->started)
    {
        Capture(*entry);
        entry->started = true;
    }
    LoopPosition position = Locate(*entry, time);
    Apply(*entry, Evaluate(entry->ease, position.progress));
    return true;
}

// Gives an endless tween a loop count that ends with the first forward pass ending at or after its
// present time, so that it can be completed like a finite one.
void EndLoops(TweenEntry& entry)
{
    if (entry.loops >= 0)
    {
        return;
    }
    double local = std::max(entry.clock - entry.delay, 0.0);
    double loop = entry.duration > 0.0f ? std::floor(local / entry.duration) : 0.0;
    if (entry.loopType == LoopType::Yoyo && static_cast<std::int64_t>(loop) % 2 == 1)
    {
        loop += 1.0;
    }
    entry.loops = static_cast<int>(std::min(loop + 1.0, 2.0e9));
}

void Advance()
{
    TweenState& state = WorldState<TweenState>::Get();
    std::size_t count = state.tweens.size();
    for (std::size_t i = 0; i < count && i < state.tweens.size(); ++i)
    {
        TweenEntry& entry = state.tweens[i];
        if (entry.killed || entry.sequence != 0)
        {
            continue;
        }
        std::uint64_t id = entry.id;
        if (entry.hasTarget && !entry.target)
        {
            KillTree(id);
            continue;
        }
        float step = entry.realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        entry.clock += step;
        // The start and the end count as reached a hundredth of a step early, as routine waits do.
        double slack = 0.01 * static_cast<double>(step);
        double local = entry.clock - entry.delay;
        if (local + slack < 0.0)
        {
            continue;
        }
        local = std::max(local, 0.0);
        double total = TotalDuration(entry);
        bool finished = total >= 0.0 && local + slack >= total;
        if (!RenderAt(id, finished ? total : local))
        {
            KillTree(id);
            continue;
        }
        TweenEntry* current = Find(id);
        if (finished && current && !current->killed)
        {
            KillTree(id);
            RunCompletion(id);
        }
    }
    auto& tweens = state.tweens;
    tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const TweenEntry& e) { return e.killed; }),
                 tweens.end());
}

} // namespace

TweenState& State()
{
    TweenState& state = WorldState<TweenState>::Get();
    if (!state.hooked)
    {
        state.hooked = true;
        state.tweens.reserve(64);
        World::AddFrameHook(FrameStage::Tweens, &Advance);
    }
    return state;
}

TweenEntry* Find(std::uint64_t id)
{
    if (id == 0)
    {
        return nullptr;
    }
    std::vector<TweenEntry>& tweens = State().tweens;
    auto found =
        std::lower_bound(tweens.begin(), tweens.end(), id,
                         [](const TweenEntry& entry, std::uint64_t wanted) { return entry.id < wanted; });
    return found != tweens.end() && found->id == id ? &*found : nullptr;
}

void KillTree(std::uint64_t id)
{
    TweenEntry* entry = Find(id);
    if (!entry)
    {
        return;
    }
    entry->killed = true;
    for (std::size_t i = 0; i < entry->items.size(); ++i)
    {
        std::uint64_t child = entry->items[i].tween;
        KillTree(child);
        entry = Find(id);
    }
}

void CompleteTree(std::uint64_t id)
{
    TweenEntry* entry = Find(id);
    if (!entry || entry->killed)
    {
        return;
    }
    EndLoops(*entry);
    bool rendered = RenderAt(id, TotalDuration(*entry));
    entry = Find(id);
    if (!entry || entry->killed)
    {
        return;
    }
    KillTree(id);
    if (rendered)
    {
        RunCompletion(id);
    }
}

// Stops the top-level tweens `roots`, collected beforehand; returns how many were still running.
int StopRoots(const std::vector<std::uint64_t>& roots, bool complete)
{
    int killed = 0;
    for (std::uint64_t root : roots)
    {
        TweenEntry* entry = Find(root);
        if (!entry || entry->killed)
        {
            continue;
        }
        ++killed;
        if (complete)
        {
            CompleteTree(root);
        }
        KillTree(root);
    }
    return killed;
}

std::uint64_t RootOf(const TweenEntry& entry)
{
    const TweenEntry* current = &entry;
    while (current->sequence != 0)
    {
        const TweenEntry* parent = Find(current->sequence);
        if (!parent)
        {
            break;
        }
        current = parent;
    }
    return current->id;
}

} // namespace engine::detail::tweening
