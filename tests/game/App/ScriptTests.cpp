// Scripted runs: the reader turns text into actions or one problem with its line, the runner feeds
// those actions into Input frame by frame as one finger and the back key, and the interface's view
// lists what a player sees, where.

#include "InterfaceTargets.h"
#include "Script.h"
#include "ScriptRunner.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenTemplates.h"
#include "support/MemoryAssets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{

using roadsquad::ScriptActionKind;

TEST(ScriptReader, ReadsEveryActionWithItsTimeArgumentsAndLine)
{
    // The text also mixes separators and endings: a tab between words, a Windows line end, a #
    // inside quotes that belongs to the name, and a last line without a newline.
    roadsquad::ScriptReadResult read = roadsquad::ReadScript("# a whole-line comment\n"
                                                             "\n"
                                                             "0 tap 10 20.5   # trailing comment\n"
                                                             "0.5 tap Play\n"
                                                             "0.5\ttap \"Start # Battle\"\r\n"
                                                             "1 drag 1 2 3 4 0.25\n"
                                                             "2 key back\n"
                                                             "2 dump\n"
                                                             "3 quit");
    ASSERT_TRUE(read.Ok()) << read.errorLine << ": " << read.error;
    // An assertion rather than an expectation, since the lines below index up to a[6].
    ASSERT_EQ(read.actions.size(), 7u);
    const auto& a = read.actions;
    // The arguments choose the kind of tap: two numbers are a position, a single word is a name.
    // Positions stay as written here, counted from the top; the runner flips them later.
    EXPECT_EQ(a[0].kind, ScriptActionKind::TapAt);
    EXPECT_FLOAT_EQ(a[0].x, 10.0f);
    EXPECT_FLOAT_EQ(a[0].y, 20.5f);
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[1].kind, ScriptActionKind::TapNamed);
    EXPECT_EQ(a[1].name, "Play");
    EXPECT_DOUBLE_EQ(a[1].seconds, 0.5);
    EXPECT_EQ(a[2].name, "Start # Battle");
    EXPECT_EQ(a[3].kind, ScriptActionKind::Drag);
    EXPECT_FLOAT_EQ(a[3].x, 1.0f);
    EXPECT_FLOAT_EQ(a[3].y, 2.0f);
    EXPECT_FLOAT_EQ(a[3].toX, 3.0f);
    EXPECT_FLOAT_EQ(a[3].toY, 4.0f);
    EXPECT_DOUBLE_EQ(a[3].duration, 0.25);
    EXPECT_EQ(a[4].kind, ScriptActionKind::KeyBack);
    EXPECT_EQ(a[5].kind, ScriptActionKind::Dump);
    EXPECT_EQ(a[6].kind, ScriptActionKind::Quit);
    EXPECT_EQ(a[6].line, 9);

    // F1 is the other key a script presses (the debug console's).
    roadsquad::ScriptReadResult f1 = roadsquad::ReadScript("1 key f1\n");
    ASSERT_TRUE(f1.Ok()) << f1.error;
    EXPECT_EQ(f1.actions[0].kind, ScriptActionKind::KeyF1);

    // A screenshot names its file, blanks quoted.
    roadsquad::ScriptReadResult shot = roadsquad::ReadScript("1 screenshot \"/tmp/the map.png\"\n");
    ASSERT_TRUE(shot.Ok()) << shot.error;
    EXPECT_EQ(shot.actions[0].kind, ScriptActionKind::Screenshot);
    EXPECT_EQ(shot.actions[0].name, "/tmp/the map.png");

    // A quoted number is a name, and an empty file is an empty script.
    roadsquad::ScriptReadResult quoted = roadsquad::ReadScript("1 tap \"12\"\n");
    ASSERT_TRUE(quoted.Ok()) << quoted.error;
    EXPECT_EQ(quoted.actions[0].kind, ScriptActionKind::TapNamed);
    EXPECT_TRUE(roadsquad::ReadScript("").Ok());
}

// One faulty script with the line number the reader should report, counted from 1, and a piece of
// text its message must contain.
struct BadScript
{
    const char* text;
    int line;
    const char* mentions;
};

