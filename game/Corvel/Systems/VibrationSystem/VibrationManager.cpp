/*
 * Keeps one on/off flag per world that decides whether haptics play. Initialize fills it from the
 * save, SetCanVibrate changes it and Vibrate reads it on each call.
 */
#include "Corvel/Systems/VibrationSystem/VibrationManager.h"

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Utilities/CorvelSaveKeys.h"
#include "engine/core/World.h"

namespace game
{

namespace
{
struct VibrationState
{
    bool canVibrate = true;
    engine::Event<> onVibrationStateChange;
};

VibrationState& State()
{
    return engine::WorldState<VibrationState>::Get();
}
} // namespace

void VibrationManager::Initialize()
{
    State().canVibrate = SaveManager::Load<bool>(CorvelSaveKeys::IsVibrationOn, true);
}

bool VibrationManager::CanVibrate()
{
    return State().canVibrate;
}

void VibrationManager::SetCanVibrate(bool value)
{
    VibrationState& state = State();
    // The flag changes before the event is raised, so a listener calling CanVibrate sees the new
    // value. The event is raised even when the value is unchanged.
    state.canVibrate = value;
    state.onVibrationStateChange.Invoke();
    SaveManager::Save<bool>(CorvelSaveKeys::IsVibrationOn, value);
}

engine::Event<>& VibrationManager::OnVibrationStateChange()
{
    return State().onVibrationStateChange;
}

void VibrationManager::Vibrate(engine::HapticTypes type)
{
    if (State().canVibrate)
    {
        engine::Haptics::Play(type);
    }
}

} // namespace game
