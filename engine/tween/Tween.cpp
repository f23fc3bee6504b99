#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine
{

namespace
{

struct TweenEntry
{
    std::uint64_t id = 0;
    ObjectRef<Object> target;
    bool hasTarget = false;
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    bool killed = false;
    std::function<void(float)> apply; // gets the eased progress 0..1
    std::function<void()> onComplete;
};

struct TweenState
{
    std::vector<TweenEntry> tweens;
    std::uint64_t nextId = 1;
    bool hooked = false;
};

void Advance();

TweenState& State()
{
    TweenState& state = WorldState<TweenState>::Get();
    if (!state.hooked)
    {
        state.hooked = true;
        World::AddFrameHook(FramePhase::Update, &Advance);
    }
    return state;
}

TweenEntry* Find(std::uint64_t id)
{
    for (TweenEntry& entry : State().tweens)
    {
        if (entry.id == id)
        {
            return &entry;
        }
    }
    return nullptr;
}

TweenHandle Add(Object* target, float duration, std::function<void(float)> apply)
{
    TweenState& state = State();
    TweenEntry entry;
    entry.id = state.nextId++;
    entry.target = target;
    entry.hasTarget = target != nullptr;
    entry.duration = std::max(duration, 0.0f);
    entry.apply = std::move(apply);
    state.tweens.push_back(std::move(entry));
    return TweenHandle(state.tweens.back().id);
}

void Advance()
{
    TweenState& state = WorldState<TweenState>::Get();
    std::size_t count = state.tweens.size();
    for (std::size_t i = 0; i < count && i < state.tweens.size(); ++i)
    {
        TweenEntry& entry = state.tweens[i];
        if (entry.killed)
        {
            continue;
        }
        if (entry.hasTarget && !entry.target)
        {
            entry.killed = true;
            continue;
        }
        float step = entry.realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        if (entry.delay > 0.0f)
        {
            entry.delay -= step;
            if (entry.delay > 0.0f)
            {
                continue;
            }
            step = -entry.delay;
            entry.delay = 0.0f;
        }
        entry.elapsed += step;
        float t = entry.duration > 0.0f ? std::min(entry.elapsed / entry.duration, 1.0f) : 1.0f;
        std::uint64_t id = entry.id;
        if (entry.apply)
        {
            entry.apply(Evaluate(entry.ease, t));
        }
        // The call may have added tweens (moving the vector) or killed this one.
        TweenEntry* current = Find(id);
        if (!current || current->killed || t < 1.0f)
        {
            continue;
        }
        current->killed = true;
        std::function<void()> done = std::move(current->onComplete);
        if (done)
        {
            done();
        }
    }
    auto& tweens = state.tweens;
    tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const TweenEntry& e) { return e.killed; }),
                 tweens.end());
}

} // namespace

float Evaluate(Ease ease, float t)
{
    t = Mathf::Clamp01(t);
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
    case Ease::OutBack:
    {
        const float c1 = 1.70158f;
        const float c3 = c1 + 1.0f;
        return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
    }
    }
    return t;
}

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
        entry->delay = seconds;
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

TweenHandle& TweenHandle::OnComplete(std::function<void()> call)
{
    if (TweenEntry* entry = Find(id))
    {
        entry->onComplete = std::move(call);
    }
    return *this;
}

void TweenHandle::Kill()
{
    if (TweenEntry* entry = Find(id))
    {
        entry->killed = true;
    }
}

bool TweenHandle::IsActive() const
{
    const TweenEntry* entry = Find(id);
    return entry && !entry->killed;
}

TweenHandle Tween::Value(Object* target, float from, float to, float duration, std::function<void(float)> apply)
{
    return Add(target, duration, [from, to, apply = std::move(apply)](float t) { apply(Mathf::LerpUnclamped(from, to, t)); });
}

TweenHandle Tween::Move(Transform& transform, Vector3 to, float duration)
{
    GameObject* owner = &transform.GetGameObject();
    Vector3 from = transform.Position();
    ObjectRef<GameObject> ref(owner);
    return Add(owner, duration,
               [ref, from, to](float t)
               {
                   if (GameObject* object = ref.Get())
                   {
                       object->transform.SetPosition(Vector3::Lerp(from, to, t));
                   }
               });
}

TweenHandle Tween::MoveLocal(Transform& transform, Vector3 to, float duration)
{
    GameObject* owner = &transform.GetGameObject();
    Vector3 from = transform.localPosition;
    ObjectRef<GameObject> ref(owner);
    return Add(owner, duration,
               [ref, from, to](float t)
               {
                   if (GameObject* object = ref.Get())
                   {
                       object->transform.localPosition = Vector3::Lerp(from, to, t);
                   }
               });
}

TweenHandle Tween::Fade(Object* target, float& value, float to, float duration)
{
    float from = value;
    float* destination = &value;
    return Add(target, duration, [destination, from, to](float t) { *destination = Mathf::LerpUnclamped(from, to, t); });
}

TweenHandle Tween::DelayedCall(float delay, std::function<void()> call, Object* target)
{
    TweenHandle handle = Add(target, 0.0f, nullptr);
    handle.SetDelay(delay).SetEase(Ease::Linear).OnComplete(std::move(call));
    return handle;
}

int Tween::Kill(const Object* target)
{
    int killed = 0;
    for (TweenEntry& entry : State().tweens)
    {
        if (!entry.killed && entry.hasTarget && entry.target.Get() == target)
        {
            entry.killed = true;
            ++killed;
        }
    }
    return killed;
}

int Tween::KillAll()
{
    int killed = 0;
    for (TweenEntry& entry : State().tweens)
    {
        if (!entry.killed)
        {
            entry.killed = true;
            ++killed;
        }
    }
    return killed;
}

int Tween::ActiveCount()
{
    int active = 0;
    for (const TweenEntry& entry : State().tweens)
    {
        active += entry.killed ? 0 : 1;
    }
    return active;
}

} // namespace engine
