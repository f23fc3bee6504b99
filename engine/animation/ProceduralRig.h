#pragma once
// ProceduralRig: poses a model made of rigid parts (hips, torso, head, upper and lower limbs, each a
// child object with its own mesh) in code, from what the character's Animator is playing. Our
// characters carry no authored clips: a rig kind supplies one pose function per animator state
// (idle, run, shoot, die...), the rig calls the current state's function every frame with the
// state's time and the character's signals, and blends a change of state over a short cross-fade.
//
// Posing is presentation only. Rigs pose from a late-update hook, and only while a window presents
// frames (Application::IsPresenting); headless battles never pose, never build parts, and nothing
// the simulation reads (animator, agent, colliders) is touched, so a battle plays out the same with
// or without a window. A rig kind builds its parts in Build(), called on the first presented frame.
//
// A pose function writes, for each part, a turn (Euler degrees in the part's rest frame) and an
// offset (world units in its parent's space) away from the rest placement recorded by AddPart. The
// rig never allocates once built: poses are fixed-size values.

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <array>
#include <string_view>
#include <vector>

namespace engine
{

class GameObject;
class Transform;

// One part's placement relative to its rest placement.
struct RigPartPose
{
    // Degrees, applied z, then x, then y (as Quaternion::Euler), after the rest rotation.
    Vector3 euler;
    // World units, in the parent's space, added to the rest position.
    Vector3 offset;
};

struct RigPose
{
    static constexpr int MaxParts = 16;
    std::array<RigPartPose, MaxParts> parts{};

    RigPartPose& operator[](int part) { return parts[static_cast<std::size_t>(part)]; }
    const RigPartPose& operator[](int part) const { return parts[static_cast<std::size_t>(part)]; }

    // The pose `t` of the way from `from` to `to` (0 gives `from`).
    static void Lerp(const RigPose& from, const RigPose& to, float t, RigPose& out);
    bool IsFinite() const;
};

// What a pose function reads; filled by the rig every frame.
struct RigInput
{
    // Animator::StringToHash of the state's name; 0 without a state.
    int state = 0;
    int variant = 0;
    // Seconds since the state (or its variant) was entered, counted by the rig in game time.
    float stateSeconds = 0.0f;
    // The animator's normalised time of the state (loops plus fraction); without an animator the
    // seconds in the state.
    float normalizedTime = 0.0f;
    // Movement speed, world units per second.
    float speed = 0.0f;
    // The rig's own offset in [0, 1), so that copies of one model do not move in step.
    float phase = 0.0f;
    // Signals of the rig kind (aim, recoil, a fresh hit...), each nominally in [0, 1].
    std::array<float, 4> signals{};
};

using RigPoseFunction = void (*)(const RigInput& input, RigPose& pose);

struct RigStatePose
{
    int state = 0; // Animator::StringToHash of the state name
    RigPoseFunction pose = nullptr;
};

// A rig kind's poses: a static table, the first entry also serving states it does not list.
struct RigPoseSet
{
    const RigStatePose* entries = nullptr;
    int count = 0;

    RigPoseFunction Find(int state) const;
};

class ProceduralRig : public Behaviour
{
public:
    // Seconds a change of state (or of its variant) blends over. [Limit: >= 0]
    float crossFadeSeconds = 0.2f;
    // The poses of this rig kind; a static table that outlives the rig.
    const RigPoseSet* poses = nullptr;
    // The animator whose state is shown; without one the rig kind decides the state in ReadInput.
    ObjectRef<Animator> animator;

    // Records `part` with its current local placement as its rest; returns its index, or -1 (logged)
    // once MaxParts parts are known.
    int AddPart(Transform& part);
    int PartCount() const { return static_cast<int>(parts.size()); }
    // The part's transform; none when the index is unknown or the part is gone.
    Transform* Part(int index) const;
    // The index of the part whose object has this name; -1 when there is none.
    int FindPart(std::string_view partName) const;

    bool IsBuilt() const { return built; }
    const RigPose& CurrentPose() const { return current; }
    const RigInput& Input() const { return input; }

    // One frame of posing: read the input, pose the state, blend, write the parts.
    void Pose(float deltaSeconds);

    // Poses every enabled rig of the world; the late-update hook calls it with the frame's game time
    // while a window presents.
    static void PoseAll(float deltaSeconds);
    static int EnabledRigCount();

protected:
    // Makes the parts; called before the first pose, until it returns true.
    virtual bool Build() { return true; }
    // Fills `state`, `variant` and `normalizedTime` from the animator; rig kinds add their signals
    // (and may choose the state themselves). `stateSeconds` and `phase` are the rig's own.
    virtual void ReadInput(RigInput& frame);
    // Writes `pose` to the parts; rig kinds may place more after it (hands on a gun, recoil).
    virtual void ApplyPose(const RigPose& pose);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct PartSlot
    {
        ObjectRef<GameObject> object;
        Vector3 restPosition;
        Quaternion restRotation;
    };

    std::vector<PartSlot> parts;
    RigInput input;
    RigPose current;
    RigPose fadeFrom;
    RigPose target;
    float fadeElapsed = 0.0f;
    bool built = false;
    bool posedOnce = false;
    bool hasPhase = false;
};

} // namespace engine
