#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

namespace engine
{

namespace
{

struct EventSystemState
{
    float dragThreshold = 10.0f;
    std::vector<UiRaycastHit> hits;
    std::vector<UiRaycastHit> canvasHits;
};

EventSystemState& State()
{
    return WorldState<EventSystemState>::Get();
}

} // namespace

float EventSystem::DragThreshold()
{
    return State().dragThreshold;
}

void EventSystem::SetDragThreshold(float pixels)
{
    State().dragThreshold = pixels > 0.0f ? pixels : 0.0f;
}

const std::vector<UiRaycastHit>& EventSystem::RaycastAll(Vector2 screenPoint)
{
    EventSystemState& state = State();
    state.hits.clear();
    const std::vector<Canvas*>& canvases = Canvas::Enabled();
    // The canvas enabled last is drawn in front, so its hits come first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    {
        (*it)->Raycast(screenPoint, state.canvasHits);
        state.hits.insert(state.hits.end(), state.canvasHits.begin(), state.canvasHits.end());
    }
    return state.hits;
}

std::optional<PointerState> EventSystem::PrimaryPointer()
{
    if (Input::TouchCount() == 0)
    {
        return std::nullopt;
    }
    const Touch& touch = Input::GetTouch(0);
    PointerState pointer;
    pointer.position = touch.position;
    pointer.pressedThisFrame = touch.phase == TouchPhase::Began;
    pointer.releasedThisFrame = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    return pointer;
}

void EventSystem::Process() {}

} // namespace engine
