// The battle view: the pull-back while the upgrade drawer is open, the viewpoint round with its
// waits drawn from the shared random stream, and the view settled on a point at the end.

#include "Scripts/Game/Cameras/CameraDynamicView.h"
#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "support/MathPrinting.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using engine::GameObject;
using engine::Vector3;
using game::CameraDynamicView;

// Builds the smallest rig the view needs: an object it slides back and forth, the holder it moves
// between viewpoints, and the view itself on an object that stays inactive until a test switches
// it on.
class BattleView : public testing_support::WorldFixture
{
protected:
    CameraDynamicView* view = nullptr;
    GameObject* holder = nullptr;
    GameObject* forward = nullptr;

    void SetUp() override
    {
        WorldFixture::SetUp();
        forward = GameObject::Create("Forward");
        forward->transform.localPosition = {0.0f, 0.0f, 14.0f};
        // The holder is a child of the forward object, so the pull-back carries it along while the
        // round of viewpoints changes only its local position. The two movements add up and can be
        // checked separately.
        holder = GameObject::Create("Camera Holder", &forward->transform);
        // Created inactive so that a test can add points, set the waits and seed the random stream
        // before the view starts; tests activate it once that is done.
        GameObject* object = GameObject::Create("View", nullptr, false);
        view = object->AddComponent<CameraDynamicView>();
        view->cameraHolder = holder;
        view->cameraForwardPositionOperator = forward;
    }

    // Points are visited in the order they are added. They have no parent, so the local position
    // given here is also their world position.
    GameObject* AddPoint(Vector3 localPosition)
    {
        GameObject* point = GameObject::Create("Point");
        point->transform.localPosition = localPosition;
        view->points.emplace_back(point);
        return point;
    }

    // Turns seconds into frames at 60 a second, so 1.5 becomes 90. Rounding matters: a product
    // such as 1/60 * 60 that came out just below 1 would be cut to no frame at all.
    static void Seconds(float seconds) { RunFrames(static_cast<int>(std::lround(seconds * 60.0f))); }
};

// The event is raised directly, without a panel. IsBack is compared exactly with 1 and 0, so the
// movement has to land on its end values and not merely come close.
TEST_F(BattleView, TheCameraIsFullyBackThreeSecondsAfterTheDrawerOpensAndForwardThreeSecondsAfterItCloses)
{
    view->GetGameObject().SetActive(true);
    game::UIUpgradePanelToggler::onToggle().Invoke(true);
    Seconds(3.0f);
    EXPECT_EQ(CameraDynamicView::IsBack(), 1.0f);
    EXPECT_FLOAT_EQ(forward->transform.localPosition.z, CameraDynamicView::OpenForwardZ);

    game::UIUpgradePanelToggler::onToggle().Invoke(false);
    Seconds(3.0f);
    EXPECT_EQ(CameraDynamicView::IsBack(), 0.0f);
    EXPECT_FLOAT_EQ(forward->transform.localPosition.z, CameraDynamicView::ClosedForwardZ);
}

// Asserts only that the camera is somewhere between the ends after 1.5 seconds, so the easing may
// change. One frame after closing, it may have moved only slightly: at an even pace over 3
// seconds, a frame is 1/180, about 0.006, well inside the 0.05 allowed.
TEST_F(BattleView, ClosingTheDrawerHalfwayThroughOpeningGoesForwardFromWhereTheCameraIs)
{
    view->GetGameObject().SetActive(true);
    game::UIUpgradePanelToggler::onToggle().Invoke(true);
    Seconds(1.5f);
    const float halfway = CameraDynamicView::IsBack();
    const float halfwayZ = forward->transform.localPosition.z;
    ASSERT_GT(halfway, 0.0f);
    ASSERT_LT(halfway, 1.0f);

    game::UIUpgradePanelToggler::onToggle().Invoke(false);
    Seconds(1.0f / 60.0f);
    EXPECT_LE(CameraDynamicView::IsBack(), halfway);
    EXPECT_GT(CameraDynamicView::IsBack(), halfway - 0.05f) << "no jump";
    EXPECT_GE(forward->transform.localPosition.z, halfwayZ);
    EXPECT_LT(forward->transform.localPosition.z, halfwayZ + 0.5f) << "no jump";
    Seconds(3.0f);
    EXPECT_EQ(CameraDynamicView::IsBack(), 0.0f);
}

TEST_F(BattleView, ADisabledViewNoLongerFollowsTheDrawer)
{
    view->GetGameObject().SetActive(true);
    // Disabled after being active, so the test covers a view that has to stop listening, not one
    // that never began.
    view->SetEnabled(false);
    game::UIUpgradePanelToggler::onToggle().Invoke(true);
    Seconds(3.0f);
    EXPECT_EQ(CameraDynamicView::IsBack(), 0.0f);
}

