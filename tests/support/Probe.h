#pragma once
// Probe: a behaviour that writes every lifecycle step it receives into the world's journal as
// "<object name>.<step>", so a test can compare the exact order of Awake, OnEnable, Start and the rest.
// Each step can also run a test's own action, to act from inside the frame (destroy, deactivate, spawn).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support
{

struct Journal
{
    std::vector<std::string> entries;
};

// The current world's journal; World::Reset clears it.
inline std::vector<std::string>& JournalEntries()
{
    return engine::WorldState<Journal>::Get().entries;
}

inline void Note(std::string entry)
{
    JournalEntries().push_back(std::move(entry));
}

class Probe : public engine::Behaviour
{
public:
    using Step = std::function<void(Probe&)>;

    Step onAwake;
    Step onEnable;
    Step onStart;
    Step onUpdate;
    Step onLateUpdate;
    Step onDisable;
    Step onDestroy;

    // Only Awake, OnEnable, Start, OnDisable and OnDestroy are noted unless this is set, so that
    // tests about creation order are not flooded by per-frame steps.
    bool noteFrames = false;

    // A value written by a test after AddComponent and read back in Awake.
    int authoredValue = 0;
    int valueSeenInAwake = -1;

protected:
    void Awake() override
    {
        valueSeenInAwake = authoredValue;
        Record("Awake", onAwake);
    }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void Update() override
    {
        if (noteFrames)
        {
            Note(Label("Update"));
        }
        Run(onUpdate);
    }
    void LateUpdate() override
    {
        if (noteFrames)
        {
            Note(Label("LateUpdate"));
        }
        Run(onLateUpdate);
    }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }

private:
    std::string Label(std::string_view step) const { return GetGameObject().name + "." + std::string(step); }
    void Record(std::string_view step, const Step& action)
    {
        Note(Label(step));
        Run(action);
    }
    void Run(const Step& action)
    {
        if (action)
        {
            action(*this);
        }
    }
};

// An object with one probe; `active` as GameObject::Create takes it.
inline Probe* MakeProbe(std::string name, engine::Transform* parent = nullptr, bool active = true)
{
    return engine::GameObject::Create(std::move(name), parent, active)->AddComponent<Probe>();
}

} // namespace testing_support
