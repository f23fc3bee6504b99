#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace engine
{

namespace
{

enum class Kind : std::uint8_t
{
    Call, // nothing to animate: delayed calls
    FloatCallback,
    FloatReference,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    EulerRotation,      // FastBeyond360, world
    EulerLocalRotation, // FastBeyond360, local
    LocalScale,
    PunchPosition,
    PunchRotation,
    PunchScale,
    ShakePosition,
    ShakeRotation,
    ShakeScale,
    Sequence,
};

// User code stored in a tween is kept behind a shared pointer and called through a copy of it: the
// call may add tweens, which moves the entries, and a functor held inline would move under its own
// feet. Copying the pointer allocates nothing.
using ValueCall = std::shared_ptr<const std::function<void(float)>>;
using PlainCall = std::shared_ptr<const std::function<void()>>;

struct SequenceItem
{
    float start = 0.0f;
    float span = 0.0f;
    std::uint64_t tween = 0; // 0: a callback
    PlainCall callback;
};

struct TweenEntry
{
    std::uint64_t id = 0;
    std::uint64_t sequence = 0; // the sequence that drives this tween; 0 when it runs on its own
    ObjectRef<Object> target;
    bool hasTarget = false;
    Kind kind = Kind::Call;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool killed = false;
    bool started = false;   // start values read
    bool completed = false; // inside a sequence: completion already run in this pass
    int loops = 1;
    float duration = 0.0f;
    float delay = 0.0f;
    double clock = 0.0; // seconds since creation (tweens that run on their own)

    Vector3 fromVector;
    Vector3 toVector;
    Quaternion fromRotation;
    Quaternion toRotation;
    float fromValue = 0.0f;
    float toValue = 0.0f;
    float* reference = nullptr;
    int vibrato = 10;
    float shape = 1.0f; // elasticity of punches, randomness (degrees) of shakes
    bool fadeOut = true;
    std::uint32_t seed = 0;
    ValueCall apply;
    PlainCall onComplete;

    // Sequences.
    std::vector<SequenceItem> items; // ordered by start, then by insertion
    float lastStart = 0.0f;          // where Join places
    std::int64_t passLoop = -1;      // loop of the last render; -1 before the first
    double passTime = -1.0;          // timeline time of the last render in that loop; < 0 at a pass start
};

struct TweenState
{
    std::vector<TweenEntry> tweens; // ordered by id
    std::uint64_t nextId = 1;
    bool hooked = false;
    Random random{0x7ee4a11u};
};

void Advance();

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

TweenEntry& Add(Object* target, Kind kind, float duration)
{
    TweenState& state = State();
    TweenEntry entry;
    entry.id = state.nextId++;
    entry.target = target;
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

// Seconds of all loops; negative for endless loops.
double TotalDuration(const TweenEntry& entry)
{
    return entry.loops < 0 ? -1.0 : static_cast<double>(entry.duration) * entry.loops;
}

// Seconds a tween takes inside a sequence: its delay and all its loops.
float Span(const TweenEntry& entry)
{
    return entry.delay + entry.duration * static_cast<float>(std::max(entry.loops, 1));
}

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

// Interpolations that give exactly the end values at 0 and 1 (a + (b - a) * 1 need not be b in
// float) and extrapolate for the eases that overshoot.
float Blend(float from, float to, float t)
{
    if (t == 0.0f)
    {
        return from;
    }
    if (t == 1.0f)
    {
        return to;
    }
    return from + (to - from) * t;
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

float OutBounce(float t)
{
    const float n1 = 7.5625f;
    const float d1 = 2.75f;
    if (t < 1.0f / d1)
    {
        return n1 * t * t;
    }
    if (t < 2.0f / d1)
    {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1)
    {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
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
    if (!tween || tween->killed || tween->started || tween->clock > 0.0 || tween->sequence != 0 ||
        tween->id == sequenceId)
    {
        Log::Error("tween", "a tween joins a sequence only before it starts, and only one sequence");
        return nullptr;
    }
    for (const TweenEntry* parent = sequence; parent;
         parent = parent->sequence ? Find(parent->sequence) : nullptr)
    {
        if (parent->id == tweenId)
        {
            Log::Error("tween", "a sequence cannot hold itself");
            return nullptr;
        }
    }
    if (tween->loops < 0)
    {
        Log::Error("tween", "a tween with endless loops cannot be placed in a sequence; it runs once");
        tween->loops = 1;
    }
    return tween;
}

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
    auto at = std::upper_bound(sequence->items.begin(), sequence->items.end(), start,
                               [](float wanted, const SequenceItem& item) { return wanted < item.start; });
    sequence->items.insert(at, SequenceItem{start, span, tweenId, std::move(callback)});
    sequence->duration = std::max(sequence->duration, start + span);
    if (tween)
    {
        sequence->lastStart = start;
    }
}

} // namespace

float Evaluate(Ease ease, float t)
{
    if (t <= 0.0f)
    {
        return 0.0f;
    }
    if (t >= 1.0f)
    {
        return 1.0f;
    }
    const float back = 1.70158f;
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InSine:
        return 1.0f - std::cos(t * Mathf::PI / 2.0f);
    case Ease::OutSine:
        return std::sin(t * Mathf::PI / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(Mathf::PI * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
        return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InElastic:
    {
        const float period = 2.0f * Mathf::PI / 3.0f;
        return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * period);
    }
    case Ease::OutElastic:
    {
        const float period = 2.0f * Mathf::PI / 3.0f;
        return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * period) + 1.0f;
    }
    case Ease::InOutElastic:
    {
        const float period = 2.0f * Mathf::PI / 4.5f;
        float wave = std::sin((20.0f * t - 11.125f) * period);
        return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * wave) / 2.0f
                        : std::exp2(-20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
    }
    case Ease::InBack:
        return (back + 1.0f) * t * t * t - back * t * t;
    case Ease::OutBack:
        return 1.0f + (back + 1.0f) * std::pow(t - 1.0f, 3.0f) + back * std::pow(t - 1.0f, 2.0f);
    case Ease::InOutBack:
    {
        const float c2 = back * 1.525f;
        return t < 0.5f
                   ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                   : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

// --- TweenHandle -------------------------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease)
{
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
        entry->loops = loops < 0 ? -1 : std::max(loops, 1);
        entry->loopType = loopType;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> call)
{
    if (TweenEntry* entry = Find(id))
    {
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
    if (entry && entry->sequence == 0)
    {
        CompleteTree(id);
    }
}

bool TweenHandle::IsActive() const
{
    const TweenEntry* entry = Find(id);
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
        Place(Id(), sequence->duration, 0, std::make_shared<const std::function<void()>>(std::move(call)));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> call)
{
    TweenEntry* sequence = Find(Id());
    if (sequence && !sequence->started)
    {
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
    entry.toVector = to;
    return TweenHandle(entry.id);
}

TweenHandle TransformTo(Transform& transform, Kind kind, float duration, Quaternion to)
{
    TweenEntry& entry = AddTransform(transform, kind, duration);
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
TweenHandle Vibration(Transform& transform, Kind kind, float duration, Vector3 amount, int vibrato,
                      float shape, bool fadeOut)
{
    TweenEntry& entry = AddTransform(transform, kind, duration);
    entry.toVector = amount;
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
    TweenEntry& entry = Add(target, Kind::Call, 0.0f);
    entry.delay = std::max(delay, 0.0f);
    entry.ease = Ease::Linear;
    entry.onComplete = std::make_shared<const std::function<void()>>(std::move(call));
    return TweenHandle(entry.id);
}

Sequence Tween::CreateSequence(Object* target)
{
    TweenEntry& entry = Add(target, Kind::Sequence, 0.0f);
    entry.ease = Ease::Linear;
    return Sequence(entry.id);
}

int Tween::Kill(const Object* target, bool complete)
{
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
