#pragma once
// Haptics: short vibrations of the device, over SDL's haptic devices (a phone's vibrator, a game
// pad's rumble). Where there is none, or before Open, playing does nothing but count.
//
// The device belongs to the process and is used from the main thread; the count of requested
// patterns belongs to the current world (tests read it).

namespace engine
{

// The pattern types of a phone's haptics, from a light tick to a long buzz.
enum class HapticTypes
{
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

class Haptics
{
public:
    // Opens the first haptic device with a simple rumble; false (one log line) when there is none.
    static bool Open();
    static void Close();

    // Plays the pattern on the device if there is one.
    static void Play(HapticTypes type);

    // Patterns asked for in this world, heard or not.
    static int PlayedCount();
    static HapticTypes LastPlayed();

    // Strength (0..1) and length (milliseconds) of a pattern's rumble.
    struct Rumble
    {
        float strength;
        unsigned int milliseconds;
    };
    static Rumble RumbleOf(HapticTypes type);
};

} // namespace engine
