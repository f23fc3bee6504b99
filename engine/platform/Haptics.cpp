/*
 * Plays rumble patterns on one process-wide SDL device and records each request in the current
 * world. Play updates the record first and then drives the device if Open found one, so the counts
 * are the same on a machine with no haptics.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <SDL.h>

namespace engine
{

namespace
{
SDL_Haptic* device = nullptr;

struct HapticsRecord
{
    int played = 0;
    // Also what LastPlayed returns before anything was played; a PlayedCount of 0 tells the two
    // cases apart.
    HapticTypes last = HapticTypes::Selection;
};
} // namespace

bool Haptics::Open()
{
    // A repeated call does not start the subsystem again, so a single Close undoes any number of
    // successful Opens.
    if (device)
    {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0)
    {
        Log::Info("haptics", "no haptics here ({}); vibrations are not felt", SDL_GetError());
        return false;
    }
    device = SDL_NumHaptics() > 0 ? SDL_HapticOpen(0) : nullptr;
    if (!device || SDL_HapticRumbleInit(device) != 0)
    {
        Log::Info("haptics", "no haptic device that can rumble; vibrations are not felt");
        if (device)
        {
            SDL_HapticClose(device);
            device = nullptr;
        }
        // Balances the SDL_InitSubSystem above, since Close does nothing while device is null.
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        return false;
    }
    return true;
}

void Haptics::Close()
{
    if (device)
    {
        SDL_HapticClose(device);
        device = nullptr;
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

Haptics::Rumble Haptics::RumbleOf(HapticTypes type)
{
    switch (type)
    {
    case HapticTypes::Selection:
        return {0.3f, 15};
    case HapticTypes::Success:
        return {0.6f, 60};
    case HapticTypes::Warning:
        return {0.7f, 90};
    case HapticTypes::Failure:
        return {0.9f, 150};
    case HapticTypes::LightImpact:
        return {0.4f, 20};
    case HapticTypes::MediumImpact:
        return {0.6f, 30};
    case HapticTypes::HeavyImpact:
        return {1.0f, 45};
    case HapticTypes::RigidImpact:
        return {0.8f, 15};
    case HapticTypes::SoftImpact:
        return {0.4f, 50};
    }
    // Reached only by a value outside the enum, such as one cast from an integer; it gets a
    // middling rumble.
    return {0.5f, 30};
}

void Haptics::Play(HapticTypes type)
{
    HapticsRecord& record = WorldState<HapticsRecord>::Get();
    ++record.played;
    record.last = type;
    if (device)
    {
        Rumble rumble = RumbleOf(type);
        SDL_HapticRumblePlay(device, rumble.strength, rumble.milliseconds);
    }
}

int Haptics::PlayedCount()
{
    return WorldState<HapticsRecord>::Get().played;
}

HapticTypes Haptics::LastPlayed()
{
    return WorldState<HapticsRecord>::Get().last;
}

} // namespace engine
