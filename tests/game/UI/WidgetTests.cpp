// The interface's small widgets and the coin flight, driven frame by frame; pointer handlers are
// called as the event system calls them.

#include "Scripts/UI/Widgets/ClickUIButtonAnimation.h"
#include "Scripts/UI/Widgets/UIPanelAnimation.h"
#include "Scripts/UI/Widgets/UIScreenPoint.h"
#include "Scripts/UI/Widgets/UISpawnEffect.h"
#include "Scripts/UI/Widgets/UITargetMovement.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/CasePrinting.h"
#include "support/GameFixture.h"

#include <string>

namespace
{

using testing_support::PrintTo;

// The event is bound to an object and a member function, so the count lives in an object of its
// own instead of a bare local.
struct Clicks
{
    int count = 0;
    void OnClick() { ++count; }
};

// Gives each test a fresh canvas, under which Node hangs the widgets it makes.
class Widgets : public testing_support::GameFixture
{
protected:
    engine::GameObject* canvas = nullptr;

    void SetUp() override
    {
        GameFixture::SetUp();
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }

    // A null parent puts the node straight under the canvas. Pass active as false when a component
    // has to be filled in before its first enabling.
    engine::GameObject* Node(const char* name, engine::GameObject* parent, engine::Vector2 position = {},
                             bool active = true) const
    {
        engine::GameObject* object =
            engine::GameObject::Create(name, &(parent ? parent : canvas)->transform, active);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = {100, 100};
        return object;
    }

