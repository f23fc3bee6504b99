#pragma once
// Host component of the offline timer: turns app focus and pause changes into its two halves.

#include "engine/core/Component.h"

namespace game
{

class OfflineManagerBehaviour : public engine::Behaviour
{
protected:
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
};

} // namespace game
