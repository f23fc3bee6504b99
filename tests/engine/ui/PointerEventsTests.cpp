// Pointer routing: which element hears a press, a drag, a release and a click, and in which order;
// a drag taken by a scroll view behind a button; handlers that destroy their own object mid-event;
// the button's tint and the toggle's flip driven by the finger.

#include "PointerFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "support/CasePrinting.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::Button;
using engine::EventSystem;
using engine::GameObject;
using engine::Graphic;
using engine::PointerEventData;
using engine::RectTransform;
using engine::Vector2;
using engine::World;
using testing_support::PrintTo;

// The handlers are components made by `AddComponent`, which is given no log to write to, so they
// reach it through this pointer. It points into the running RoutingTest and is null outside one.
std::vector<std::string>* eventLog = nullptr;

// An entry is the object's name, a space and the event, so the names given to `AddRect` are part
// of the expected strings. Two recorders on one object write the same text twice, which the
// destroy tests count on.
void Record(const engine::Component& who, const char* what)
{
    if (eventLog)
    {
        eventLog->push_back(who.GetGameObject().name + " " + what);
    }
}

// What a button hears, minus the button.
class PressRecorder : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler
{
public:
    void OnPointerDown(const PointerEventData&) override { Record(*this, "down"); }
    void OnPointerUp(const PointerEventData&) override { Record(*this, "up"); }
    void OnPointerClick(const PointerEventData&) override { Record(*this, "click"); }
    void OnPointerEnter(const PointerEventData&) override { Record(*this, "enter"); }
    void OnPointerExit(const PointerEventData&) override { Record(*this, "exit"); }
};

// What a scroll view hears.
class DragRecorder : public engine::Behaviour,
                     public engine::IInitializePotentialDragHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler
{
public:
    void OnInitializePotentialDrag(const PointerEventData&) override { Record(*this, "init"); }
    void OnBeginDrag(const PointerEventData&) override { Record(*this, "begin"); }
    void OnDrag(const PointerEventData&) override { Record(*this, "drag"); }
    void OnEndDrag(const PointerEventData&) override { Record(*this, "end"); }
};

class RoutingTest : public testing_support::PointerFixture
{
protected:
    void SetUp() override
    {
        PointerFixture::SetUp();
        eventLog = &log;
        // A full-screen list holding the item (100..300 on both axes) and a neighbour (400..500).
        list = &AddRect("list", {0.0f, 0.0f}, {1080.0f, 1920.0f}, nullptr, false)->GetGameObject();
        // The strip between the two, x 300 to 400, belongs to neither, and the tests use (350,
        // 200) as a point off both. The list covers it but is no ray cast target, being made with
        // a last argument of false.
        item = &AddRect("item", {100.0f, 100.0f}, {200.0f, 200.0f}, list)->GetGameObject();
        other = &AddRect("other", {400.0f, 100.0f}, {100.0f, 200.0f}, list)->GetGameObject();
        item->AddComponent<PressRecorder>();
        other->AddComponent<PressRecorder>();
    }
    void TearDown() override
    {
        // Cleared before the base fixture tears down, so any events sent while objects go away are
        // not recorded.
        eventLog = nullptr;
        PointerFixture::TearDown();
    }

    std::vector<std::string> log;
    GameObject* list = nullptr;
    GameObject* item = nullptr;
    GameObject* other = nullptr;
};

// One gesture and the exact log it must leave. `path` must not be empty. With four points the
// finger goes down at the first, moves to the second and third and lifts at the fourth; cases with
// moves repeat the last point, so the finger arrives there before it lifts.
struct RouteCase
{
    const char* name;
    // Whether the list behind the item takes drags (a scroll view).
    bool listDrags;
    // The finger: down at the first point, through the others, lifted at the last.
    std::vector<Vector2> path;
    std::vector<std::string> expected;
};

class PressDragRelease : public RoutingTest, public testing::WithParamInterface<RouteCase>
{
};

