/*
 * Turns polled touches and keys into values to read and calls of subscribed actions. Initialize
 * empties the subscriptions and gives Check to the host component; Check then samples the
 * joystick, the drag position and the keys, in that order. The two touch samplers each remember a
 * finger id between frames, so a change of finger does not show up as a jump in the drag.
 * Subscriptions sit in two parallel tables, one lasting and one emptied when a scene unloads.
 * Samples, finger ids and tables share one per-world state object.
 */
#include "Corvel/Systems/InputSystem/InputManager.h"

#include "Corvel/CorvelCore.h"
#include "Corvel/Systems/InputSystem/InputManagerBehaviour.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace game
{

namespace
{
// Must match the number of KeyEventType values, since CheckKeys casts the indices 0 to 2 straight
// back to that enum.
constexpr std::size_t EventTypeCount = 3;

// Per event type, the actions of each key in subscription order.
using Subscriptions = std::array<std::map<engine::KeyCode, std::vector<engine::Action<>>>, EventTypeCount>;

struct InputManagerState
{
    engine::Vector2 currentAxesInput;
    engine::Vector2 previousAxesInput;
    engine::Touch touch;
    engine::Vector2 touchStartPosition;
    engine::Vector2 joystickInput;
    // -1 means that no finger is followed, so the next touch seen becomes the joystick's origin.
    int lastJoystickTouchFingerId = -1;
    int lastAxesTouchFingerId = -1;
    Subscriptions inputSubscribers;
    Subscriptions unregistrableInputSubscribers;
    // The frame's combined key action, kept so that calling it allocates nothing once it has grown.
    std::vector<engine::Action<>> combined;
    engine::Subscription sceneUnloaded;
};

InputManagerState& State()
{
    return engine::WorldState<InputManagerState>::Get();
}

engine::Vector2 ScreenSize()
{
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}

// Pixels to percent of the screen.
engine::Vector2 ToPercent(engine::Vector2 position)
{
    engine::Vector2 size = ScreenSize();
    return {position.x / size.x * 100.0f, position.y / size.y * 100.0f};
}

// Clamps so that the table index stays in bounds: a cast value of 7 lands on 2, the KeyUp slot.
std::size_t TypeIndex(KeyEventType eventType)
{
    return std::min(static_cast<std::size_t>(eventType), EventTypeCount - 1);
}

bool KeyPasses(KeyEventType eventType, engine::KeyCode key)
{
    switch (eventType)
    {
    case KeyEventType::KeyDown:
        return engine::Input::GetKeyDown(key);
    case KeyEventType::KeyHold:
        return engine::Input::GetKey(key);
    case KeyEventType::KeyUp:
        return engine::Input::GetKeyUp(key);
    }
    return false;
}

// Searches from the back, so the newest of several equal actions goes first. The base of a reverse
// iterator lies one past its element, hence the extra step before erasing: removing A from [A, B,
// A] erases index 2 and leaves [A, B]. A list that becomes empty stays in the map, and CheckKeys
// skips it.
bool RemoveLatest(Subscriptions& subscriptions, std::size_t type, engine::KeyCode key,
                  const engine::Action<>& action)
{
    auto entry = subscriptions[type].find(key);
    if (entry == subscriptions[type].end())
    {
        return false;
    }
    std::vector<engine::Action<>>& actions = entry->second;
    auto found = std::find(actions.rbegin(), actions.rend(), action);
    if (found == actions.rend())
    {
        return false;
    }
    actions.erase(std::next(found).base());
    return true;
}

// Appends without clearing, so that SimulateKeyPress can gather both tables into one list.
void Collect(const Subscriptions& subscriptions, std::size_t type, engine::KeyCode key,
             std::vector<engine::Action<>>& out)
{
    auto entry = subscriptions[type].find(key);
    if (entry != subscriptions[type].end())
    {
        out.insert(out.end(), entry->second.begin(), entry->second.end());
    }
}
} // namespace

void InputManager::Initialize()
{
    InputManagerState& state = State();
    for (std::size_t type = 0; type < EventTypeCount; ++type)
    {
        state.inputSubscribers[type].clear();
        state.unregistrableInputSubscribers[type].clear();
    }
    state.combined.reserve(16);
    auto* host = CorvelCore::InitializeManagerBehaviour<InputManagerBehaviour>();
    host->onUpdate = engine::Action<>::Bind<&InputManager::Check>();
    // Once per world, even if launched again.
    state.sceneUnloaded.Reset();
    state.sceneUnloaded = engine::SceneManager::SceneUnloaded().Add(
        engine::Action<const engine::Scene&>::Bind<&InputManager::HandleSceneUnloaded>());
}

bool InputManager::IsTouching()
{
    return engine::Input::TouchCount() > 0;
}

// Example: a drag from 40 to 42.5 percent of the width in one frame gives 250 on x.
engine::Vector2 InputManager::GetAxesDelta()
{
    const InputManagerState& state = State();
    return (state.currentAxesInput - state.previousAxesInput) * 100.0f;
}

engine::Vector2 InputManager::GetScreenTouchPosition()
{
    if (engine::Input::TouchCount() == 0)
    {
        return {};
    }
    return ToPercent(engine::Input::GetTouch(0).position);
}

engine::Vector2 InputManager::GetJoystickInput()
{
    return State().joystickInput;
}

// Example: a touch at x = 270 on a screen 1080 wide gives 2 * 270 / 1080 - 1 = -0.5.
float InputManager::GetCenteredHorizontalAxisValue()
{
    if (engine::Input::TouchCount() == 0)
    {
        return 0.0f;
    }
    return 2.0f * engine::Input::GetTouch(0).position.x / ScreenSize().x - 1.0f;
}

float InputManager::GetCenteredVerticalAxisValue()
{
    if (engine::Input::TouchCount() == 0)
    {
        return 0.0f;
    }
    return 2.0f * engine::Input::GetTouch(0).position.y / ScreenSize().y - 1.0f;
}

void InputManager::Subscribe(KeyEventType eventType, engine::KeyCode key,
                             const engine::Action<>& subscriberAction, bool unregisterOnSceneUnload)
{
    InputManagerState& state = State();
    Subscriptions& subscriptions =
        unregisterOnSceneUnload ? state.unregistrableInputSubscribers : state.inputSubscribers;
    subscriptions[TypeIndex(eventType)][key].push_back(subscriberAction);
}

// The lasting table is searched first; if the same action is in both, the scene-bound one remains
// until a second call or a scene unload.
void InputManager::Unsubscribe(KeyEventType eventType, engine::KeyCode key,
                               const engine::Action<>& subscriberAction)
{
    InputManagerState& state = State();
    std::size_t type = TypeIndex(eventType);
    if (!RemoveLatest(state.inputSubscribers, type, key, subscriberAction))
    {
        RemoveLatest(state.unregistrableInputSubscribers, type, key, subscriberAction);
    }
}

// Gathers into a local list instead of the shared combined one, because an action that CheckKeys
// is running may call this while the shared list is being iterated.
void InputManager::SimulateKeyPress(KeyEventType eventType, engine::KeyCode key)
{
    InputManagerState& state = State();
    std::size_t type = TypeIndex(eventType);
    // A copy, so that actions may change the subscriptions while they run.
    std::vector<engine::Action<>> actions;
    Collect(state.inputSubscribers, type, key, actions);
    Collect(state.unregistrableInputSubscribers, type, key, actions);
    for (const engine::Action<>& action : actions)
    {
        action();
    }
}

// Keys come last, so their actions read the joystick and drag values of this frame, not of the one
// before.
void InputManager::Check()
{
    CheckJoystick();
    CheckAxes();
    CheckKeys();
}

// The frame that picks up a finger only records where it is and leaves the input at zero. Later
// frames look that finger up by id, not by index, because other touches may come and go around it.
void InputManager::CheckJoystick()
{
    InputManagerState& state = State();
    // Cleared up front, so each early return below leaves a centred joystick.
    state.joystickInput = {};
    if (engine::Input::TouchCount() == 0)
    {
        return;
    }
    if (state.lastJoystickTouchFingerId == -1)
    {
        state.touch = engine::Input::GetTouch(0);
        state.lastJoystickTouchFingerId = state.touch.fingerId;
        state.touchStartPosition = state.touch.position;
        return;
    }
    for (const engine::Touch& touch : engine::Input::Touches())
    {
        if (touch.fingerId != state.lastJoystickTouchFingerId)
        {
            continue;
        }
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
        {
            // Letting go of the id makes the next frame with a touch pick a finger and an origin
            // again.
            state.lastJoystickTouchFingerId = -1;
            return;
        }
        if (touch.phase == engine::TouchPhase::Began)
        {
            // Finger ids are reused: a new finger with the followed id starts from where it went down,
            // not from where the lifted one did.
            state.touchStartPosition = touch.position;
        }
        state.touch = touch;
        engine::Vector2 size = ScreenSize();
        engine::Vector2 offset = touch.position - state.touchStartPosition;
        // The width cancels out on x, so both axes are in screen heights and equal pixel distances
        // weigh the same: on a 1080 by 1920 screen, 192 pixels along either axis give 0.1.
        engine::Vector2 input{offset.x / size.x * (size.x / size.y), offset.y / size.y};
        float length = input.Magnitude();
        if (length > MaxJoystickLength)
        {
            // Scales both components alike, which keeps the direction: a length of 0.4 is halved
            // to 0.2.
            input = input * (MaxJoystickLength / length);
        }
        state.joystickInput = input;
        return;
    }
}

// Copying current to previous first makes the delta zero for a frame with a resting finger or no
// touch; only a move by the same finger pulls the two apart.
void InputManager::CheckAxes()
{
    InputManagerState& state = State();
    state.previousAxesInput = state.currentAxesInput;
    if (engine::Input::TouchCount() == 0)
    {
        return;
    }
    const engine::Touch& first = engine::Input::GetTouch(0);
    engine::Vector2 position = ToPercent(first.position);
    // Another finger in first place, for example after the first was lifted, sets both positions
    // to its own. Without this the distance between the two fingers would count as a drag.
    if (first.fingerId != state.lastAxesTouchFingerId)
    {
        state.lastAxesTouchFingerId = first.fingerId;
        state.currentAxesInput = position;
        state.previousAxesInput = position;
    }
    if (first.phase == engine::TouchPhase::Moved)
    {
        state.currentAxesInput = position;
    }
    else if (first.phase == engine::TouchPhase::Began)
    {
        // A finger that goes down again under the remembered id passes the test above, so both
        // positions are set here as well.
        state.currentAxesInput = position;
        state.previousAxesInput = position;
    }
}

// Tests the keys first and runs the actions afterwards. The order is down, hold, up; within each,
// lasting subscriptions before scene-bound ones, then by key, then by time of subscription.
void InputManager::CheckKeys()
{
    InputManagerState& state = State();
    state.combined.clear();
    for (std::size_t type = 0; type < EventTypeCount; ++type)
    {
        auto eventType = static_cast<KeyEventType>(type);
        for (const Subscriptions* subscriptions :
             {&state.inputSubscribers, &state.unregistrableInputSubscribers})
        {
            for (const auto& [key, actions] : (*subscriptions)[type])
            {
                // The empty check spares the key query for lists that Unsubscribe has drained.
                if (!actions.empty() && KeyPasses(eventType, key))
                {
                    state.combined.insert(state.combined.end(), actions.begin(), actions.end());
                }
            }
        }
    }
    // Actions may subscribe or unsubscribe; that changes the lists, not this frame's combined action.
    for (const engine::Action<>& action : state.combined)
    {
        action();
    }
}

void InputManager::HandleSceneUnloaded(const engine::Scene& /*scene*/)
{
    for (auto& byKey : State().unregistrableInputSubscribers)
    {
        byKey.clear();
    }
}

} // namespace game
