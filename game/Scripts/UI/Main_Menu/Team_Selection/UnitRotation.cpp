/*
 * Turns the preview holder each frame by a spin rate that touches set and SlowDown relaxes. The
 * enter and exit handlers only flip playerInput; Update combines that flag with the touch count to
 * choose between dragging, stopping and easing, then applies the rate scaled by the frame time.
 */
#include "Scripts/UI/Main_Menu/Team_Selection/UnitRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace game
{

void UnitRotation::OnPointerEnter(const engine::PointerEventData&)
{
    playerInput = true;
}

void UnitRotation::OnPointerExit(const engine::PointerEventData&)
{
    playerInput = false;
}

void UnitRotation::SlowDown(float deltaTime)
{
    const float sign = rotationX < 0.0f ? -1.0f : 1.0f;
    // Closes the frame's share of the gap: 61 degrees per second with a 0.1 s frame drops by 6 to
    // 55. The clamp keeps a frame longer than a second from overshooting.
    rotationX += (sign - rotationX) * std::clamp(deltaTime, 0.0f, 1.0f);
}

void UnitRotation::Update()
{
    const float deltaTime = engine::Time::DeltaTime();
    if (!playerInput)
    {
        SlowDown(deltaTime);
    }
    else if (engine::Input::TouchCount() == 1)
    {
        const engine::Touch& touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began && rotationX != 0.0f)
        {
            StopRotation();
        }
        else if (touch.phase == engine::TouchPhase::Moved)
        {
            rotationX = touch.deltaPosition.x * rotationSpeed;
        }
    }
    else if (engine::Input::TouchCount() >= 2)
    {
        StopRotation();
    }
    else
    {
        SlowDown(deltaTime);
    }

    if (engine::GameObject* holder = unitPreviewHolder.Get())
    {
        holder->transform.localRotation =
            holder->transform.localRotation * engine::Quaternion::Euler(0.0f, rotationX * deltaTime, 0.0f);
    }
}

} // namespace game