// Distance alone does not cost a click: in OffAndBackOn nothing takes drags, so after 150 pixels
// away and back the release still clicks. When the list takes drags, passing the threshold sends
// the item its up between the list's begin and its first drag, and no click follows. A release
// over another element still sends up to the pressed item, not to the one under the finger.
TEST_P(PressDragRelease, goes_to_the_pressed_element_and_clicks_only_when_released_over_it_undragged)
{
    const RouteCase& c = GetParam();
    if (c.listDrags)
    {
        // The item has no drag handlers of its own, so a drag that starts on it has to find these
        // on its parent.
        list->AddComponent<DragRecorder>();
    }
    Down(c.path.front());
    // Leaves the last point to the lift. Writing the bound as `i + 1` avoids `size() - 1`, which
    // would wrap around for an empty unsigned size.
    for (std::size_t i = 1; i + 1 < c.path.size(); ++i)
    {
        MoveTo(c.path[i]);
    }
    Up(c.path.back());
    Idle();
    EXPECT_EQ(log, c.expected);
    EXPECT_EQ(EventSystem::PressedObject(), nullptr);
}

// The drag threshold is 10 pixels: (207, 207) is 9.9 from the press at (200, 200), (208, 208) 11.3.
INSTANTIATE_TEST_SUITE_P(
    Routes, PressDragRelease,
    testing::Values(
        RouteCase{"Tap",
                  false,
                  {{200, 200}, {200, 200}},
                  {"item enter", "item down", "item up", "item click", "item exit"}},
        RouteCase{"JustBelowTheThreshold",
                  true,
                  {{200, 200}, {207, 207}, {207, 207}},
                  {"item enter", "item down", "list init", "item up", "item click", "item exit"}},
        RouteCase{"JustAboveTheThresholdTheListTakesOver",
                  true,
                  {{200, 200}, {208, 208}, {220, 230}, {220, 230}},
                  {"item enter", "item down", "list init", "list begin", "item up", "list drag", "list drag",
                   "list end", "item exit"}},
        RouteCase{"DraggedOffTheElement",
                  false,
                  {{200, 200}, {350, 200}, {350, 200}},
                  {"item enter", "item down", "item exit", "item up"}},
        RouteCase{"ReleasedOverAnotherElement",
                  false,
                  {{200, 200}, {450, 200}, {450, 200}},
                  {"item enter", "item down", "item exit", "other enter", "item up", "other exit"}},
        RouteCase{
            "OffAndBackOn",
            false,
            {{200, 200}, {350, 200}, {250, 250}, {250, 250}},
            {"item enter", "item down", "item exit", "item enter", "item up", "item click", "item exit"}},
        RouteCase{
            "PressedOnNothing", false, {{700, 700}, {250, 250}, {250, 250}}, {"item enter", "item exit"}}));

// In the first half, down and up both arrive before the one frame that handles them, so the finger
// is already gone when the event system looks. In the second, another finger taps the neighbour
// while the first holds the item: no "other" entry may appear, and the first finger's click must
// survive.
TEST_F(RoutingTest, a_press_and_lift_within_one_frame_clicks_and_other_fingers_are_ignored_meanwhile)
{
    engine::Input::BeginFrame();
    engine::Input::TouchDown(Finger, {200.0f, 200.0f});
    engine::Input::TouchUp(Finger, {200.0f, 200.0f});
    World::Frame(testing_support::FrameStep);
    Idle();
    EXPECT_EQ(log,
              (std::vector<std::string>{"item enter", "item down", "item up", "item click", "item exit"}));

    log.clear();
    Down({200.0f, 200.0f});
    engine::Input::BeginFrame();
    engine::Input::TouchDown(Finger + 1, {450.0f, 200.0f});
    World::Frame(testing_support::FrameStep);
    engine::Input::BeginFrame();
    engine::Input::TouchUp(Finger + 1, {450.0f, 200.0f});
    World::Frame(testing_support::FrameStep);
    Up({200.0f, 200.0f});
    EXPECT_EQ(log,
              (std::vector<std::string>{"item enter", "item down", "item up", "item click", "item exit"}));
}

