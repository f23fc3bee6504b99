/*
 * Measures how long the app was away from two readings of the local clock. GoOffline saves the
 * first and then tells its listeners; ComeBackOnline takes the second, limits the difference to
 * the settings and raises the return events. The host component drives both from focus and pause
 * changes, and Initialize runs the return half once for the launch.
 */
#include "Corvel/Systems/OfflineSystem/OfflineManager.h"

#include "Corvel/CorvelCore.h"
#include "Corvel/Systems/OfflineSystem/OfflineManagerBehaviour.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Utilities/CorvelSaveKeys.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game
{

namespace
{
struct OfflineState
{
    OfflineSettings defaults;
    OfflineSettings* settings = nullptr;
    engine::Event<> onGoToOffline;
    engine::Event<double> onReturnFromOffline;
    engine::Event<double> onThresholdReached;
    // Focus loss and pause often come together; one went-offline step per time away is enough.
    bool offline = false;
};

OfflineState& State()
{
    return engine::WorldState<OfflineState>::Get();
}
} // namespace

void OfflineSettings::Read(engine::AssetReader& reader)
{
    reader.Read("minimumTimeAway", minimumTimeAway);
    reader.Read("maximumTimeAway", maximumTimeAway);
}

// The minimum is corrected first because the maximum is compared with it: -5 and -10 both end up
// as 0. The result, 0 <= minimum <= maximum, is what the clamp in ComeBackOnline relies on.
void OfflineSettings::Validate(engine::AssetReader& reader)
{
    if (minimumTimeAway < 0)
    {
        reader.Error("minimumTimeAway", "must not be negative; using 0");
        minimumTimeAway = 0;
    }
    if (maximumTimeAway < minimumTimeAway)
    {
        reader.Error("maximumTimeAway", "must not be below minimumTimeAway; using minimumTimeAway");
        maximumTimeAway = minimumTimeAway;
    }
}

// Settings are loaded before ComeBackOnline, which would otherwise measure against the defaults.
void OfflineManager::Initialize()
{
    OfflineState& state = State();
    state.settings = engine::Assets::Load<OfflineSettings>("Offline System/Settings");
    CorvelCore::InitializeManagerBehaviour<OfflineManagerBehaviour>();
    ComeBackOnline();
}

const OfflineSettings& OfflineManager::Settings()
{
    OfflineState& state = State();
    return state.settings ? *state.settings : state.defaults;
}

engine::Event<>& OfflineManager::OnGoToOffline()
{
    return State().onGoToOffline;
}

engine::Event<double>& OfflineManager::OnReturnFromOffline()
{
    return State().onReturnFromOffline;
}

engine::Event<double>& OfflineManager::OnOfflineThresholdReached()
{
    return State().onThresholdReached;
}

void OfflineManager::GoOffline()
{
    OfflineState& state = State();
    if (state.offline)
    {
        return;
    }
    // Set before the event, so a listener that calls GoOffline again returns at once.
    state.offline = true;
    SaveManager::Save<double>(CorvelSaveKeys::LastTimeOnline, engine::Time::LocalTimeSeconds());
    state.onGoToOffline.Invoke();
}

void OfflineManager::ComeBackOnline()
{
    OfflineState& state = State();
    state.offline = false;
    double now = engine::Time::LocalTimeSeconds();
    // With no stored time the fallback is the present, so a first launch counts as zero seconds
    // away.
    double last = SaveManager::Load<double>(CorvelSaveKeys::LastTimeOnline, now);
    const OfflineSettings& settings = Settings();
    // A clock set back gives 0 instead of a negative time; with the default maximum, 100000
    // seconds count as 86400.
    double away = std::clamp(now - last, 0.0, static_cast<double>(settings.maximumTimeAway));
    state.onReturnFromOffline.Invoke(away);
    if (away >= static_cast<double>(settings.minimumTimeAway))
    {
        state.onThresholdReached.Invoke(away);
    }
}

void OfflineManagerBehaviour::OnApplicationFocus(bool hasFocus)
{
    if (hasFocus)
    {
        OfflineManager::ComeBackOnline();
    }
    else
    {
        OfflineManager::GoOffline();
    }
}

void OfflineManagerBehaviour::OnApplicationPause(bool paused)
{
    if (paused)
    {
        OfflineManager::GoOffline();
    }
    else
    {
        OfflineManager::ComeBackOnline();
    }
}

} // namespace game