// GoogleTest finds this overload by the argument's type and uses it to show the script in a
// failure; without it the struct would be printed as raw bytes.
void PrintTo(const BadScript& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class ScriptReaderErrors : public testing::TestWithParam<BadScript>
{
};

// Reading is all or nothing. In "0 dump\n1 jump" the first line is fine, yet no action may be
// left, so a caller can't play the first half of a broken script. The message itself must fit on
// one line.
TEST_P(ScriptReaderErrors, AWrongLineIsNamedWithItsNumberAndNoActionsAreKept)
{
    roadsquad::ScriptReadResult read = roadsquad::ReadScript(GetParam().text);
    ASSERT_FALSE(read.Ok());
    EXPECT_TRUE(read.actions.empty());
    EXPECT_EQ(read.errorLine, GetParam().line) << read.error;
    EXPECT_NE(read.error.find(GetParam().mentions), std::string::npos) << read.error;
    EXPECT_EQ(read.error.find('\n'), std::string::npos) << read.error;
}

// The cases cover times (a number, finite, not negative, not before the previous line's), the
// number of arguments, and quoting: a quoted word is not accepted as an action, a key or a
// coordinate. 1e39 and 1e300 are valid doubles but exceed the largest float, about 3.4e38, so they
// are refused as coordinates.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptReaderErrors,
    testing::Values(
        BadScript{"0 dump\n1 jump", 2, "unknown action \"jump\""}, BadScript{"# c\n\nx dump", 3, "\"x\""},
        BadScript{"1s dump", 1, "\"1s\""}, BadScript{"-1 dump", 1, "negative"},
        BadScript{"inf dump", 1, "\"inf\""}, BadScript{"2 dump\n1 dump", 2, "earlier"},
        BadScript{"1", 1, "action"}, BadScript{"1 tap", 1, "tap"}, BadScript{"1 tap 1 2 3", 1, "tap"},
        BadScript{"1 tap 1 y", 1, "\"y\""}, BadScript{"1 tap -1 2", 1, "\"-1\""},
        BadScript{"1 tap \"1\" 2", 1, "\"1\""}, BadScript{"1 tap \"Play", 1, "unterminated"},
        BadScript{"1 drag 1 2 3 4", 1, "drag"}, BadScript{"1 drag 1 2 3 4 0", 1, "above 0"},
        BadScript{"1 drag 1 2 3 4 x", 1, "SECONDS"}, BadScript{"1 key", 1, "key"},
        BadScript{"1 key enter", 1, "\"enter\""}, BadScript{"1 key \"f1\"", 1, "\"f1\""},
        BadScript{"1 key f1 back", 1, "key"}, BadScript{"1 dump now", 1, "dump"},
        BadScript{"1 quit 0", 1, "quit"}, BadScript{"1 \"dump\"", 1, "unknown action"},
        BadScript{"1 screenshot", 1, "screenshot"}, BadScript{"1 screenshot a b", 1, "screenshot"},
        BadScript{"1 tap 1e300 2", 1, "\"1e300\""}, BadScript{"1 drag 1 2 3 1e39 1", 1, "\"1e39\""}));

// The runner in a bare world on a 540x960 screen, at 0.1 s a frame, with elements it is given.
class ScriptRunnerTest : public testing::Test
{
protected:
    // Returns whatever the test put in `elements`, in that order, so named taps and dumps can be
    // tested without building a canvas.
    class Targets : public roadsquad::ScriptTargets
    {
    public:
        std::vector<roadsquad::ScriptElement> elements;
        std::vector<roadsquad::ScriptElement> VisibleElements() const override { return elements; }
    };

    std::shared_ptr<Targets> targets = std::make_shared<Targets>();
    // Collects each line the runner hands to its output, in order of arrival.
    std::vector<std::string> dumped;

    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }

    // Plays `text` with the test's own elements, or with those of `from`.
    void Start(const char* text, std::shared_ptr<const roadsquad::ScriptTargets> from = nullptr)
    {
        roadsquad::ScriptReadResult read = roadsquad::ReadScript(text);
        // A failure here leaves only this helper, not the test that called it, so the test body
        // still goes on to step its frames.
        ASSERT_TRUE(read.Ok()) << read.error;
        roadsquad::ScriptRunSettings settings;
        settings.beginsInputFrames = true;
        // The lambda holds a pointer to the fixture, so the runner must not write output after the
        // test object is gone.
        settings.output = [this](const std::string& line) { dumped.push_back(line); };
        roadsquad::ScriptRunner::Start(std::move(read.actions), from ? from : targets, std::move(settings));
    }
    // With 0.1 s a frame, an action due at 0.25 s happens in the third frame, the first whose time
    // (0.3 s) has reached it.
    static void Frame() { engine::World::Frame(0.1f); }
    // Expects positions as Input gives them, with y counted up from the bottom edge, whereas
    // scripts count y down from the top: on a screen 960 high, a script's y of 100 is 860 here.
    static void ExpectTouch(engine::TouchPhase phase, float x, float y)
    {
        ASSERT_EQ(engine::Input::TouchCount(), 1);
        const engine::Touch& touch = engine::Input::GetTouch(0);
        EXPECT_EQ(touch.phase, phase);
        EXPECT_NEAR(touch.position.x, x, 1e-3f);
        EXPECT_NEAR(touch.position.y, y, 1e-3f);
    }
};

