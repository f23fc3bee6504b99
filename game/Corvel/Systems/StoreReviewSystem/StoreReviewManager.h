#pragma once
// StoreReviewManager: asks the player for a store review. It loads its settings at launch; nothing in
// the game asks yet.

#include "Corvel/Systems/StoreReviewSystem/StoreReviewSettings.h"

namespace game
{

class StoreReviewManager
{
public:
    static constexpr const char* SettingsPath = "Store Review System/Settings";

    static void Initialize();
    // Opens the settings' store link in the system browser; false when there is none or it is refused.
    static bool RequestStoreReviewFromLink();
    // The in-app review popup: none on this platform.
    static void RequestStoreReviewFromPopup() {}

    // The loaded settings (defaults before Initialize or when the asset is missing).
    static const StoreReviewSettings& Settings();
};

} // namespace game
