/*
 * Poses objects made of separate parts by computing their local transforms each presented frame.
 * Enabled rigs sit in a per-world registry, and a single frame hook walks it and calls Pose() on
 * each. Pose() builds the parts on first use, reads the state from the animator, runs that state's
 * pose function, blends from the pose shown before and writes the result relative to each part's
 * rest pose.
 */
#include "engine/animation/ProceduralRig.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

// Holds plain pointers, so a rig must be listed exactly while it is enabled; OnEnable adds it and
// OnDisable takes it out.
struct RigRegistry
{
    std::vector<ProceduralRig*> rigs;
    // Set by the first rig to enable. A second hook would pose each rig twice a frame and count
    // the frame's time twice.
    bool hookInstalled = false;
    // Rigs enabled so far in this world; spreads their phases without drawing random numbers.
    std::uint32_t phasesGiven = 0;
};

RigRegistry& Registry()
{
    return WorldState<RigRegistry>::Get();
}

void PoseWhilePresenting()
{
    if (Application::IsPresenting())
    {
        ProceduralRig::PoseAll(Time::DeltaTime());
    }
}

// Eases the cross-fade in and out, so a change of state has no visible kink.
float Smooth(float t)
{
    // The clamp keeps the curve within 0 to 1. A quarter of the way gives 0.156, half gives 0.5.
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

bool Finite(Vector3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

// Angles blend number by number, not along the shorter turn: halfway from 350 to 10 is 180.
void RigPose::Lerp(const RigPose& from, const RigPose& to, float t, RigPose& out)
{
    for (std::size_t i = 0; i < from.parts.size(); ++i)
    {
        out.parts[i].euler = Vector3::Lerp(from.parts[i].euler, to.parts[i].euler, t);
        out.parts[i].offset = Vector3::Lerp(from.parts[i].offset, to.parts[i].offset, t);
    }
}

bool RigPose::IsFinite() const
{
    return std::all_of(parts.begin(), parts.end(),
                       [](const RigPartPose& part) { return Finite(part.euler) && Finite(part.offset); });
}

// A state without an entry gets the first entry's pose, so entry 0 serves as the default. Null
// only when the set is empty.
RigPoseFunction RigPoseSet::Find(int state) const
{
    for (int i = 0; i < count; ++i)
    {
        if (entries[i].state == state)
        {
            return entries[i].pose;
        }
    }
    return count > 0 ? entries[0].pose : nullptr;
}

// Records the part's present local position and rotation as its rest pose, so place it before
// adding it. The returned index is also its slot in RigPose; -1 means the rig is full.
int ProceduralRig::AddPart(Transform& part)
{
    if (parts.size() >= static_cast<std::size_t>(RigPose::MaxParts))
    {
        Log::Error("animation", "rig of \"{}\" has no room for part \"{}\" ({} parts at most)",
                   GetGameObject().name, part.GetGameObject().name, RigPose::MaxParts);
        return -1;
    }
    parts.push_back(PartSlot{&part.GetGameObject(), part.localPosition, part.localRotation});
    return static_cast<int>(parts.size()) - 1;
}

Transform* ProceduralRig::Part(int index) const
{
    if (index < 0 || index >= PartCount())
    {
        return nullptr;
    }
    GameObject* object = parts[static_cast<std::size_t>(index)].object.Get();
    return object ? &object->transform : nullptr;
}

int ProceduralRig::FindPart(std::string_view partName) const
{
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const GameObject* object = parts[i].object.Get();
        if (object && object->name == partName)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ProceduralRig::Pose(float deltaSeconds)
{
    if (!built)
    {
        // A failed build is tried again at the next call, and nothing is posed until it succeeds.
        built = Build();
        if (!built)
        {
            return;
        }
    }
    // Saved first, because ReadInput overwrites both. A new variant of the same state starts a
    // fade but leaves `stateSeconds` running.
    const int previousState = input.state;
    const int previousVariant = input.variant;
    ReadInput(input);
    const bool stateChanged = !posedOnce || input.state != previousState;
    if (stateChanged)
    {
        input.stateSeconds = 0.0f;
    }
    else
    {
        input.stateSeconds += deltaSeconds;
    }
    if (stateChanged || input.variant != previousVariant)
    {
        // The first pose shows the state at once; later changes blend from what was shown.
        fadeFrom = current;
        fadeElapsed = posedOnce ? 0.0f : crossFadeSeconds;
    }
    else
    {
        fadeElapsed += deltaSeconds;
    }
    posedOnce = true;

    // Starts from a default pose, so parts the pose function leaves alone keep nothing from the
    // last frame.
    target = RigPose{};
    if (RigPoseFunction pose = poses ? poses->Find(input.state) : nullptr)
    {
        pose(input, target);
    }
    // With a 0.2 second fade, the frame of the change still shows the old pose; 0.05 seconds later
    // the new one has a weight of 0.156. Testing for above 0 also avoids dividing by 0.
    if (crossFadeSeconds > 0.0f && fadeElapsed < crossFadeSeconds)
    {
        RigPose::Lerp(fadeFrom, target, Smooth(fadeElapsed / crossFadeSeconds), current);
    }
    else
    {
        current = target;
    }
    ApplyPose(current);
}

void ProceduralRig::ReadInput(RigInput& frame)
{
    Animator* playing = animator.Get();
    if (!playing || !playing->RuntimeAnimatorController())
    {
        // With no controller playing, state and variant stay as they were and the seconds in the
        // state serve as the time.
        frame.normalizedTime = frame.stateSeconds;
        return;
    }
    const AnimatorStateInfo info = playing->GetCurrentStateInfo();
    frame.state = info.nameHash;
    frame.variant = info.variant;
    frame.normalizedTime = info.normalizedTime;
}

void ProceduralRig::ApplyPose(const RigPose& pose)
{
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        GameObject* object = parts[i].object.Get();
        if (!object)
        {
            continue;
        }
        const RigPartPose& part = pose.parts[i];
        // Computed from the rest pose each time, never from the last frame's transform, so offsets
        // do not add up.
        object->transform.localPosition = parts[i].restPosition + part.offset;
        object->transform.localRotation = parts[i].restRotation * Quaternion::Euler(part.euler);
    }
}

void ProceduralRig::OnEnable()
{
    RigRegistry& registry = Registry();
    if (!registry.hookInstalled)
    {
        registry.hookInstalled = true;
        World::AddFrameHook(FrameStage::Rigs, &PoseWhilePresenting);
    }
    // Given once per rig, so one that is disabled and enabled again keeps its phase.
    if (!hasPhase)
    {
        // Golden-ratio steps spread any number of rigs evenly over the cycle.
        hasPhase = true;
        // The first four rigs get 0, 0.618, 0.236 and 0.854.
        input.phase = std::fmod(static_cast<float>(registry.phasesGiven++) * 0.618034f, 1.0f);
    }
    registry.rigs.push_back(this);
    // A rig coming back (a pooled zombie) starts from its state's pose, without a fade from the past.
    posedOnce = false;
}

void ProceduralRig::OnDisable()
{
    auto& rigs = Registry().rigs;
    auto found = std::find(rigs.begin(), rigs.end(), this);
    if (found != rigs.end())
    {
        // Order does not matter for posing; swapping keeps removal cheap with big hordes.
        *found = rigs.back();
        rigs.pop_back();
    }
}

void ProceduralRig::PoseAll(float deltaSeconds)
{
    auto& rigs = Registry().rigs;
    // By index: a rig's first pose builds parts, which must not upset the walk.
    for (std::size_t i = 0; i < rigs.size(); ++i)
    {
        rigs[i]->Pose(deltaSeconds);
    }
}

int ProceduralRig::EnabledRigCount()
{
    return static_cast<int>(Registry().rigs.size());
}

} // namespace engine
