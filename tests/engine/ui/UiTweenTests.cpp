// Tweens of interface values: each one passes its midpoint and lands exactly on its end value without
// touching what it does not animate; the start is read when the tween starts; killing the target or
// destroying it stops them.

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "support/CasePrinting.h"
#include "support/WorldFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Tween;
using engine::TweenHandle;
using engine::UiTween;
using engine::Vector2;
using testing_support::PrintTo;

// Each test starts tweens on one object's rectangle and image, runs frames of a tenth of a second,
// and compares the values it finds with those expected. The parameterised test plays one case at a
// time through a flat list of nine floats, so one comparison covers both the animated values and
// the rest. The two tests after it need their own order of events: one changes the value during a
// delay, the other kills one target and then destroys the object.
struct Subjects
{
    RectTransform* rect = nullptr;
    Image* image = nullptr;
};

// Every value a UI tween may touch, so each case also shows what it leaves alone.
std::vector<float> Read(const Subjects& s)
{
    // The order here is a contract: Start and the end list of each case use the same indices, with
    // 0 to 3 for the rectangle, 4 for the fill and 5 to 8 for the colour.
    return {s.rect->anchoredPosition.x, s.rect->anchoredPosition.y, s.rect->sizeDelta.x,
            s.rect->sizeDelta.y,        s.image->FillAmount(),      s.image->color.r,
            s.image->color.g,           s.image->color.b,           s.image->color.a};
}

const std::vector<float> Start{10.0f, 20.0f, 100.0f, 50.0f, 0.2f, 1.0f, 0.0f, 0.0f, 1.0f};

struct UiTweenCase
{
    const char* name;
    // A function rather than a ready tween, because the cases are built before SetUp has made the
    // components to animate.
    std::function<TweenHandle(const Subjects&)> make;
    // All nine values in the order of Read; those the tween leaves alone repeat Start.
    std::vector<float> end;
};

class UiTweenTest : public testing_support::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        GameObject* object = GameObject::Create("Bar");
        subjects.rect = object->AddComponent<RectTransform>();
        subjects.image = object->AddComponent<Image>();
        subjects.rect->anchoredPosition = {Start[0], Start[1]};
        subjects.rect->sizeDelta = {Start[2], Start[3]};
        subjects.image->SetFillAmount(Start[4]);
        subjects.image->color = {Start[5], Start[6], Start[7], Start[8]};
    }

    // Rounds to the nearest whole frame, so float error cannot lose one: 0.7 gives 7.5, cut to 7
    // frames.
    static void Seconds(float seconds) { RunFrames(static_cast<int>(seconds * 10.0f + 0.5f), 0.1f); }

    Subjects subjects;
};

class EachUiTween : public UiTweenTest, public testing::WithParamInterface<UiTweenCase>
{
};