TEST_F(ScriptRunnerTest, ATapIsAPressOneFrameAndAReleaseTheNextAtTheFlippedPosition)
{
    // A height other than the usual 960 shows that the flip uses the current screen: 1280 - 20 =
    // 1260 for the first tap and 1280 - 40 = 1240 for the second.
    engine::Screen::SetSize(720, 1280);
    Start("0.25 tap 10 20\n0.25 tap 30 40");
    Frame();
    Frame();
    EXPECT_EQ(engine::Input::TouchCount(), 0); // 0.2 s: not yet
    Frame();
    ExpectTouch(engine::TouchPhase::Began, 10.0f, 1260.0f);
    Frame();
    ExpectTouch(engine::TouchPhase::Ended, 10.0f, 1260.0f);
    // The second tap, due at the same time, waits for the first to be over and is not pressed in
    // the frame of its release.
    Frame();
    ExpectTouch(engine::TouchPhase::Began, 30.0f, 1240.0f);
    Frame();
    ExpectTouch(engine::TouchPhase::Ended, 30.0f, 1240.0f);
    Frame();
    EXPECT_EQ(engine::Input::TouchCount(), 0);
    EXPECT_TRUE(roadsquad::ScriptRunner::Finished());
}

TEST_F(ScriptRunnerTest, ADragMovesLinearlyOverItsSecondsAndReleasesAtItsEnd)
{
    Start("0 drag 100 100 500 900 0.4");
    Frame();
    ExpectTouch(engine::TouchPhase::Began, 100.0f, 860.0f);
    Frame();
    // One frame is a quarter of the 0.4 s: x is 100 + 400 / 4 = 200, and the script's y is 100 +
    // 800 / 4 = 300, which flips to 960 - 300 = 660.
    ExpectTouch(engine::TouchPhase::Moved, 200.0f, 660.0f);
    // Negative because the finger moves down the screen while Input's y grows upwards: 660 - 860 =
    // -200.
    EXPECT_NEAR(engine::Input::GetTouch(0).deltaPosition.y, -200.0f, 1e-3f);
    Frame();
    Frame();
    ExpectTouch(engine::TouchPhase::Moved, 400.0f, 260.0f);
    Frame();
    // The release itself carries the end point, with y at 960 - 900 = 60, so the drag reaches its
    // target without a separate move there first.
    ExpectTouch(engine::TouchPhase::Ended, 500.0f, 60.0f);
    Frame();
    EXPECT_EQ(engine::Input::TouchCount(), 0);
}

// A script that presses one key and then quits at the same time, with the key code Input should
// report for it.
struct KeyCase
{
    const char* script;
    engine::KeyCode key;
};

void PrintTo(const KeyCase& c, std::ostream* out)
{
    *out << c.script;
}

class ScriptRunnerKeys : public ScriptRunnerTest, public testing::WithParamInterface<KeyCase>
{
};

// Both actions are due at 0 s, but the quit waits until the key is up again. The first frame
// therefore shows the key down and no quit, and the second shows the release together with the
// quit and exit code 0.
TEST_P(ScriptRunnerKeys, AKeyIsDownForOneFrameAndQuitEndsTheRunNormally)
{
    Start(GetParam().script);
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyDown(GetParam().key));
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    Frame();
    EXPECT_FALSE(engine::Input::GetKey(GetParam().key));
    EXPECT_TRUE(engine::Input::GetKeyUp(GetParam().key));
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(engine::Application::ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, ScriptRunnerKeys,
                         testing::Values(KeyCase{"0 key back\n0 quit", engine::KeyCode::Escape},
                                         KeyCase{"0 key f1\n0 quit", engine::KeyCode::F1}));

