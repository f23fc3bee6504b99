// The input service on injected touches and keys: the drag delta's edge cases, the joystick's
// clamp, and key subscriptions including those that end with the scene.

#include "Corvel/Systems/InputSystem/InputManager.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "support/CasePrinting.h"
#include "support/GameFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::Input;
using engine::KeyCode;
using engine::Vector2;
using game::InputManager;
using game::KeyEventType;
using testing_support::PrintTo;

// Touch positions below are written as fractions of these two, because the manager's results are
// relative to the screen size and not in pixels.
constexpr float W = engine::Screen::DefaultWidth;
constexpr float H = engine::Screen::DefaultHeight;

// Each test gets a fresh fixture whose base set-up runs before InputManager::Initialize. Input is
// injected through the static Input calls and has its effect only once a frame has run, so tests
// go through Frame and read the manager afterwards.
class InputManagerTest : public testing_support::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        InputManager::Initialize();
    }

    // One frame of the window loop: the frame's events between BeginFrame and the world's frame.
    static void Frame(const std::function<void()>& events = {})
    {
        // BeginFrame has to come before the events, so that they count as this frame's input when
        // RunFrames updates the world. Calling Frame() without events gives a frame with no new
        // input, in which a finger already down stays down and a pressed key stays held.
        Input::BeginFrame();
        if (events)
        {
            events();
        }
        RunFrames(1);
    }
};

// The name is looked up as an exact string, spaces included. The key subscription test below
// relies on the same string to find the host and keep it across a scene load.
TEST_F(InputManagerTest, TheHostComponentLivesUnderItsSpacedName)
{
    EXPECT_NE(engine::GameObject::Find("Input Manager Behaviour"), nullptr);
}

// A frame of a drag script: what happens to finger `pointer`, and the delta the frame must give.
struct DragStep
{
    // Rest injects nothing, so the pointer and position of such a step are ignored and only its
    // delta matters.
    enum Kind
    {
        Down,
        Move,
        Up,
        Rest
    } kind;
    std::int64_t pointer;
    Vector2 position;
    // Expected delta on a scale where a full screen width or height is 10000. Each axis is divided
    // by its own screen dimension, so moving by half the height gives 5000 whatever the width is.
    Vector2 delta;
};

struct DragCase
{
    // Becomes the suffix of the generated test's name, so it must be unique in the suite and hold
    // only characters that GoogleTest accepts there.
    const char* name;
    std::vector<DragStep> steps;
};

class InputManagerDrag : public InputManagerTest, public testing::WithParamInterface<DragCase>
{
};

// Plays the script one step per frame and reads the delta after every frame, including those where
// nothing moves. That catches a delta that stays behind after the movement has ended, as well as a
// wrong one.
TEST_P(InputManagerDrag, GivesTheDeltaOfEveryFrame)
{
    int frame = 0;
    for (const DragStep& step : GetParam().steps)
    {
        // The lambda captures the step by reference, which works because Frame calls it before
        // returning and does not keep it.
        Frame(
            [&]
            {
                switch (step.kind)
                {
                case DragStep::Down:
                    Input::TouchDown(step.pointer, step.position);
                    break;
                case DragStep::Move:
                    Input::TouchMove(step.pointer, step.position);
                    break;
                case DragStep::Up:
                    Input::TouchUp(step.pointer, step.position);
                    break;
                case DragStep::Rest:
                    break;
                }
            });
        Vector2 delta = InputManager::GetAxesDelta();
        // The tolerance is small against the scale of 10000, and leaves room only for float
        // rounding.
        EXPECT_NEAR(delta.x, step.delta.x, 1e-2f) << "frame " << frame;
        EXPECT_NEAR(delta.y, step.delta.y, 1e-2f) << "frame " << frame;
        ++frame;
    }
}