TEST_F(RoutingTest, a_quick_tap_the_frame_after_a_lift_clicks_again)
{
    // The lift frees the finger id; the next frame's press and lift reuses it.
    Down({200.0f, 200.0f});
    Up({200.0f, 200.0f});
    engine::Input::BeginFrame();
    // The same id as the finger just lifted, with no idle frame between; state left from the first
    // touch must not swallow this press.
    engine::Input::TouchDown(Finger, {200.0f, 200.0f});
    engine::Input::TouchUp(Finger, {200.0f, 200.0f});
    World::Frame(testing_support::FrameStep);
    EXPECT_EQ(std::count(log.begin(), log.end(), "item click"), 2);
}

// The finger is still over the item when it is cancelled, where a normal lift would click. The
// item must hear up and exit all the same, or it would go on believing it is pressed.
TEST_F(RoutingTest, a_cancelled_touch_releases_without_a_click)
{
    Down({200.0f, 200.0f});
    engine::Input::BeginFrame();
    engine::Input::CancelAll();
    World::Frame(testing_support::FrameStep);
    EXPECT_EQ(log, (std::vector<std::string>{"item enter", "item down", "item up", "item exit"}));
}

// The front canvas is made after the fixture's and sets no sorting order, so creation order alone
// puts it in front. Its cover lies over the item, which hears nothing in either half.
TEST_F(RoutingTest, a_front_canvas_takes_the_press_and_disabled_handlers_hear_nothing)
{
    GameObject* front = GameObject::Create("Front");
    front->AddComponent<engine::Canvas>();
    GameObject& cover = AddRect("cover", {0.0f, 0.0f}, {1080.0f, 1920.0f}, front)->GetGameObject();
    auto* coverRecorder = cover.AddComponent<PressRecorder>();
    Swipe({200.0f, 200.0f}, {200.0f, 200.0f}, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"cover enter", "cover down", "cover up", "cover click",
                                             "cover exit"}));

    // A disabled handler on the front object: the press finds no handler there and goes nowhere,
    // since only the front-most target is pressed.
    log.clear();
    coverRecorder->SetEnabled(false);
    Swipe({200.0f, 200.0f}, {200.0f, 200.0f}, 0);
    EXPECT_TRUE(log.empty());
}

// Three canvases overlap at (200, 200). While none sets an order, the one made last is in front,
// giving screen, shade, item; an order of 10 then moves the shade ahead of the screen although its
// canvas is older.
TEST_F(RoutingTest,
       a_higher_sorting_order_puts_an_earlier_canvas_in_front_and_a_blocking_one_hides_those_behind)
{
    // An overlay made first, before the screen it must cover: only its sorting order lifts it.
    GameObject* overlay = GameObject::Create("Overlay");
    auto* overlayCanvas = overlay->AddComponent<engine::Canvas>();
    AddRect("shade", {0.0f, 0.0f}, {1080.0f, 1920.0f}, overlay)
        ->GetGameObject()
        .AddComponent<PressRecorder>();
    GameObject* later = GameObject::Create("Later");
    later->AddComponent<engine::Canvas>();
    AddRect("screen", {0.0f, 0.0f}, {1080.0f, 1920.0f}, later)->GetGameObject().AddComponent<PressRecorder>();
    // Names whatever is hit at a point, from front to back.
    auto names = [](Vector2 at)
    {
        std::vector<std::string> hit;
        for (const engine::UiRaycastHit& h : EventSystem::RaycastAll(at))
        {
            hit.push_back(h.gameObject->name);
        }
        return hit;
    };
    EXPECT_EQ(names({200.0f, 200.0f}), (std::vector<std::string>{"screen", "shade", "item"}));

    overlayCanvas->SetSortingOrder(10);
    // `Enabled()` runs from back to front, the reverse of the ray cast's list.
    EXPECT_EQ(engine::Canvas::Enabled().back(), overlayCanvas);
    EXPECT_EQ(names({200.0f, 200.0f}), (std::vector<std::string>{"shade", "screen", "item"}));
    // Off and on again it keeps its place in front.
    overlayCanvas->SetEnabled(false);
    overlayCanvas->SetEnabled(true);
    EXPECT_EQ(engine::Canvas::Enabled().back(), overlayCanvas);
    Swipe({200.0f, 200.0f}, {200.0f, 200.0f}, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"shade enter", "shade down", "shade up", "shade click",
                                             "shade exit"}));

    // The ray cast still reports the shade itself but goes no further back.
    overlayCanvas->blocksCanvasesBehind = true;
    EXPECT_EQ(names({200.0f, 200.0f}), (std::vector<std::string>{"shade"}));
    // Where it has nothing to hit, it hides nothing.
    overlay->transform.Children().front()->GetGameObject().SetActive(false);
    EXPECT_EQ(names({200.0f, 200.0f}), (std::vector<std::string>{"screen", "item"}));

    // A negative order sends it behind the canvases that set none.
    overlayCanvas->SetSortingOrder(-1);
    EXPECT_EQ(engine::Canvas::Enabled().front(), overlayCanvas);
}

