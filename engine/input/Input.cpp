/*
 * Holds the touches and key states of a frame in one InputState taken from the current world; the
 * feeding calls write it and the polling calls read it. Touches are packed in arrival order in two
 * parallel arrays, with a touch and its backend pointer at the same index. BeginFrame has to run
 * before a frame's events, because it drops finished touches and clears the press and release
 * flags that those events then set.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"

#include <array>
#include <cstddef>

namespace engine
{

namespace
{
// Count has to stay the last enumerator, since it sizes the key arrays.
constexpr std::size_t KeyCount = static_cast<std::size_t>(KeyCode::Count);

struct InputState
{
    // Only the first touchCount entries of touches and pointers are current; entries beyond may be
    // left over from earlier touches.
    std::array<Touch, Input::MaxTouches> touches{};
    std::array<std::int64_t, Input::MaxTouches> pointers{};
    int touchCount = 0;
    std::array<bool, KeyCount> held{};
    std::array<bool, KeyCount> down{};
    std::array<bool, KeyCount> up{};
};

InputState& State()
{
    return WorldState<InputState>::Get();
}

// Index of the live touch of `pointer` (one not yet ended), or -1.
int FindPointer(const InputState& state, std::int64_t pointer)
{
    for (int i = 0; i < state.touchCount; ++i)
    {
        const Touch& touch = state.touches[static_cast<std::size_t>(i)];
        if (state.pointers[static_cast<std::size_t>(i)] == pointer && touch.phase != TouchPhase::Ended &&
            touch.phase != TouchPhase::Canceled)
        {
            return i;
        }
    }
    return -1;
}

// Tries ids upward from 0 until no listed touch has it: with 0 and 2 in use the result is 1.
// Touches that ended this frame are still listed, so their ids come free only after the next
// BeginFrame.
int LowestFreeFingerId(const InputState& state)
{
    for (int id = 0;; ++id)
    {
        bool taken = false;
        for (int i = 0; i < state.touchCount; ++i)
        {
            taken |= state.touches[static_cast<std::size_t>(i)].fingerId == id;
        }
        if (!taken)
        {
            return id;
        }
    }
}

std::size_t KeyIndex(KeyCode key)
{
    // A code outside the enum lands in slot 0, the slot of None, which KeyDown and KeyUp refuse to
    // set.
    auto index = static_cast<std::size_t>(key);
    return index < KeyCount ? index : 0;
}
} // namespace

int Input::TouchCount()
{
    return State().touchCount;
}

const Touch& Input::GetTouch(int index)
{
    InputState& state = State();
    // Static, so the reference returned for a bad index stays valid. Its phase is the default
    // Began, so check the index against TouchCount first.
    static const Touch none{};
    if (index < 0 || index >= state.touchCount)
    {
        return none;
    }
    return state.touches[static_cast<std::size_t>(index)];
}

std::span<const Touch> Input::Touches()
{
    InputState& state = State();
    return {state.touches.data(), static_cast<std::size_t>(state.touchCount)};
}

bool Input::GetKeyDown(KeyCode key)
{
    return key != KeyCode::None && State().down[KeyIndex(key)];
}

bool Input::GetKey(KeyCode key)
{
    return key != KeyCode::None && State().held[KeyIndex(key)];
}

bool Input::GetKeyUp(KeyCode key)
{
    return key != KeyCode::None && State().up[KeyIndex(key)];
}

void Input::BeginFrame()
{
    InputState& state = State();
    int kept = 0;
    for (int i = 0; i < state.touchCount; ++i)
    {
        Touch touch = state.touches[static_cast<std::size_t>(i)];
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
        {
            continue;
        }
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
        // Survivors slide down over removed entries and keep their order: A, B (ended), C becomes
        // A, C. The pointer has to move with its touch, and kept never passes i, so no unread
        // entry is overwritten.
        state.pointers[static_cast<std::size_t>(kept)] = state.pointers[static_cast<std::size_t>(i)];
        state.touches[static_cast<std::size_t>(kept)] = touch;
        ++kept;
    }
    state.touchCount = kept;
    state.down.fill(false);
    state.up.fill(false);
}

void Input::TouchDown(std::int64_t pointer, Vector2 screenPosition)
{
    InputState& state = State();
    // A repeated down of a live pointer is ignored. A pointer that ended this frame may start a
    // second entry, as FindPointer skips finished touches, yet those still count toward MaxTouches
    // until BeginFrame.
    if (FindPointer(state, pointer) >= 0 || state.touchCount >= MaxTouches)
    {
        return;
    }
    auto slot = static_cast<std::size_t>(state.touchCount);
    state.touches[slot] = Touch{LowestFreeFingerId(state), screenPosition, {}, TouchPhase::Began};
    state.pointers[slot] = pointer;
    ++state.touchCount;
}

void Input::TouchMove(std::int64_t pointer, Vector2 screenPosition)
{
    InputState& state = State();
    int index = FindPointer(state, pointer);
    if (index < 0)
    {
        return;
    }
    Touch& touch = state.touches[static_cast<std::size_t>(index)];
    // Adds up over several moves in one frame: x going from 10 to 14 and then to 20 gives 4 + 6 =
    // 10.
    touch.deltaPosition = touch.deltaPosition + (screenPosition - touch.position);
    touch.position = screenPosition;
    // A finger that went down this frame reports Began until the next frame, moved or not.
    if (touch.phase != TouchPhase::Began)
    {
        touch.phase = TouchPhase::Moved;
    }
}

void Input::TouchUp(std::int64_t pointer, Vector2 screenPosition)
{
    InputState& state = State();
    int index = FindPointer(state, pointer);
    if (index < 0)
    {
        return;
    }
    Touch& touch = state.touches[static_cast<std::size_t>(index)];
    touch.deltaPosition = touch.deltaPosition + (screenPosition - touch.position);
    touch.position = screenPosition;
    // The entry stays listed until the next BeginFrame, so the game can see the end. A touch that
    // began in this same frame is then reported as Ended, not Began.
    touch.phase = TouchPhase::Ended;
}

void Input::KeyDown(KeyCode key)
{
    InputState& state = State();
    std::size_t index = KeyIndex(key);
    if (index == 0 || state.held[index])
    {
        return;
    }
    state.held[index] = true;
    state.down[index] = true;
}

void Input::KeyUp(KeyCode key)
{
    InputState& state = State();
    std::size_t index = KeyIndex(key);
    if (index == 0 || !state.held[index])
    {
        return;
    }
    // The down flag is left alone, so a key tapped within one frame reads as pressed and released,
    // but not held.
    state.held[index] = false;
    state.up[index] = true;
}

void Input::CancelAll()
{
    InputState& state = State();
    for (int i = 0; i < state.touchCount; ++i)
    {
        Touch& touch = state.touches[static_cast<std::size_t>(i)];
        // A touch that already ended normally this frame keeps Ended and is not reported as
        // cancelled.
        if (touch.phase != TouchPhase::Ended)
        {
            touch.phase = TouchPhase::Canceled;
        }
    }
    for (std::size_t i = 1; i < KeyCount; ++i)
    {
        if (state.held[i])
        {
            state.held[i] = false;
            state.up[i] = true;
        }
    }
}

} // namespace engine