TEST_F(ScriptRunnerTest, ScreenshotsDueTogetherAreTakenOfSuccessiveFramesSoNoneIsLost)
{
    // A window-like input that takes one request per frame, as the window does.
    struct Shots : roadsquad::ScriptInput
    {
        // Points to the test's own list, so the test can read the results directly. It has to be
        // set before the runner starts, since Screenshot writes through it without a check.
        std::vector<std::pair<std::string, std::uint64_t>>* taken = nullptr;
        void PointerDown(float, float) override {}
        void PointerMove(float, float) override {}
        void PointerUp(float, float) override {}
        void Key(engine::KeyCode, bool) override {}
        bool Screenshot(const std::string& path) override
        {
            // The frame number kept beside the path is what proves below that the two requests
            // fell in different frames.
            taken->emplace_back(path, engine::Time::FrameCount());
            return true;
        }
    };
    std::vector<std::pair<std::string, std::uint64_t>> taken;
    auto input = std::make_shared<Shots>();
    input->taken = &taken;
    roadsquad::ScriptReadResult read =
        roadsquad::ReadScript("0 screenshot a.png\n0 screenshot b.png\n0 quit");
    ASSERT_TRUE(read.Ok()) << read.error;
    roadsquad::ScriptRunSettings settings;
    settings.beginsInputFrames = true;
    settings.input = input;
    roadsquad::ScriptRunner::Start(std::move(read.actions), targets, std::move(settings));
    // Two frames serve the two screenshots, and the quit, although due at 0 s as well, is through
    // by the end of the third.
    Frame();
    Frame();
    Frame();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].first, "a.png");
    EXPECT_EQ(taken[1].first, "b.png");
    EXPECT_EQ(taken[1].second, taken[0].second + 1);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(ScriptRunnerTest, ANamedTapHitsTheCentreOfTheFrontMostMatchAndANameNotShownQuitsWithThree)
{
    // The values are name, path, x, y, width, height, text, fill and interactable; an empty pair
    // of braces leaves an optional one unset.
    roadsquad::ScriptElement back{"Play", "Canvas/Menu/Play", 0, 0, 100, 100, {}, {}, {}};
    roadsquad::ScriptElement front{"Button", "Canvas/Popup/Button", 200, 300, 100, 40, "Play", {}, true};
    roadsquad::ScriptElement path{"Label", "Canvas/Menu/Settings", 400, 600, 20, 20, {}, {}, {}};
    // The list is in draw order, so later elements lie in front. "Play" matches the first by its
    // name and the second by its text, and the second has to win.
    targets->elements = {back, front, path};
    Start("0 tap Play\n0 tap Menu/Settings\n0 tap enu/Settings");
    Frame();
    // The centre of the front element: 200 + 100 / 2 = 250 across and 300 + 40 / 2 = 320 down,
    // which flips to 960 - 320 = 640.
    ExpectTouch(engine::TouchPhase::Began, 250.0f, 640.0f);
    Frame();
    Frame();
    // "Menu/Settings" matches the end of the path "Canvas/Menu/Settings". The centre is 410 across
    // and 610 down, and 960 - 610 = 350.
    ExpectTouch(engine::TouchPhase::Began, 410.0f, 350.0f);
    Frame();
    // The last name begins in the middle of a path segment and so matches nothing. It is looked up
    // only after the second tap has been released, hence no quit in this frame but one in the
    // next.
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    Frame();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(engine::Application::ExitCode(), roadsquad::ScriptNotFoundExitCode);
    EXPECT_EQ(engine::Input::TouchCount(), 0);
}

