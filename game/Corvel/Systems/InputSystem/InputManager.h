#pragma once
// InputManager: the framework's polling layer over touches and keys. Once per frame its host
// component samples the first touch into a drag position (percent of the screen) and a virtual
// joystick, and calls the actions subscribed to keys.
//
// The game reads IsTouching and GetAxesDelta (the team preview turns with them); the rest is offered
// for screens that want it.

#include "Corvel/Systems/InputSystem/KeyEventType.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine
{
class Scene;
}

namespace game
{

class InputManager
{
public:
    // Longest joystick offset, in screen heights.
    static constexpr float MaxJoystickLength = 0.2f;

    // Launch initializer: empty subscriptions, the host component, the scene-unload hook.
    static void Initialize();

    // At least one finger is on the screen.
    static bool IsTouching();
    // How far the drag position moved since the last frame: percent of the screen times 100, so a
    // drag across the full width in one frame is 10000 on x.
    static engine::Vector2 GetAxesDelta();
    // The first touch in percent of the screen width and height (0..100); (0, 0) without a touch.
    static engine::Vector2 GetScreenTouchPosition();
    // The followed touch's offset from where it started, in screen heights, at most 0.2 long.
    static engine::Vector2 GetJoystickInput();
    // The first touch mapped to -1 (left / bottom edge) .. 1 (right / top edge); 0 without a touch.
    static float GetCenteredHorizontalAxisValue();
    static float GetCenteredVerticalAxisValue();

    // Calls `subscriberAction` whenever `key` passes the test of `eventType`. Subscriptions made with
    // `unregisterOnSceneUnload` are dropped when a scene unloads.
    static void Subscribe(KeyEventType eventType, engine::KeyCode key,
                          const engine::Action<>& subscriberAction, bool unregisterOnSceneUnload);
    // Removes one such subscription (the latest), whichever list it is in.
    static void Unsubscribe(KeyEventType eventType, engine::KeyCode key,
                            const engine::Action<>& subscriberAction);
    // Calls the actions subscribed to `key` and `eventType` as if the key had passed its test.
    static void SimulateKeyPress(KeyEventType eventType, engine::KeyCode key);

    // The per-frame step the host component runs: joystick, drag position, key actions.
    static void Check();

private:
    static void CheckJoystick();
    static void CheckAxes();
    static void CheckKeys();
    static void HandleSceneUnloaded(const engine::Scene& scene);
};

} // namespace game