// --- Handlers that destroy their object ---------------------------------------------------------------

enum class Moment
{
    Down,
    Up,
    Click,
    BeginDrag,
};

// Destroys its own object at one moment, at once or at the end of the frame; a second recorder on
// the same object shows whether anything still reaches it.
class SelfDestroyer : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler
{
public:
    Moment moment = Moment::Down;
    bool immediate = true;

    void OnPointerDown(const PointerEventData&) override { At(Moment::Down); }
    void OnPointerUp(const PointerEventData&) override { At(Moment::Up); }
    void OnPointerClick(const PointerEventData&) override { At(Moment::Click); }
    void OnBeginDrag(const PointerEventData&) override { At(Moment::BeginDrag); }
    // Empty because a drag destroys the object at its begin, if at all.
    void OnDrag(const PointerEventData&) override {}

private:
    // Each handler passes its own moment, so one component serves every case and only the matching
    // event destroys.
    void At(Moment now)
    {
        if (now != moment)
        {
            return;
        }
        if (immediate)
        {
            // Nothing that touches a member may follow this call: it destroys the object this
            // component sits on while its handler is still running.
            World::DestroyImmediate(&GetGameObject());
        }
        else
        {
            World::Destroy(&GetGameObject());
        }
    }
};

// `expected` covers only the gesture on the item; the test appends the tap on the neighbour, which
// is the same for each case.
struct DestroyCase
{
    const char* name;
    Moment moment;
    bool immediate;
    bool drag;
    std::vector<std::string> expected;
};

class DestroyedMidEvent : public RoutingTest, public testing::WithParamInterface<DestroyCase>
{
};

// The destroyer sits between two recorders. In AtOnceOnRelease both hear enter and down, the first
// hears up, and then the object goes, so the second up, the click and the exits are missing.
// AtFrameEndOnPress expects the same log as AtOnceOnPress: an object waiting for the end of the
// frame stops hearing at once, even within the event that doomed it.
TEST_P(DestroyedMidEvent, ends_the_calls_to_that_object_and_the_next_tap_still_routes)
{
    const DestroyCase& c = GetParam();
    auto* destroyer = item->AddComponent<SelfDestroyer>();
    destroyer->moment = c.moment;
    destroyer->immediate = c.immediate;
    // Added after the destroyer, so it hears each event after it.
    item->AddComponent<PressRecorder>();
    if (c.drag)
    {
        // Ends 60 pixels up, well past the drag threshold but still over the item, which reaches
        // to 300.
        Swipe({200.0f, 200.0f}, {200.0f, 260.0f}, 3);
    }
    else
    {
        Swipe({200.0f, 200.0f}, {200.0f, 200.0f}, 0);
    }
    Idle();
    // The item is gone by now and its pointer must not be used, so the tap goes to the neighbour.
    // Its full set of five events shows that the broken press left nothing behind to disturb the
    // next one.
    Swipe({450.0f, 200.0f}, {450.0f, 200.0f}, 0);
    std::vector<std::string> expected = c.expected;
    for (const char* tail : {"other enter", "other down", "other up", "other click", "other exit"})
    {
        expected.emplace_back(tail);
    }
    EXPECT_EQ(log, expected);
}

