// The debug console: its options as registered and stepped, and its panel opened by F1 or three
// fingers, pressed by a finger, kept in front of canvases made later and gone when closed.

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/debug/DebugConsole.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::DebugConsole;
using engine::GameObject;
using engine::Input;
using engine::Vector2;

// Registers three options whose callbacks capture the fixture, so they may run only while it is
// alive. The helpers feed input by frame and find console objects by name.
class DebugConsoleTest : public testing_support::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // The screen size is global, so TearDown puts the default back for the tests that follow.
        engine::Screen::SetSize(540, 960);
        // The numbers are the step, the lower bound and the upper bound. The getter returns a
        // reference, so the console reads and changes the fixture's own field.
        DebugConsole::AddInteger(
            "Amount", [this]() -> int& { return amount; }, 100, 0, 1000);
        // The last argument names the option whose value the caption shows in brackets, as in
        // "Spend (300)".
        DebugConsole::AddAction(
            "Spend", [this] { spent += amount; }, "Amount");
        DebugConsole::AddAction("Ping", [this] { ++pings; });
    }
    void TearDown() override
    {
        engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
        WorldFixture::TearDown();
    }

    // Input sent before this call has to be seen by World::Frame, so BeginFrame comes after it.
    // The other way round, a new press could be gone before the world looked at it.
    static void Frame()
    {
        engine::World::Frame(testing_support::FrameStep);
        Input::BeginFrame();
    }
    // Down and up fall in separate frames, so the world sees the key held for one frame and
    // released in the next.
    static void PressF1()
    {
        Input::KeyDown(engine::KeyCode::F1);
        Frame();
        Input::KeyUp(engine::KeyCode::F1);
        Frame();
    }
    // Press and release share one position and come a frame apart, as in a short tap.
    static void TapAt(Vector2 at, int finger = 1)
    {
        Input::TouchDown(finger, at);
        Frame();
        Input::TouchUp(finger, at);
        Frame();
    }
    static Vector2 CentreOf(const std::string& name)
    {
        GameObject* object = GameObject::Find(name);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // A missing object is reported here and the tap goes to the default position.
        EXPECT_TRUE(object) << name;
        return object ? object->GetComponent<engine::RectTransform>()->ScreenRect().Center() : Vector2{};
    }
    static void Tap(const std::string& name) { TapAt(CentreOf(name)); }
    // A missing object or label gives "(none)", so the caller's comparison fails with readable
    // text instead of following a null pointer.
    static std::string LabelOf(const std::string& name)
    {
        GameObject* object = GameObject::Find(name);
        auto* text = object ? object->GetComponentInChildren<engine::Text>() : nullptr;
        return text ? text->text : "(none)";
    }
    // Every live object whose name mentions the console.
    static std::vector<std::string> ConsoleObjects()
    {
        // Names are gathered instead of a count, so a failure shows which objects were left over.
        std::vector<std::string> names;
        for (GameObject* object : engine::World::AllGameObjects())
        {
            if (object->name.find("Debug Console") != std::string::npos)
            {
                names.push_back(object->name);
            }
        }
        return names;
    }

    int amount = 300;
    int spent = 0;
    int pings = 0;
};

TEST_F(DebugConsoleTest, options_keep_their_order_step_inside_their_bounds_and_are_replaced_by_name)
{
    EXPECT_EQ(DebugConsole::Caption("Amount"), "Amount: 300");
    EXPECT_EQ(DebugConsole::Caption("Spend"), "Spend (300)");
    EXPECT_EQ(DebugConsole::Caption("Ping"), "Ping");

    struct StepCase
    {
        int steps;
        int expected;
    };
    // The cases run on from one another, starting at 300: two steps of 100 give 500, one back
    // gives 400, and a hundred more would reach 10400 but stop at 1000. The last two counts, times
    // 100, do not fit in a 32-bit int; the result must still be the bound on that side.
    for (const StepCase& c : {StepCase{+2, 500}, StepCase{-1, 400}, StepCase{+100, 1000},
                              StepCase{-2147483647, 0}, StepCase{+2147483647, 1000}})
    {
        EXPECT_TRUE(DebugConsole::Step("Amount", c.steps));
        EXPECT_EQ(amount, c.expected) << c.steps;
    }

    EXPECT_TRUE(DebugConsole::Run("Spend"));
    // Spend adds the amount as it is when run, which the steps above left at 1000.
    EXPECT_EQ(spent, 1000);
    // Kinds do not mix, and unknown names do nothing.
    EXPECT_FALSE(DebugConsole::Run("Amount"));
    EXPECT_FALSE(DebugConsole::Step("Spend", 1));
    EXPECT_FALSE(DebugConsole::Run("Nothing"));
    EXPECT_EQ(spent, 1000);

    // A second launch registering the same names replaces them in place.
    DebugConsole::AddAction(
        "Spend", [this] { spent = -1; }, "Amount");
    std::vector<std::string> names;
    for (const engine::DebugOption& option : DebugConsole::Options())
    {
        names.push_back(option.name);
    }
    // Spend keeps its middle place, so a replacement neither moves the option to the end nor lists
    // it twice.
    EXPECT_EQ(names, (std::vector<std::string>{"Amount", "Spend", "Ping"}));
    DebugConsole::Run("Spend");
    EXPECT_EQ(spent, -1);
}