    // Fills in the position alone; the event's other fields keep their defaults.
    static engine::PointerEventData PointerAt(engine::Vector2 position)
    {
        engine::PointerEventData event;
        event.position = position;
        return event;
    }
};

// --- The press-and-release button ----------------------------------------------------------------------

struct ClickCase
{
    // Becomes the test's name suffix, so it has to be unique in the suite and made of letters and
    // digits.
    const char* name;
    bool pressed;
    engine::Vector2 release;
    int clicks;
};

class ClickWidget : public Widgets, public testing::WithParamInterface<ClickCase>
{
};

TEST_P(ClickWidget, TheActionRunsOnTheReleaseThatEndsAPress)
{
    const ClickCase& c = GetParam();
    auto* button = Node("Button", nullptr)->AddComponent<game::ClickUIButtonAnimation>();
    Clicks clicks;
    // The subscription is given the address of clicks, so clicks is declared first: locals go in
    // reverse order and the counter outlives its listener.
    engine::Subscription listening = button->onButtonClick.Add<&Clicks::OnClick>(&clicks);

    if (c.pressed)
    {
        button->OnPointerDown(PointerAt({270, 480}));
        EXPECT_EQ(clicks.count, 0) << "not on the press";
    }
    button->OnPointerUp(PointerAt(c.release));
    // The first release uses up the press, so this second one must add nothing: a pressed case
    // ends at 1, not 2, and the case without a press stays at 0.
    button->OnPointerUp(PointerAt(c.release));

    EXPECT_EQ(clicks.count, c.clicks);
}

// The press is at (270, 480), so a release at (20, 40) is well away from it and still counts: what
// decides is a press before the release, not where the finger lifts.
INSTANTIATE_TEST_SUITE_P(Releases, ClickWidget,
                         testing::Values(ClickCase{"OverTheButton", true, {270, 480}, 1},
                                         ClickCase{"AfterDraggingOffTheButton", true, {20, 40}, 1},
                                         ClickCase{"WithoutAPressOfItsOwn", false, {270, 480}, 0}),
                         [](const testing::TestParamInfo<ClickCase>& param)
                         { return std::string(param.param.name); });

TEST_F(Widgets, APressSquashesTheTargetAndTheReleaseSpringsItBack)
{
    engine::GameObject* target = Node("Face", nullptr);
    auto* button = Node("Button", nullptr)->AddComponent<game::ClickUIButtonAnimation>();
    button->animationTarget = target;
    button->pressedScale = {0.8f, 0.8f, 1.0f};

    button->OnPointerDown(PointerAt({}));
    // Seven frames of 1/60 s are about 0.117 s. The exact comparison that follows needs the squash
    // to have ended by then on pressedScale itself, not merely near it.
    RunFrames(7);
    EXPECT_EQ(target->transform.localScale, (engine::Vector3{0.8f, 0.8f, 1.0f}));
    EXPECT_EQ(button->GetTransform().localScale, engine::Vector3::One()) << "only the target moves";

    button->OnPointerUp(PointerAt({}));
    RunFrames(7);
    EXPECT_EQ(target->transform.localScale, engine::Vector3::One());
}

// --- Pop-in and spawn effect ---------------------------------------------------------------------------

TEST_F(Widgets, APanelsChildrenPopInOneAfterAnotherFromZeroEveryTimeItIsEnabled)
{
    // Made inactive so that the component, its children and animateTransforms are all in place
    // before the loop enables the panel for the first time.
    engine::GameObject* panel = Node("Panel", nullptr, {}, false);
    auto* popIn = panel->AddComponent<game::UIPanelAnimation>();
    engine::GameObject* first = Node("First", panel);
    engine::GameObject* second = Node("Second", panel);
    popIn->animateTransforms = {first, second};

    for (int enabling = 0; enabling < 2; ++enabling)
    {
        panel->SetActive(true);
        // Read before any frame runs, so enabling itself must zero the scales. On the second pass
        // this also proves the reset, since the first pass stopped with the second child at
        // SwellScale.
        EXPECT_EQ(first->transform.localScale.x, 0.0f) << enabling;
        EXPECT_EQ(second->transform.localScale.x, 0.0f) << enabling;

        RunFrames(6); // 0.1 s: the first has swollen, the second is about to start
        EXPECT_FLOAT_EQ(first->transform.localScale.x, game::UIPanelAnimation::SwellScale) << enabling;
        EXPECT_EQ(second->transform.localScale.x, 0.0f) << enabling;

        RunFrames(6);
        EXPECT_FLOAT_EQ(second->transform.localScale.x, game::UIPanelAnimation::SwellScale) << enabling;
        // At 0.2 s the first child is already shrinking back from its swell while the second is at
        // its peak, which shows the 0.1 s stagger between them.
        EXPECT_LT(first->transform.localScale.x, game::UIPanelAnimation::SwellScale) << enabling;

        if (enabling == 0)
        {
            panel->SetActive(false); // halfway: the next enabling starts over
            continue;
        }
        // Brings the second pass to 24 frames, 0.4 s after enabling, when both children have
        // settled at full size.
        RunFrames(12);
        EXPECT_FLOAT_EQ(first->transform.localScale.x, 1.0f);
        EXPECT_FLOAT_EQ(second->transform.localScale.x, 1.0f);
    }
}

TEST_F(Widgets, ASpawnEffectGoesInTheFirstFramePastItsLifeDrawnAtTheCurvesEnd)
{
    auto* effect = Node("Sparkle", nullptr)->AddComponent<game::UISpawnEffect>();
    effect->lifeTime = 1.0f;
    // Size grows evenly from 0 to 2 over the one-second life: 0.5 s gives 1.0 and 1.0 s gives 2.0.
    // Steps of 0.25 s add up exactly in floating point, so the boundary frame lands on the life
    // itself and not a hair past it.
    effect->sizePerLifetime = engine::Curve::Linear(0.0f, 2.0f);
    // Tells whether the effect still exists without touching the raw pointer, which must not be
    // used once the effect is gone.
    const engine::ObjectRef<game::UISpawnEffect> alive(effect);

    RunFrames(2, 0.25f);
    EXPECT_FLOAT_EQ(effect->GetTransform().localScale.x, 1.0f);
    RunFrames(2, 0.25f); // exactly its life: still there
    // Stops the test here on failure, because the next line reads through effect.
    ASSERT_TRUE(alive);
    EXPECT_FLOAT_EQ(effect->GetTransform().localScale.x, 2.0f);

    RunFrames(1, 0.25f);
    EXPECT_FALSE(alive);
}

// --- Coin flight ---------------------------------------------------------------------------------------

TEST_F(Widgets, ACoinPopsUpAtItsStopThenMeetsItsTargetWhereverItHasMoved)
{
    // A holder scaled and moved off the centre, on a canvas at half scale (540x960 for 1080x1920).
    engine::GameObject* holder = Node("Coins Holder", nullptr, {-120, 80});
    holder->transform.localScale = {1.5f, 1.5f, 1.0f};
    engine::GameObject* coin = Node("Coin", holder);
    auto* flight = coin->AddComponent<game::UITargetMovement>();
    engine::GameObject* target = Node("Coins Text", nullptr, {200, 800});
    const engine::Vector2 stop{200, 300};
    int arrivals = 0;

    // The stop is in the same screen space that UIScreenPoint::Get returns, not in the holder's
    // local units. The coin reaches it after 0.4 s and the target within the next 0.5 s, 54 frames
    // in all.
    flight->Init(&target->transform, {stop.x, stop.y, 0}, 0.5f, 0.4f, [&arrivals] { ++arrivals; });
    EXPECT_EQ(coin->transform.localScale.x, 0.0f);
    RunFrames(12); // 0.2 s into the pop-up
    // Moved while the coin is still popping up, so a goal stored by Init would send it to the old
    // place.
    target->GetComponent<engine::RectTransform>()->anchoredPosition = {-300, 700};
    RunFrames(12); // 0.4 s: at the stop
    const engine::Vector2 atStop = game::UIScreenPoint::Get(*coin);
    EXPECT_NEAR(atStop.x, stop.x, 0.01f);
    EXPECT_NEAR(atStop.y, stop.y, 0.01f);
    EXPECT_EQ(arrivals, 0);

    RunFrames(30);
    EXPECT_EQ(arrivals, 1);
    const engine::Vector2 landed = game::UIScreenPoint::Get(*coin);
    // Read after the flight, so the coin is compared with the target's new position.
    const engine::Vector2 goal = game::UIScreenPoint::Get(*target);
    EXPECT_NEAR(landed.x, goal.x, 0.01f);
    EXPECT_NEAR(landed.y, goal.y, 0.01f);
    EXPECT_FLOAT_EQ(coin->transform.localScale.x, 1.0f);
    // Another half second after landing must not report the arrival again.
    RunFrames(30);
    EXPECT_EQ(arrivals, 1);
}

} // namespace