// The item carries two PressRecorders: the one made in the fixture (before the destroyer) and one
// after it, so each event is logged once before the destroyer acts and, while the object stays, once
// after.
INSTANTIATE_TEST_SUITE_P(
    Moments, DestroyedMidEvent,
    testing::Values(
        DestroyCase{"AtOnceOnPress", Moment::Down, true, false, {"item enter", "item enter", "item down"}},
        DestroyCase{
            "AtFrameEndOnPress", Moment::Down, false, false, {"item enter", "item enter", "item down"}},
        DestroyCase{"AtOnceOnRelease",
                    Moment::Up,
                    true,
                    false,
                    {"item enter", "item enter", "item down", "item down", "item up"}},
        DestroyCase{
            "AtOnceOnClick",
            Moment::Click,
            true,
            false,
            {"item enter", "item enter", "item down", "item down", "item up", "item up", "item click"}},
        DestroyCase{"AtOnceOnBeginDrag",
                    Moment::BeginDrag,
                    true,
                    true,
                    {"item enter", "item enter", "item down", "item down"}}));

// --- Widgets -------------------------------------------------------------------------------------------

TEST_F(RoutingTest, a_button_tints_by_its_state_and_clicks_only_while_interactable)
{
    auto* graphic = item->GetComponent<Graphic>();
    auto* button = item->AddComponent<Button>();
    button->targetGraphic = graphic;
    button->normalColor = {1.0f, 0.0f, 0.0f, 1.0f};
    button->pressedColor = {0.5f, 0.0f, 0.0f, 1.0f};
    button->disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
    int clicks = 0;
    // A listener is a member function plus an object, hence the small struct. It and `clicks` are
    // declared before `counting`, so they are destroyed after it.
    struct Counter
    {
        int* clicks;
        void Count() { ++*clicks; }
    } counter{&clicks};
    auto counting = button->onClick.Add<&Counter::Count>(&counter);
    Idle();
    EXPECT_EQ(graphic->color, button->normalColor);

    Down({200.0f, 200.0f});
    EXPECT_EQ(graphic->color, button->pressedColor);
    EXPECT_TRUE(button->IsPressed());
    // Off the item but still down. Nothing here takes drags, so the press stays alive and coming
    // back shows it pressed again.
    MoveTo({350.0f, 200.0f});
    EXPECT_EQ(graphic->color, button->normalColor) << "a finger slid off shows it unpressed";
    MoveTo({250.0f, 200.0f});
    EXPECT_EQ(graphic->color, button->pressedColor);
    Up({250.0f, 200.0f});
    EXPECT_EQ(graphic->color, button->normalColor);
    EXPECT_EQ(clicks, 1);

    // A group above that takes no input switches it off the same way.
    auto* group = list->AddComponent<engine::CanvasGroup>();
    // The group is on the list, the item's parent. The flag is a plain field, so the test runs a
    // frame before it reads the tint.
    group->interactable = false;
    Idle();
    EXPECT_EQ(graphic->color, button->disabledColor);
    Swipe({200.0f, 200.0f}, {200.0f, 200.0f}, 0);
    EXPECT_EQ(clicks, 1);
    // Allowed again, so that the button's own flag is what the next tap runs into.
    group->interactable = true;

    button->interactable = false;
    Idle();
    EXPECT_EQ(graphic->color, button->disabledColor);
    Swipe({200.0f, 200.0f}, {200.0f, 200.0f}, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(graphic->color, button->disabledColor);
}

TEST_F(RoutingTest, a_press_on_a_button_in_a_scroll_view_that_then_drags_scrolls_and_does_not_click)
{
    // The scroll view fills the screen; its content is 4000 tall, hanging from the top, the item
    // (now a button) in it.
    auto* scroll = list->AddComponent<engine::ScrollRect>();
    auto* content = AddRect("content", {0.0f, 0.0f}, {1080.0f, 4000.0f}, list, false);
    // Anchors and pivot at the top centre hang the content from the top of the list; its lower
    // edge is at 1920 - 4000 = -2080, and the item's offset of 2180 from there gives 100.
    content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1.0f};
    content->anchoredPosition = {0.0f, 0.0f};
    scroll->content = content;
    item->transform.SetParent(&content->GetTransform(), false);
    // The content's lowest corner is at -2080, so the item is still at 100..300 on the screen.
    item->GetComponent<RectTransform>()->anchoredPosition = {100.0f, 2180.0f};
    auto* button = item->AddComponent<Button>();
    button->targetGraphic = item->GetComponent<Graphic>();
    int clicks = 0;
    struct Counter
    {
        int* clicks;
        void Count() { ++*clicks; }
    } counter{&clicks};
    auto counting = button->onClick.Add<&Counter::Count>(&counter);

    // Shows that a click works in this setup, so an unchanged count later is down to the drag.
    Swipe({200.0f, 200.0f}, {200.0f, 200.0f}, 0);
    ASSERT_EQ(clicks, 1) << "a tap on the button clicks";

    Down({200.0f, 200.0f});
    MoveTo({200.0f, 220.0f}); // the drag begins here, 20 pixels up
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->targetGraphic->color, button->normalColor);
    // Four moves, to 240, 260, 280 and 300. The content ends at 300 - 220 = 80 and not at 100,
    // because it follows from where the drag began, not from the press. Steps of 20 are exact in a
    // float, so 300 is reached.
    for (float y = 240.0f; y <= 300.0f; y += 20.0f)
    {
        MoveTo({200.0f, y});
    }
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 80.0f)
        << "the content follows the finger from the drag's start";
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f) << "a vertical view does not move sideways";
    // The content has carried the button up by 80, to 180..380, so the finger lifts over it. The
    // missing click is due to the drag, not to leaving the button.
    Up({200.0f, 300.0f});
    EXPECT_EQ(clicks, 1);
}

