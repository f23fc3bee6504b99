/*
 * Turns drags and flicks into a clamped local x and keeps the screen's data in step with it. A
 * drag runs through Move, measured from savePos; its release goes to FastSwipe, which picks Snap
 * or MoveToTarget, and both end in SlideTo. The completion there stores savePos anew, so the next
 * drag starts where the camera came to rest. Flights also run Updater, which loops while isUpdate
 * is set.
 */
#include "Scripts/UI/Characters_Screen/CameraController.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/CameraIsActiveEvent.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/UI/Characters_Screen/CharacterSpawner.h"
#include "Scripts/UI/Characters_Screen/CharactersScreenManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace game
{

int CameraController::RoundHalfEven(float value)
{
    const float down = std::floor(value);
    const float rest = value - down;
    int result = static_cast<int>(down);
    // Halves go up just from an odd floor: 2.5 stays 2 and 3.5 becomes 4. The test is against 0,
    // not 1, because a negative odd number leaves -1: -0.5 has floor -1 and becomes 0.
    if (rest > 0.5f || (rest == 0.5f && result % 2 != 0))
    {
        ++result;
    }
    return result;
}

int CameraController::FocusIndex(float localX, float step, int lastIndex)
{
    // Keeps a zero, negative or NaN step out of the division below.
    if (!(step > 0.0f))
    {
        return 0;
    }
    return std::clamp(RoundHalfEven(localX / step), 0, std::max(lastIndex, 0));
}

int CameraController::FlickCount(float dirX, int rosterLength)
{
    // With a roster of 5, a flick of -0.5 gives 0.5 * 4 = 2 characters on.
    return RoundHalfEven(-dirX * static_cast<float>(rosterLength - 1));
}

float CameraController::DraggedX(float savedX, float dirX, float power, float step, int lastIndex,
                                 float beyondLimit)
{
    // Step 3 and last index 4 put the last character at 12, so a limit of 1 keeps x between -1 and
    // 13.
    const float last = step * static_cast<float>(std::max(lastIndex, 0));
    return std::clamp(savedX - dirX * power, -beyondLimit, last + beyondLimit);
}

void CameraController::Awake()
{
    if (const CharacterSpawner* spawner = characterSpawner.Get())
    {
        step = spawner->step;
    }
    charactersCount = std::max(static_cast<int>(UnitManager::UnitDataArray().size()) - 1, 0);
    savePos = GetTransform().localPosition;
}

void CameraController::Publish(bool active)
{
    PubSubManager::Publish(CameraIsActiveEvent{active});
}

int CameraController::FocusNow() const
{
    return FocusIndex(GetTransform().localPosition.x, step, charactersCount);
}

void CameraController::Move(engine::Vector2 dir, float swipePower)
{
    engine::Transform& transform = GetTransform();
    engine::Vector3 position = transform.localPosition;
    // Starts from savePos because dir covers the whole drag; adding it to the current x would
    // count earlier movement again.
    position.x = DraggedX(savePos.x, dir.x, swipePower, step, charactersCount, goingBeyondLimit);
    transform.localPosition = position;
    CheckUpdateData();
}

void CameraController::CheckUpdateData()
{
    if (CharactersScreenManager* screen = charactersScreenManager.Get())
    {
        screen->UpdateData(FocusNow());
    }
}

void CameraController::FastSwipe(engine::Vector2 velocity, engine::Vector2 dir)
{
    Publish(true);
    if (std::abs(velocity.x) <= velocityCheck)
    {
        Snap();
        return;
    }
    const int n = FlickCount(dir.x, charactersCount + 1);
    // Counts from the last target, not from the character the drag has reached: target 3 plus 4 in
    // a roster of 5 stops at 4.
    target = std::clamp(target + n, 0, charactersCount);
    savePos = GetTransform().localPosition;
    MoveToTarget(target);
}

void CameraController::Snap()
{
    savePos = GetTransform().localPosition;
    target = FocusNow();
    SlideTo(target, false);
}

void CameraController::MoveToTarget(int t)
{
    engine::Tween::Kill(GetTransform());
    isUpdate = true;
    target = std::clamp(t, 0, charactersCount);
    Publish(true);
    SlideTo(target, true);
    // isUpdate is true again by now, so an earlier Updater would keep looping beside the new one.
    StopRoutine(updater);
    updater = StartRoutine(Updater());
}

void CameraController::SlideTo(int index, bool flight)
{
    engine::Transform& transform = GetTransform();
    engine::Vector3 to = transform.localPosition;
    to.x = step * static_cast<float>(index);
    engine::Tween::MoveLocal(transform, to, timeSwipe)
        .OnComplete(
            [this, index, flight]
            {
                if (flight)
                {
                    isUpdate = false;
                }
                savePos = GetTransform().localPosition;
                if (CharactersScreenManager* screen = charactersScreenManager.Get())
                {
                    screen->UpdateData(index);
                }
                Publish(false);
            });
}

engine::Routine CameraController::Updater()
{
    CheckUpdateData();
    while (isUpdate)
    {
        co_await engine::NextFrame{};
        CheckUpdateData();
    }
}

void CameraController::Stop()
{
    engine::Tween::Kill(GetTransform());
    StopRoutine(updater);
    isUpdate = false;
    savePos = GetTransform().localPosition;
    Publish(false);
}

} // namespace game
