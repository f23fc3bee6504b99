#pragma once
// Input: the touches and keys of the current frame, as the game polls them.
//
// Touches: every finger on the screen (the window's mouse acts as one finger while its left button
// is held), in the order they went down. Positions are pixels of engine::Screen, origin at the
// bottom-left corner, y up; a touch's delta is how far it moved since the previous frame.
// Phases: Began in the frame the finger went down, Moved in a frame it moved, Stationary in a frame
// it did not, Ended / Canceled in the frame it left (the touch is gone the frame after).
// Finger ids are small numbers: the lowest one no other touch holds, so a lifted finger's id is
// reused by the next one.
//
// Keys: pressed this frame, held, released this frame. Esc and the Android back key are both the
// back key, KeyCode::Escape.
//
// Frames: the backend calls BeginFrame once per frame before it feeds that frame's events, then the
// world runs its frame and reads the state. Tests feed touches and keys through the same calls, no
// window needed. The state belongs to the current world (World::Reset clears it).

#include "engine/core/Math.h"

#include <cstdint>
#include <span>

namespace engine
{

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

struct Touch
{
    int fingerId = 0;
    // Screen pixels, origin bottom-left.
    Vector2 position;
    // Pixels moved since the previous frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode
{
    None,
    Escape, // also the Android back key
    Return,
    Space,
    Tab,
    Backspace,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count,
};

class Input
{
public:
    // More fingers than this at once are ignored.
    static constexpr int MaxTouches = 10;

    // --- Polling -----------------------------------------------------------------------------------------
    static int TouchCount();
    // Index 0 .. TouchCount() - 1, oldest touch first.
    static const Touch& GetTouch(int index);
    static std::span<const Touch> Touches();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The back key (Esc, Android back) went down this frame.
    static bool BackKeyDown() { return GetKeyDown(KeyCode::Escape); }

    // --- Feeding (backends and tests) --------------------------------------------------------------------
    // Starts a frame: touches that ended or were cancelled go, the others turn stationary with no
    // delta, and the key presses and releases of the last frame are forgotten.
    static void BeginFrame();

    // `pointer` is the backend's own name for a finger (any number, unique while it is down).
    static void TouchDown(std::int64_t pointer, Vector2 screenPosition);
    static void TouchMove(std::int64_t pointer, Vector2 screenPosition);
    static void TouchUp(std::int64_t pointer, Vector2 screenPosition);

    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);

    // Focus loss: every touch is cancelled and every held key released, so nothing stays stuck.
    static void CancelAll();
};

} // namespace engine