// The toggle starts on, so the first tap reports false and the second true. Those are the only two
// changes the listener may hear; the steps after them each have to stay quiet.
TEST_F(RoutingTest, a_click_flips_a_toggle_which_shows_its_graphic_only_while_on)
{
    auto* toggle = item->AddComponent<engine::Toggle>();
    GameObject& mark = AddRect("mark", {0.0f, 0.0f}, {10.0f, 10.0f}, item, false)->GetGameObject();
    auto* check = mark.AddComponent<Graphic>();
    // Keeps the mark out of ray casts, so it cannot take a tap meant for the toggle beneath it.
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> changes;
    struct Listener
    {
        std::vector<bool>* changes;
        void Changed(bool on) { changes->push_back(on); }
    } listener{&changes};
    auto subscription = toggle->onValueChanged.Add<&Listener::Changed>(&listener);
    ASSERT_TRUE(toggle->IsOn());

    Swipe({200.0f, 200.0f}, {200.0f, 200.0f}, 0);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->IsEnabled());
    Swipe({200.0f, 200.0f}, {200.0f, 200.0f}, 0);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->IsEnabled());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    // Updates the state and the graphic but sends no event.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check->IsEnabled());
    // Already off, so there is no change to report.
    toggle->SetIsOn(false);
    // The next tap would turn the toggle on if it got through.
    list->AddComponent<engine::CanvasGroup>()->interactable = false;
    Swipe({200.0f, 200.0f}, {200.0f, 200.0f}, 0);
    EXPECT_FALSE(toggle->IsOn()) << "a group above that takes no input";
    toggle->interactable = false;
    Swipe({200.0f, 200.0f}, {200.0f, 200.0f}, 0);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{false, true})) << "quiet sets, a same value and a locked toggle";
}

} // namespace
