#pragma once
// OfflineManager: the offline timer. When the app loses focus or is paused, its host component
// stores the local time under "TMP_LTO" and raises OnGoToOffline (the currency saves itself on it).
// At launch and whenever the app comes back it measures the time away and raises OnReturnFromOffline
// and, past the minimum, OnOfflineThresholdReached; nothing in the game listens to those two.

#include "Corvel/Systems/OfflineSystem/OfflineSettings.h"
#include "engine/core/Event.h"

namespace game
{

class OfflineManager
{
public:
    static void Initialize();

    static engine::Event<>& OnGoToOffline();
    // Seconds away, clamped to the settings' maximum.
    static engine::Event<double>& OnReturnFromOffline();
    static engine::Event<double>& OnOfflineThresholdReached();

    // The host component's two halves.
    static void GoOffline();
    static void ComeBackOnline();

    static const OfflineSettings& Settings();
};

} // namespace game