TEST_P(EachUiTween, passes_its_midpoint_and_lands_exactly_on_its_end_value)
{
    const UiTweenCase& c = GetParam();
    // Only with linear easing is half the time sure to be half the way, which the midpoint check
    // relies on.
    c.make(subjects).SetEase(Ease::Linear);
    Seconds(0.5f);
    const std::vector<float> middle = Read(subjects);
    for (std::size_t i = 0; i < middle.size(); ++i)
    {
        // For a value that is not animated, start and end are equal, so this also shows it stayed
        // put. In the first case y must be (20 - 80) / 2 = -30.
        EXPECT_NEAR(middle[i], (Start[i] + c.end[i]) * 0.5f, 1e-4f) << "value " << i;
    }
    Seconds(0.5f);
    // Exact equality, unlike the midpoint: the last step must leave the end value itself, without
    // rounding error.
    EXPECT_EQ(Read(subjects), c.end);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tweens, EachUiTween,
    testing::Values(UiTweenCase{"AnchoredPosition",
                                [](const Subjects& s) {
                                    return UiTween::AnchoredPosition(*s.rect, {110.0f, -80.0f}, 1.0f);
                                },
                                {110.0f, -80.0f, 100.0f, 50.0f, 0.2f, 1.0f, 0.0f, 0.0f, 1.0f}},
                    UiTweenCase{"AnchoredPositionX",
                                [](const Subjects& s)
                                { return UiTween::AnchoredPositionX(*s.rect, 110.0f, 1.0f); },
                                {110.0f, 20.0f, 100.0f, 50.0f, 0.2f, 1.0f, 0.0f, 0.0f, 1.0f}},
                    UiTweenCase{"AnchoredPositionY",
                                [](const Subjects& s)
                                { return UiTween::AnchoredPositionY(*s.rect, -80.0f, 1.0f); },
                                {10.0f, -80.0f, 100.0f, 50.0f, 0.2f, 1.0f, 0.0f, 0.0f, 1.0f}},
                    UiTweenCase{"SizeDelta",
                                [](const Subjects& s) {
                                    return UiTween::SizeDelta(*s.rect, {300.0f, 150.0f}, 1.0f);
                                },
                                {10.0f, 20.0f, 300.0f, 150.0f, 0.2f, 1.0f, 0.0f, 0.0f, 1.0f}},
                    UiTweenCase{"FillAmount",
                                [](const Subjects& s) { return UiTween::FillAmount(*s.image, 0.9f, 1.0f); },
                                {10.0f, 20.0f, 100.0f, 50.0f, 0.9f, 1.0f, 0.0f, 0.0f, 1.0f}},
                    UiTweenCase{"Tint",
                                [](const Subjects& s) {
                                    // Alpha is animated with the colour, from 1 to 0.5, so its
                                    // midpoint is 0.75.
                                    return UiTween::Tint(*s.image, Color{0.0f, 1.0f, 0.5f, 0.5f}, 1.0f);
                                },
                                {10.0f, 20.0f, 100.0f, 50.0f, 0.2f, 0.0f, 1.0f, 0.5f, 0.5f}},
                    UiTweenCase{"Alpha",
                                [](const Subjects& s) { return UiTween::Alpha(*s.image, 0.25f, 1.0f); },
                                {10.0f, 20.0f, 100.0f, 50.0f, 0.2f, 1.0f, 0.0f, 0.0f, 0.25f}}));

TEST_F(UiTweenTest, a_delayed_tween_starts_from_the_value_it_finds_when_its_delay_is_over)
{
    UiTween::FillAmount(*subjects.image, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(subjects.image->FillAmount(), 0.2f);
    // Changed 0.3 s in, while the 0.5 s delay still runs.
    subjects.image->SetFillAmount(0.6f);
    Seconds(0.7f);
    // Half of the tween has run: 0.6 + 0.4 * 0.5 = 0.8. A start read at creation would give 0.6.
    EXPECT_NEAR(subjects.image->FillAmount(), 0.8f, 1e-4f);
}

TEST_F(UiTweenTest, killing_its_target_or_destroying_it_stops_the_tweens_of_a_component)
{
    UiTween::FillAmount(*subjects.image, 1.0f, 1.0f);
    UiTween::Alpha(*subjects.image, 0.0f, 1.0f);
    UiTween::SizeDelta(*subjects.rect, {0.0f, 0.0f}, 1.0f);
    Seconds(0.2f);
    // Counts the fill and alpha tweens; the size tween has the rectangle as its target and goes
    // on.
    EXPECT_EQ(Tween::Kill(subjects.image), 2);
    const float fill = subjects.image->FillAmount();
    Seconds(0.2f);
    EXPECT_EQ(subjects.image->FillAmount(), fill);
    EXPECT_TRUE(Tween::IsTweening(subjects.rect));

    engine::World::Destroy(&subjects.rect->GetGameObject());
    Seconds(0.2f);
    // Only 0.6 s of the 1 s size tween have passed, so it cannot have ended by finishing.
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

} // namespace