// The dump is due at 0.25 s and is written in the third frame; the fourth frame shows that it is
// not written again.
TEST_F(ScriptRunnerTest, ADumpIsOneJsonLineWithTheTimeSceneAndElementsInDrawOrder)
{
    targets->elements = {{"Bar", "Canvas/Bar", 1, 2, 3, 4, {}, 0.5f, {}},
                         {"Ok", "Canvas/Ok", 5, 6, 7, 8, "OK \"now\"", {}, false}};
    Start("0.25 dump");
    for (int i = 0; i < 4; ++i)
    {
        Frame();
    }
    ASSERT_EQ(dumped.size(), 1u);
    nlohmann::json line = nlohmann::json::parse(dumped[0]);
    // The time is that of the frame that wrote the line, 0.3 s, not the 0.25 s asked for in the
    // script.
    EXPECT_NEAR(line["time"].get<double>(), 0.3, 1e-6);
    EXPECT_TRUE(line["scene"].is_string());
    ASSERT_EQ(line["ui"].size(), 2u);
    const nlohmann::json& bar = line["ui"][0];
    EXPECT_EQ(bar["name"], "Bar");
    EXPECT_EQ(bar["path"], "Canvas/Bar");
    EXPECT_EQ(bar["rect"], nlohmann::json::array({1, 2, 3, 4}));
    EXPECT_EQ(bar["fill"], 0.5);
    // Values an element lacks are left out of its object rather than written as null, so a reader
    // can test for the key alone.
    EXPECT_FALSE(bar.contains("text"));
    EXPECT_FALSE(bar.contains("interactable"));
    const nlohmann::json& ok = line["ui"][1];
    // The quotes inside the text come back unchanged, which shows they were escaped in the line.
    EXPECT_EQ(ok["text"], "OK \"now\"");
    EXPECT_EQ(ok["interactable"], false);
    EXPECT_FALSE(ok.contains("fill"));
    // Without an interface there is nothing to list.
    EXPECT_EQ(roadsquad::ScriptDumpLine(1.0, "Boot", roadsquad::ScriptTargets{}.VisibleElements()),
              R"({"time":1.0,"scene":"Boot","ui":[]})");
}

// Two screens on a 540x960 screen (half the 1080x1920 reference): a menu, and a popup whose canvas
// wakes after it and so is drawn in front.
class InterfaceTargetsTest : public ScriptRunnerTest
{
protected:
    testing_support::MemoryAssets assets;
    std::shared_ptr<roadsquad::InterfaceTargets> view = std::make_shared<roadsquad::InterfaceTargets>();

    // The base set-up empties the world, so it has to run before the screens are built. The screen
    // size is also set first, because the rectangles checked below depend on it.
    void SetUp() override
    {
        ScriptRunnerTest::SetUp();
        engine::Screen::SetSize(540, 960);
        // Each child stands for one case of what counts as seen: a disabled object with a child, a
        // fully transparent image, an opaque button inside a group with alpha 0, an element far
        // off screen, and one half over the right edge that has no component at all.
        assets.Write("UI/Menu", R"({"type": "UiScreen", "root": {"name": "Menu Canvas",
            "components": [{"type": "Canvas"}],
            "children": [
                {"name": "Back", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 "components": [{"type": "Image", "color": "#102030"}]},
                {"name": "Play", "rect": {"sizeDelta": [400, 200]},
                 "components": [{"type": "Image"}, {"type": "Button"}],
                 "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                               "components": [{"type": "Text", "text": "Play now"}]}]},
                {"name": "Bar", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                         "anchoredPosition": [20, -40], "sizeDelta": [300, 40]},
                 "components": [{"type": "Image", "fillMethod": "Horizontal", "fillAmount": 0.5}]},
                {"name": "Hidden", "active": false, "components": [{"type": "Image"}],
                 "children": [{"name": "Under"}]},
                {"name": "Ghost", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
                {"name": "Faded", "components": [{"type": "CanvasGroup", "alpha": 0}],
                 "children": [{"name": "Faded Button", "components": [{"type": "Image"}, {"type": "Button"}]}]},
                {"name": "Away", "rect": {"anchoredPosition": [5000, 0]}, "components": [{"type": "Image"}]},
                {"name": "Edge", "rect": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [200, 200]}}
            ]}})");
        // The inner element shares the name "Play" with the menu's button, so a tap by that name
        // has to choose between two canvases. It gives no rectangle and gets the default of 100 by
        // 100, which is 50 by 50 on this screen.
        assets.Write("UI/Popup", R"({"type": "UiScreen", "root": {"name": "Popup Canvas",
            "components": [{"type": "Canvas"}],
            "children": [{"name": "Dialog", "rect": {"anchoredPosition": [0, -400], "sizeDelta": [600, 300]},
                          "components": [{"type": "Image"}],
                          "children": [{"name": "Play", "components": [{"type": "Button", "interactable": false}]}]}]}})");
        ASSERT_NE(engine::ScreenTemplates::Build("UI/Menu"), nullptr);
        ASSERT_NE(engine::ScreenTemplates::Build("UI/Popup"), nullptr);
    }

    // Names the element's path in each failure, since one test checks several rectangles through
    // this helper.
    static void ExpectRect(const roadsquad::ScriptElement& element, float x, float y, float width,
                           float height)
    {
        EXPECT_NEAR(element.x, x, 1e-3f) << element.path;
        EXPECT_NEAR(element.y, y, 1e-3f) << element.path;
        EXPECT_NEAR(element.width, width, 1e-3f) << element.path;
        EXPECT_NEAR(element.height, height, 1e-3f) << element.path;
    }
};

