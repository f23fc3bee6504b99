#pragma once
// Boot: the first scene's component. One second after it starts (wall-clock time, frames keep
// running) it asks the scene flow for the main menu.

#include "engine/core/Component.h"

namespace game
{

class Boot : public engine::Behaviour
{
public:
    // Milliseconds of real time before the menu is requested.
    int waitMilliseconds = 1000;

protected:
    void Start() override;
};

} // namespace game