TEST_F(BattleView, TheHolderTravelsRoundTheViewpointsWaitingTimesDrawnFromTheSharedStream)
{
    GameObject* first = AddPoint({1.0f, 2.0f, 3.0f});
    GameObject* second = AddPoint({-4.0f, 5.0f, 0.0f});
    view->transitionTime = 1.0f;
    view->minWait = 2.0f;
    view->maxWait = 6.0f;
    // A second generator with the same seed foretells the waits. That holds only while the view
    // draws nothing else from the shared stream before them and takes them in this order.
    engine::Random::Shared().SetSeed(2024);
    engine::Random draws(2024);
    const float firstWait = draws.Range(2.0f, 6.0f);
    const float secondWait = draws.Range(2.0f, 6.0f);

    view->GetGameObject().SetActive(true);
    RunFrames(1); // the round begins when the scene starts
    Seconds(1.0f);
    EXPECT_EQ(holder->transform.localPosition, first->transform.localPosition);
    // A wait is counted from the start of the move, not from the arrival. With a first wait of 4
    // seconds and a move of 1, the holder still stands at the first point 2 frames before second
    // 4, and has reached the second point 2 frames after second 5.
    Seconds(firstWait - 1.0f - 2.0f / 60.0f);
    EXPECT_EQ(holder->transform.localPosition, first->transform.localPosition) << "still waiting";
    Seconds(1.0f + 4.0f / 60.0f);
    EXPECT_EQ(holder->transform.localPosition, second->transform.localPosition);
    Seconds(secondWait);
    EXPECT_EQ(holder->transform.localPosition, first->transform.localPosition) << "round again";
    // The holder stands at the first point, index 0, while the index already reads 1.
    EXPECT_EQ(view->PointIndex(), 1);
}

TEST_F(BattleView, ASettledViewLooksAtItsPointFromItsDistanceFollowsItAndStopsTheRound)
{
    AddPoint({3.0f, 0.0f, 0.0f});
    AddPoint({-3.0f, 0.0f, 0.0f});
    view->transitionTime = 0.5f;
    view->minWait = 1.0f;
    view->maxWait = 1.0f;
    // The camera's offset lives on a parent, as in the battle scene: a shake moves the camera itself.
    GameObject* offset = GameObject::Create("Camera Offset", &holder->transform);
    offset->transform.localPosition = {0.0f, 20.0f, -19.0f};
    offset->transform.localRotation = engine::Quaternion::Euler(50.0f, 0.0f, 0.0f);
    GameObject* eye = GameObject::Create("Main Camera", &offset->transform);
    eye->AddComponent<engine::Camera>();
    eye->transform.localPosition = {0.2f, -0.1f, 0.0f};
    view->GetGameObject().SetActive(true);
    // Shorter than the 0.5 second transition, so the view is settled while it is still travelling
    // to a viewpoint.
    Seconds(0.3f);

    Vector3 point{4.0f, 1.0f, 60.0f};
    // Calls SettleOn before each frame with the current point, which is how a moving target is
    // followed; point is captured by reference, so the change made further down is picked up.
    auto settle = [&](float seconds, float height)
    {
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 60.0f)); ++frame)
        {
            view->SettleOn(point, 12.0f, height);
            RunFrames(1);
        }
    };
    settle(6.0f, 0.5f);
    const int index = view->PointIndex();
    EXPECT_TRUE(view->IsSettled());
    const Vector3 look = point - offset->transform.Position();
    EXPECT_NEAR(look.Magnitude(), 12.0f, 0.05f);
    // A dot product of 0.9999 allows an error of about 0.8 degrees. The point lies straight ahead
    // because the height asked for was 0.5, the middle of the screen.
    EXPECT_GT(Vector3::Dot(look.Normalized(), offset->transform.Forward()), 0.9999f) << "straight at it";
    EXPECT_LT(engine::Quaternion::Angle(holder->transform.localRotation, engine::Quaternion::Identity()),
              0.01f)
        << "the viewpoint's turn is undone";

    // A point that moves is followed, here low on the screen; the round of viewpoints never starts
    // again.
    point.z += 6.0f;
    settle(6.0f, 0.2f);
    EXPECT_NEAR((point - offset->transform.Position()).Magnitude(), 12.0f, 0.05f);
    engine::Camera* camera = eye->GetComponent<engine::Camera>();
    // The small offset that stands for a shake is cleared, so the camera sits exactly on its
    // parent and the viewport position can be checked to 0.002.
    eye->transform.localPosition = Vector3::Zero();
    const Vector3 shown = camera->WorldToViewportPoint(point);
    EXPECT_NEAR(shown.x, 0.5f, 0.002f);
    EXPECT_NEAR(shown.y, 0.2f, 0.002f);
    EXPECT_EQ(view->PointIndex(), index);
}

// The campaign simulator plays battle after battle in one world: a view settled at the end of one
// must leave the shared stream where the round would have, or the next battles play differently.
TEST_F(BattleView, ASettledViewStillDrawsTheRoundsWaitsFromTheSharedStream)
{
    AddPoint({3.0f, 0.0f, 0.0f});
    AddPoint({-3.0f, 0.0f, 0.0f});
    view->minWait = 1.0f;
    view->maxWait = 1.0f;
    // Seeded before the view is activated, because the round takes its first draw as it begins.
    // Minimum and maximum wait are equal here, yet each wait still has to use up a draw.
    engine::Random::Shared().SetSeed(77);
    view->GetGameObject().SetActive(true);
    Seconds(0.5f);
    view->SettleOn({0.0f, 0.0f, 30.0f}, 10.0f);
    const int index = view->PointIndex();
    Seconds(10.0f);
    EXPECT_EQ(view->PointIndex(), index) << "no viewpoint change once settled";

    // A wait drawn as the round began and one after each of the ten seconds since.
    engine::Random round(77);
    // The draws fall at 0, 1, 2 and so on up to 10 seconds, and the run stops at about 10.5.
    // Ending halfway between two draws keeps a frame of rounding from changing the count of 11.
    for (int draw = 0; draw < 11; ++draw)
    {
        round.Value();
    }
    // The next values match only if both generators have advanced by the same number of draws, so
    // one wait too few or too many shows up here.
    EXPECT_EQ(engine::Random::Shared().Value(), round.Value());
}

} // namespace
