/*
 * Keeps both settings in per-world state, so reads during play do not touch the save store. Load
 * fills that state from saved values after checking them, and each setter updates the state and
 * the store together. A new interface scale also goes straight to the canvas, whereas shake is
 * read on demand through ShakeStrength.
 */
#include "Scripts/Helpers/PlayerPreferences.h"

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace game
{

namespace
{
struct Preferences
{
    ShakeMode shake = ShakeMode::On;
    int interfaceScale = 100;
};

Preferences& State()
{
    return engine::WorldState<Preferences>::Get();
}

bool IsKnownScale(int percent)
{
    // Only exact members of the list pass: 110 is refused although it lies between 100 and 115.
    return std::find(PlayerPreferences::InterfaceScales.begin(), PlayerPreferences::InterfaceScales.end(),
                     percent) != PlayerPreferences::InterfaceScales.end();
}

void ApplyScale(int percent)
{
    // The canvas takes a factor, not a percentage: 115 becomes 1.15.
    engine::Canvas::SetInterfaceScale(static_cast<float>(percent) / 100.0f);
}
} // namespace

void PlayerPreferences::Load()
{
    Preferences& state = State();
    const int shake = SaveManager::Load<int>(ShakeKey, static_cast<int>(ShakeMode::On));
    // The stored number is checked before the cast, so a saved 3 becomes On instead of an enum
    // value with no name. The test relies on the modes staying contiguous from On to Off.
    state.shake = shake >= static_cast<int>(ShakeMode::On) && shake <= static_cast<int>(ShakeMode::Off)
                      ? static_cast<ShakeMode>(shake)
                      : ShakeMode::On;
    const int scale = SaveManager::Load<int>(InterfaceScaleKey, 100);
    // The fallback changes only the state in memory; the stored value stays as it was until the
    // setter saves a new one.
    state.interfaceScale = IsKnownScale(scale) ? scale : 100;
    ApplyScale(state.interfaceScale);
}

ShakeMode PlayerPreferences::Shake()
{
    return State().shake;
}

void PlayerPreferences::SetShake(ShakeMode mode)
{
    // Refused before anything is stored, so a bad value leaves both the current mode and the save
    // untouched.
    if (mode < ShakeMode::On || mode > ShakeMode::Off)
    {
        return;
    }
    State().shake = mode;
    SaveManager::Save<int>(ShakeKey, static_cast<int>(mode));
}

float PlayerPreferences::ShakeStrength()
{
    switch (State().shake)
    {
    case ShakeMode::Reduced:
        return 0.5f;
    case ShakeMode::Off:
        return 0.0f;
    // On leaves the switch and shares the final return, so a value outside the enum would also
    // give full strength.
    case ShakeMode::On:
        break;
    }
    return 1.0f;
}

int PlayerPreferences::InterfaceScalePercent()
{
    return State().interfaceScale;
}

void PlayerPreferences::SetInterfaceScalePercent(int percent)
{
    if (!IsKnownScale(percent))
    {
        return;
    }
    State().interfaceScale = percent;
    SaveManager::Save<int>(InterfaceScaleKey, percent);
    ApplyScale(percent);
}

std::string_view PlayerPreferences::ShakeLabel(ShakeMode mode)
{
    switch (mode)
    {
    case ShakeMode::Reduced:
        return "REDUCED";
    case ShakeMode::Off:
        return "OFF";
    case ShakeMode::On:
        break;
    }
    return "ON";
}

} // namespace game