// A finger's first frame must give zero, since it has no earlier point to be compared with. In
// LiftAndTouchElsewhere the second finger lands at (500, 900) after the first left at (154, 100),
// and that jump must not show up as a drag; its next move of 27 then gives 500, just as 54 gave
// 1000 before. LiftAndAtOnceTouchElsewhere leaves out the resting frame between the two fingers,
// so the old point has to be forgotten without one.
INSTANTIATE_TEST_SUITE_P(Cases, InputManagerDrag,
                         testing::Values(DragCase{"StillTouch",
                                                  {{DragStep::Down, 1, {200, 300}, {0, 0}},
                                                   {DragStep::Rest, 1, {}, {0, 0}},
                                                   {DragStep::Rest, 1, {}, {0, 0}}}},
                                         DragCase{"FullWidthInOneFrame",
                                                  {{DragStep::Down, 1, {0, 480}, {0, 0}},
                                                   {DragStep::Move, 1, {W, 480}, {10000, 0}},
                                                   {DragStep::Rest, 1, {}, {0, 0}}}},
                                         DragCase{"HalfHeightDown",
                                                  {{DragStep::Down, 1, {270, H}, {0, 0}},
                                                   {DragStep::Move, 1, {270, H / 2}, {0, -5000}}}},
                                         DragCase{"LiftAndTouchElsewhere",
                                                  {{DragStep::Down, 1, {100, 100}, {0, 0}},
                                                   {DragStep::Move, 1, {154, 100}, {1000, 0}},
                                                   {DragStep::Up, 1, {154, 100}, {0, 0}},
                                                   {DragStep::Rest, 1, {}, {0, 0}},
                                                   {DragStep::Down, 2, {500, 900}, {0, 0}},
                                                   {DragStep::Move, 2, {527, 900}, {500, 0}}}},
                                         DragCase{"LiftAndAtOnceTouchElsewhere",
                                                  {{DragStep::Down, 1, {100, 100}, {0, 0}},
                                                   {DragStep::Up, 1, {100, 100}, {0, 0}},
                                                   {DragStep::Down, 2, {400, 800}, {0, 0}},
                                                   {DragStep::Rest, 2, {}, {0, 0}}}}),
                         [](const testing::TestParamInfo<DragCase>& test)
                         { return std::string(test.param.name); });

TEST_F(InputManagerTest, TouchPositionsReadAsPercentAndAsCentredAxes)
{
    EXPECT_EQ(InputManager::GetScreenTouchPosition(), (Vector2{0, 0}));
    // Without a touch the centred axis is 0, the middle, and not the -1 that a position of 0
    // percent would map to.
    EXPECT_EQ(InputManager::GetCenteredHorizontalAxisValue(), 0.0f);
    // A quarter of the width is 25 percent, and centred it is 0.25 * 2 - 1 = -0.5. The full height
    // is 100 percent, which is 1 on the centred axis.
    Frame([] { Input::TouchDown(1, {W / 4, H}); });
    EXPECT_TRUE(InputManager::IsTouching());
    EXPECT_EQ(InputManager::GetScreenTouchPosition(), (Vector2{25, 100}));
    EXPECT_FLOAT_EQ(InputManager::GetCenteredHorizontalAxisValue(), -0.5f);
    EXPECT_FLOAT_EQ(InputManager::GetCenteredVerticalAxisValue(), 1.0f);
}

TEST_F(InputManagerTest, TheJoystickFollowsTheFirstFingerInScreenHeightsAndIsClampedToAFifth)
{
    // The point of first contact becomes the joystick's origin, so the input is zero until the
    // finger moves away from it.
    Frame([] { Input::TouchDown(1, {270, 480}); });
    EXPECT_EQ(InputManager::GetJoystickInput(), (Vector2{0, 0}));
    // The finger moves sideways by a tenth of the height. The result must be 0.1 on x too, which
    // tells division by the height from division by the width.
    Frame([] { Input::TouchMove(1, {270 + 0.1f * H, 480}); });
    EXPECT_NEAR(InputManager::GetJoystickInput().x, 0.1f, 1e-5f) << "x in heights too";
    EXPECT_NEAR(InputManager::GetJoystickInput().y, 0.0f, 1e-5f);

    // The offset is measured from the origin, not from the previous frame: (0.3, 0.4) heights, of
    // length 0.5. Scaled down to a length of 0.2 it becomes (0.12, 0.16), whose ratio is still
    // 0.75; clamping each axis on its own would change it.
    Frame([] { Input::TouchMove(1, {270 + 0.3f * H, 480 + 0.4f * H}); });
    Vector2 clamped = InputManager::GetJoystickInput();
    EXPECT_NEAR(clamped.Magnitude(), InputManager::MaxJoystickLength, 1e-5f);
    EXPECT_NEAR(clamped.x / clamped.y, 0.75f, 1e-4f) << "clamping keeps the direction";

    Frame([] { Input::TouchUp(1, {270, 480}); });
    Frame();
    EXPECT_EQ(InputManager::GetJoystickInput(), (Vector2{0, 0}));
    // This finger starts at (0, 0), far from the first one's origin at (270, 480). Only an origin
    // taken anew gives 0.1 after the move.
    Frame([] { Input::TouchDown(2, {0, 0}); });
    Frame([] { Input::TouchMove(2, {0, 0.1f * H}); });
    EXPECT_NEAR(InputManager::GetJoystickInput().y, 0.1f, 1e-5f) << "a new finger starts a new joystick";
}