TEST_F(InterfaceTargetsTest, ListsTheSeenElementsInDrawOrderWithTheirScreenRectanglesFromTheTopLeft)
{
    const std::vector<roadsquad::ScriptElement> elements = view->VisibleElements();

    std::vector<std::string> paths;
    for (const roadsquad::ScriptElement& element : elements)
    {
        paths.push_back(element.path);
    }
    // Hidden (and what lies under it), the transparent ghost, a group faded out and the element far off
    // screen are left out.
    ASSERT_EQ(paths, (std::vector<std::string>{
                         "Menu Canvas/Back", "Menu Canvas/Play", "Menu Canvas/Play/Label", "Menu Canvas/Bar",
                         "Menu Canvas/Edge", "Popup Canvas/Dialog", "Popup Canvas/Dialog/Play"}));
    ExpectRect(elements[0], 0, 0, 540, 960);
    // Sizes are halved from the reference: 400 by 200 becomes 200 by 100. Centred on (270, 480),
    // the corner is at 270 - 100 = 170 and 480 - 50 = 430.
    ExpectRect(elements[1], 170, 430, 200, 100);
    // Anchored to the top left corner, with its offset of 20 right and 40 down halved to 10 and
    // 20.
    ExpectRect(elements[3], 10, 20, 150, 20);
    ExpectRect(elements[4], 490, 430, 100, 100); // partly on screen, given whole
    // An anchored y of -400 puts the centre 200 pixels below the middle, at 680 from the top; half
    // the height of 150 less gives 605.
    ExpectRect(elements[5], 120, 605, 300, 150);
    ExpectRect(elements[6], 245, 655, 50, 50);
    EXPECT_EQ(elements[1].name, "Play");
    EXPECT_EQ(elements[1].interactable, true);
    // The caption belongs to the child label, so the button has no text of its own. Likewise the
    // label has no interactable value, because it carries no Button.
    EXPECT_FALSE(elements[1].text);
    EXPECT_EQ(elements[2].text, "Play now");
    EXPECT_FALSE(elements[2].interactable);
    EXPECT_EQ(elements[3].fill, 0.5f);
    EXPECT_FALSE(elements[0].fill); // an image without a fill method has none
    EXPECT_EQ(elements[6].interactable, false);

    // A canvas that is switched off shows nothing.
    engine::Canvas::Enabled().back()->SetEnabled(false);
    EXPECT_EQ(view->VisibleElements().size(), 5u);
}

TEST_F(InterfaceTargetsTest, ANamedTapPressesTheFrontMostMatchByNameTextOrPath)
{
    Start("0 tap Play\n0 tap \"Menu Canvas/Play\"\n0 tap \"Play now\"\n0 tap Ghost", view);
    Frame();
    // The popup's element lies in front and takes the tap even though its button is not
    // interactable. Its centre is 655 + 25 = 680 down, and 960 - 680 = 280.
    ExpectTouch(engine::TouchPhase::Began, 270.0f, 280.0f);
    Frame();
    Frame();
    // The longer path fits only the menu's button, so this tap goes to that one although the popup
    // is in front: its centre is 480 down, which flips to 480 again.
    ExpectTouch(engine::TouchPhase::Began, 270.0f, 480.0f);
    Frame();
    Frame();
    // The text belongs to the label, which is stretched over the whole button, so the centre is
    // the same as the button's.
    ExpectTouch(engine::TouchPhase::Began, 270.0f, 480.0f);
    Frame();
    Frame();
    // "Ghost" exists in the screen but is transparent and so not among the visible elements; the
    // runner treats it like a name that does not exist.
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(engine::Application::ExitCode(), roadsquad::ScriptNotFoundExitCode);
}

} // namespace
