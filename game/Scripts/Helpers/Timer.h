#pragma once
// Timer: a repeating countdown ticked by its owner once per frame with the scaled frame time. It
// triggers at most once per tick and discards the excess, so a long frame never fires it twice.

#include "engine/core/Event.h"

namespace game
{

class Timer
{
public:
    explicit Timer(float triggerSeconds) : triggerTime(triggerSeconds) {}

    engine::Event<> onTrigger;

    void Tick();
    float Elapsed() const { return timer; }
    float TriggerTime() const { return triggerTime; }

private:
    float timer = 0.0f;
    float triggerTime;
};

} // namespace game
