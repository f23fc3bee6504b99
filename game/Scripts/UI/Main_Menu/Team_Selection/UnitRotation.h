#pragma once
// UnitRotation: the touch area over the team preview. A finger dragged across it spins the preview
// holder about its vertical axis; a new touch stops a running spin; released, the spin eases toward 1
// degree per second in its last direction, so the unit keeps turning slowly.
//
// The engine reports the mouse as a touch, so the touch path serves every device.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine
{
class GameObject;
}

namespace game
{

class UnitRotation : public engine::Behaviour,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler
{
public:
    // Authored: degrees per second per pixel a finger moves in a frame.
    float rotationSpeed = 1.0f;
    // Set by the menu's preview stage: the object turned.
    engine::ObjectRef<engine::GameObject> unitPreviewHolder;

    void OnPointerEnter(const engine::PointerEventData& event) override;
    void OnPointerExit(const engine::PointerEventData& event) override;
    void StopRotation() { rotationX = 0.0f; }

    // The current spin about the holder's vertical axis, degrees per second.
    float RotationX() const { return rotationX; }
    bool PlayerInput() const { return playerInput; }

protected:
    void Update() override;

private:
    void SlowDown(float deltaTime);

    float rotationX = 0.0f;
    bool playerInput = false;
};

} // namespace game