// Tries the three ways of opening in turn while the console is off. Not even the empty canvas may
// appear.
TEST_F(DebugConsoleTest, while_not_enabled_neither_f1_nor_three_fingers_nor_open_make_anything)
{
    PressF1();
    Input::TouchDown(1, {100.0f, 100.0f});
    Input::TouchDown(2, {200.0f, 100.0f});
    Input::TouchDown(3, {300.0f, 100.0f});
    Frame();
    DebugConsole::Open();
    Frame();
    EXPECT_FALSE(DebugConsole::IsOpen());
    EXPECT_TRUE(ConsoleObjects().empty());
    EXPECT_TRUE(engine::Canvas::Enabled().empty());
}

TEST_F(DebugConsoleTest, f1_and_three_fingers_open_and_close_a_panel_whose_buttons_work_by_finger)
{
    DebugConsole::SetEnabled(true);
    Frame();
    EXPECT_FALSE(DebugConsole::IsOpen()) << "closed until asked";
    // ASSERT, because the next line follows the pointer found under this name and would crash
    // without the canvas. Enabling makes the canvas alone; the panel comes with opening.
    ASSERT_EQ(ConsoleObjects(), (std::vector<std::string>{"Debug Console Canvas"}));
    EXPECT_TRUE(GameObject::Find("Debug Console Canvas")->SurvivesSceneLoads());

    PressF1();
    ASSERT_TRUE(DebugConsole::IsOpen());
    EXPECT_EQ(DebugConsole::Panel()->name, "Debug Console");
    EXPECT_EQ(LabelOf("Spend"), "Spend (300)");
    EXPECT_EQ(LabelOf("Amount"), "Amount: 300");

    Tap("Spend");
    EXPECT_EQ(spent, 300);
    // Two steps up and one down from 300 end at 400. The earlier Spend tap used the old 300, so
    // its total is not affected.
    Tap("Plus Button");
    Tap("Plus Button");
    Tap("Minus Button");
    EXPECT_EQ(amount, 400);
    EXPECT_EQ(LabelOf("Amount"), "Amount: 400") << "captions follow the presses";
    EXPECT_EQ(LabelOf("Spend"), "Spend (400)");
    Tap("Ping");
    EXPECT_EQ(pings, 1);

    Tap("Close Console");
    EXPECT_FALSE(DebugConsole::IsOpen());
    // Closing removes the panel and keeps the canvas, which goes only when the console is
    // disabled.
    EXPECT_EQ(ConsoleObjects(), (std::vector<std::string>{"Debug Console Canvas"})) << "the panel is gone";

    // A third finger among two held ones opens it; the same again closes it.
    for (bool open : {true, false})
    {
        Input::TouchDown(1, {100.0f, 100.0f});
        Input::TouchDown(2, {200.0f, 100.0f});
        Frame();
        Input::TouchDown(3, {300.0f, 100.0f});
        Frame();
        Frame(); // still held: no second toggle
        for (int finger : {1, 2, 3})
        {
            // Fingers 1, 2 and 3 lift at x = 100, 200 and 300, where they went down, so none of
            // them drags.
            Input::TouchUp(finger, {100.0f * static_cast<float>(finger), 100.0f});
        }
        // With the fingers lifted, this frame lets the gesture end so that the next pass can start
        // a new one.
        Frame();
        EXPECT_EQ(DebugConsole::IsOpen(), open);
    }
    PressF1();
    EXPECT_TRUE(DebugConsole::IsOpen());
    PressF1();
    EXPECT_FALSE(DebugConsole::IsOpen());

    DebugConsole::SetEnabled(false);
    Frame();
    EXPECT_TRUE(ConsoleObjects().empty());
}

// The canvas made last would normally come out on top, so the console has to stay in front of it
// and also catch taps that miss its own controls.
TEST_F(DebugConsoleTest, the_open_panel_stays_in_front_of_a_later_screen_and_takes_its_taps)
{
    DebugConsole::SetEnabled(true);
    DebugConsole::Open();
    // A screen made after the console, with a button over the whole of it.
    GameObject* screen = GameObject::Create("Screen");
    screen->AddComponent<engine::Canvas>();
    auto* rect =
        GameObject::Create("Screen Button", &screen->transform)->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the button over its whole parent, so
    // a tap anywhere on the screen would hit it if nothing lay in front.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    rect->GetGameObject().AddComponent<engine::Graphic>();
    auto* button = rect->GetGameObject().AddComponent<engine::Button>();
    // Static, because the lambda is passed as a template argument and can capture nothing. The
    // assignment below clears the count when the test is run again in the same process.
    static int screenClicks = 0;
    screenClicks = 0;
    engine::Subscription counting = button->onClick.Add(engine::Action<>::Bind<[] { ++screenClicks; }>());
    Frame();

    // The last enabled canvas is the one in front.
    EXPECT_EQ(engine::Canvas::Enabled().back()->GetGameObject().name, "Debug Console Canvas");
    Tap("Debug Console Title"); // on the panel
    TapAt({5.0f, 5.0f});        // beside it, on the backdrop
    EXPECT_EQ(screenClicks, 0);
    EXPECT_TRUE(DebugConsole::IsOpen());

    DebugConsole::Close();
    Frame();
    // The same point as the backdrop tap. It now reaches the button, which shows that the panel
    // was what held the earlier tap back.
    TapAt({5.0f, 5.0f});
    EXPECT_EQ(screenClicks, 1) << "closed, it no longer covers the screen";
}

} // namespace
