#pragma once
// ShakeManager: shakes the main camera on shots, impacts and explosions. A request is scaled by
// shakeMultiplier; while a shake runs, a weaker request is ignored and an equal or stronger one
// replaces it at once, so big blasts are never drowned by gunfire.

namespace game
{

class ShakeManager
{
public:
    static constexpr float DefaultShakeMultiplier = 0.3f;
    // Shape of every shake: vibrations per second and how far (degrees) each new direction may turn
    // from the reverse of the last one.
    static constexpr int Vibrato = 10;
    static constexpr float Randomness = 90.0f;

    // Remembers the main camera and makes the manager ready; the battle rig calls it when created.
    // A camera enabled later (or that of a new scene) is found at the next shake.
    static void Initialize();

    // A shake of the camera's local position for `time` seconds with strength shakeMultiplier x
    // `power` on each axis, fading out; ignored before Initialize or while a stronger shake runs.
    static void Shake(float power, float time);

    static float ShakeMultiplier();
    static void SetShakeMultiplier(float value);
    // Scaled power of the shake in progress; 0 when none is running.
    static float LastPower();
    static bool IsInitialized();
};

} // namespace game