TEST_F(InputManagerTest, ATapThenANewFingerWithTheReusedIdStartsFromItsOwnPoint)
{
    // Press and release fall into the same frame, so the finger is already up when the manager
    // gets to look at it. Whatever the tap left behind must not serve as the next finger's origin,
    // or (270, 480) would read as a push away from (0, 0).
    Frame(
        []
        {
            Input::TouchDown(1, {0, 0});
            Input::TouchUp(1, {0, 0});
        });
    Frame();
    Frame([] { Input::TouchDown(2, {270, 480}); });
    EXPECT_EQ(InputManager::GetJoystickInput(), (Vector2{0, 0}));
}

// Target for the bound actions. An action is tied to the address of one Counter, so separate
// counters show which subscription was called.
struct Counter
{
    int calls = 0;
    void Count() { ++calls; }
};

TEST_F(InputManagerTest, KeyActionsFireOnTheirEdgesAndSceneBoundOnesEndWithTheScene)
{
    engine::SceneManager::Register("Empty", 9, [] {});
    // A scene is loaded before anything is subscribed, so that the second load further down has a
    // scene to unload.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Empty"));
    Counter down, hold, up, sceneBound;
    // The last argument ties the subscription to the current scene: with false it survives a scene
    // load, with true it is dropped when the scene unloads.
    InputManager::Subscribe(KeyEventType::KeyDown, KeyCode::Space,
                            engine::Action<>::Bind<&Counter::Count>(&down), false);
    InputManager::Subscribe(KeyEventType::KeyHold, KeyCode::Space,
                            engine::Action<>::Bind<&Counter::Count>(&hold), false);
    InputManager::Subscribe(KeyEventType::KeyUp, KeyCode::Space, engine::Action<>::Bind<&Counter::Count>(&up),
                            false);
    InputManager::Subscribe(KeyEventType::KeyDown, KeyCode::Space,
                            engine::Action<>::Bind<&Counter::Count>(&sceneBound), true);

    // Four frames: press, two held, release. Down and up fire once each on their edges, while hold
    // fires on the press frame and both held ones but not on the release frame, which makes 3.
    Frame([] { Input::KeyDown(KeyCode::Space); });
    Frame();
    Frame();
    Frame([] { Input::KeyUp(KeyCode::Space); });
    EXPECT_EQ(down.calls, 1);
    EXPECT_EQ(hold.calls, 3);
    EXPECT_EQ(up.calls, 1);
    EXPECT_EQ(sceneBound.calls, 1);

    engine::GameObject::Find("Input Manager Behaviour")->DontDestroyOnLoad(); // as under the real host object
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Empty"));
    // The key was released before the load, so this press is a new edge. The unbound counter goes
    // from 1 to 2 while the scene-bound one stays at 1.
    Frame([] { Input::KeyDown(KeyCode::Space); });
    EXPECT_EQ(down.calls, 2);
    EXPECT_EQ(sceneBound.calls, 1) << "dropped when the scene unloaded";

    // Calls the subscribers at once, without an injected key or a frame.
    InputManager::SimulateKeyPress(KeyEventType::KeyUp, KeyCode::Space);
    EXPECT_EQ(up.calls, 2);
    // The action is bound anew here and still matches the subscribed one, so callers need not keep
    // the original to unsubscribe.
    InputManager::Unsubscribe(KeyEventType::KeyUp, KeyCode::Space,
                              engine::Action<>::Bind<&Counter::Count>(&up));
    InputManager::SimulateKeyPress(KeyEventType::KeyUp, KeyCode::Space);
    EXPECT_EQ(up.calls, 2);
}

TEST_F(InputManagerTest, AnActionSubscribedTwiceIsCalledTwiceAndUnsubscribingRemovesOne)
{
    Counter counter;
    auto action = engine::Action<>::Bind<&Counter::Count>(&counter);
    InputManager::Subscribe(KeyEventType::KeyDown, KeyCode::Return, action, false);
    // The two subscriptions differ only in being scene-bound. They count as two entries for
    // calling, yet Unsubscribe takes no such flag and removes just one of them, so the total goes
    // from 2 to 3 and not to 4.
    InputManager::Subscribe(KeyEventType::KeyDown, KeyCode::Return, action, true);
    InputManager::SimulateKeyPress(KeyEventType::KeyDown, KeyCode::Return);
    EXPECT_EQ(counter.calls, 2);
    InputManager::Unsubscribe(KeyEventType::KeyDown, KeyCode::Return, action);
    InputManager::SimulateKeyPress(KeyEventType::KeyDown, KeyCode::Return);
    EXPECT_EQ(counter.calls, 3);
    InputManager::SimulateKeyPress(KeyEventType::KeyHold, KeyCode::Return);
    EXPECT_EQ(counter.calls, 3) << "another event type calls nothing";
}

} // namespace
