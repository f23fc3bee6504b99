#pragma once
// VibrationManager: the haptics switch in front of the device's haptics. The switch is loaded from
// "TMP_V" at launch (on by default) and saved whenever it is set; Vibrate plays a pattern only while
// it is on. The game itself never asks for a vibration.

#include "engine/core/Event.h"
#include "engine/platform/Haptics.h"

namespace game
{

class VibrationManager
{
public:
    // Launch initializer: loads the switch.
    static void Initialize();

    static bool CanVibrate();
    // Stores the switch, raises OnVibrationStateChange and saves it.
    static void SetCanVibrate(bool value);
    static engine::Event<>& OnVibrationStateChange();

    static void Vibrate(engine::HapticTypes type);
};

} // namespace game
