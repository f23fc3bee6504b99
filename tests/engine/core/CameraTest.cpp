// Camera maths on the headless 540 x 960 screen: known points (the centre, the corners of the near
// plane), round trips between world, screen and viewport, rays through view points, the matrices
// the window will draw with, and which camera is the main one.

#include "engine/core/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/CasePrinting.h"
#include "support/ExpectNear.h"
#include "support/MathPrinting.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace
{

using engine::Camera;
using engine::GameObject;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Ray;
using engine::Screen;
using engine::Vector3;
using testing_support::ExpectNear;
using testing_support::PrintTo;

// Compares all sixteen elements one by one, with 1 expected on the diagonal and 0 elsewhere. The
// tolerance is absolute, and a failure prints the row and column that are off.
void ExpectIdentity(const Matrix4x4& m, float tolerance)
{
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            EXPECT_NEAR(m(row, column), row == column ? 1.0f : 0.0f, tolerance) << row << ", " << column;
        }
    }
}

// One camera placement. The euler angles and the field of view are in degrees, and the field of
// view is the full vertical angle. An orthographic case still carries a field of view, but its
// extent comes from orthographicSize.
struct CameraCase
{
    const char* name;
    Vector3 position;
    Vector3 euler;
    bool orthographic;
    float fieldOfView;
};

class CameraTest : public testing_support::WorldFixture
{
protected:
    // Builds the object first and the camera on it last, then copies the lens settings over. The
    // returned pointer owns nothing: the object belongs to the world, so a test must not delete
    // it. The tag is a parameter because Main() picks its camera by tag.
    static Camera* MakeCamera(const CameraCase& setup, std::string tag = "MainCamera")
    {
        GameObject* object = GameObject::Create("Main Camera");
        object->tag = std::move(tag);
        object->transform.SetPosition(setup.position);
        object->transform.SetRotation(Quaternion::Euler(setup.euler));
        auto* camera = object->AddComponent<Camera>();
        camera->orthographic = setup.orthographic;
        camera->fieldOfView = setup.fieldOfView;
        return camera;
    }
};

// The battle view: behind and above the squad, looking down the road.
const CameraCase BattleView{"battle_view", {0.0f, 12.0f, -9.0f}, {40.0f, 0.0f, 0.0f}, false, 60.0f};

TEST_F(CameraTest, the_point_straight_ahead_is_the_centre_of_the_screen)
{
    Camera* camera = MakeCamera(BattleView);
    const engine::Transform& transform = camera->GetTransform();
    // Any point on the forward axis lands on the centre: 540 / 2 = 270 and 960 / 2 = 480. The
    // third component is the distance along that axis in world units, so 25 comes back unchanged
    // in both spaces.
    Vector3 ahead = transform.Position() + transform.Forward() * 25.0f;
    ExpectNear(camera->WorldToScreenPoint(ahead), {270.0f, 480.0f, 25.0f}, 1e-3f);
    ExpectNear(camera->WorldToViewportPoint(ahead), {0.5f, 0.5f, 25.0f}, 1e-5f);
}

TEST_F(CameraTest, the_corners_of_the_near_plane_are_the_corners_of_the_screen)
{
    Camera* camera = MakeCamera(BattleView);
    const engine::Transform& transform = camera->GetTransform();
    // Half of the 60 degree vertical angle is 30 degrees. With the near plane at 0.3 the half
    // height is 0.3 * tan(30) = 0.173, and the aspect of 540 / 960 = 0.5625 makes the half width
    // 0.097.
    float halfHeight = std::tan(30.0f * engine::Mathf::Deg2Rad) * camera->nearClipPlane;
    float halfWidth = halfHeight * 540.0f / 960.0f;
    Vector3 centre = transform.Position() + transform.Forward() * camera->nearClipPlane;
    Vector3 topRight = centre + transform.Right() * halfWidth + transform.Up() * halfHeight;
    Vector3 bottomLeft = centre - transform.Right() * halfWidth - transform.Up() * halfHeight;
    // A hundredth of a pixel: at 0.3 units from the eye a pixel is a third of a thousandth of a unit.
    ExpectNear(camera->WorldToScreenPoint(topRight), {540.0f, 960.0f, camera->nearClipPlane}, 1e-2f);
    ExpectNear(camera->WorldToScreenPoint(bottomLeft), {0.0f, 0.0f, camera->nearClipPlane}, 1e-2f);
    // The inverse direction has its own tolerance, since the result is in world units here and not
    // in pixels.
    ExpectNear(camera->ScreenToWorldPoint({540.0f, 960.0f, camera->nearClipPlane}), topRight, 1e-5f);
}

TEST_F(CameraTest, an_orthographic_camera_maps_its_size_to_the_screen_height_at_any_depth)
{
    Camera* camera = MakeCamera({"map", {3.0f, 20.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, true, 60.0f});
    // The size is half the visible height: 8 units above the axis reach y = 960, so the screen
    // spans 16 units at 60 pixels each.
    camera->orthographicSize = 8.0f;
    const engine::Transform& transform = camera->GetTransform();
    // Two depths must give the same pixel. A perspective projection would pull the deeper point
    // towards the centre.
    for (float depth : {1.0f, 15.0f})
    {
        Vector3 top = transform.Position() + transform.Forward() * depth + transform.Up() * 8.0f;
        ExpectNear(camera->WorldToScreenPoint(top), {270.0f, 960.0f, depth}, 2e-3f);
    }
    // The middle of the right edge. Orthographic rays are all parallel to forward, so only the
    // origin moves: 8 * 540 / 960 = 4.5 units to the right, on the near plane.
    Ray ray = camera->ViewportPointToRay(engine::Vector2{1.0f, 0.5f});
    ExpectNear(ray.direction, transform.Forward(), 1e-6f);
    ExpectNear(ray.origin,
               transform.Position() + transform.Forward() * camera->nearClipPlane +
                   transform.Right() * (8.0f * 540.0f / 960.0f),
               1e-4f);
}

// Deriving from CameraTest gives the parameterised tests MakeCamera and the same world set-up.
class CameraRoundTripTest : public CameraTest, public testing::WithParamInterface<CameraCase>
{
};

TEST_P(CameraRoundTripTest, world_screen_and_viewport_points_map_back_to_themselves)
{
    Camera* camera = MakeCamera(GetParam());
    const engine::Transform& transform = camera->GetTransform();
    // These points are in camera space, so their z is the expected depth. Nothing may be clamped
    // to the screen: with the 35 degree lens the half width at depth 10 is about 1.77, so x = -3
    // gives a negative pixel x and must still map back.
    for (Vector3 local : {Vector3{0.0f, 0.0f, 5.0f}, Vector3{-3.0f, 2.0f, 10.0f}, Vector3{4.0f, -6.0f, 40.0f},
                          Vector3{0.1f, 0.2f, 0.5f}})
    {
        Vector3 world = transform.TransformPoint(local);
        Vector3 screen = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(screen.z, local.z, 1e-4f) << "z is the depth along the forward axis";
        // The allowed error grows with depth, because the same error on the screen covers more
        // world units further away: 0.0002 at depth 0.5 and 0.0081 at depth 40.
        ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-4f * local.z + 1e-4f);
    }
    // The opposite round trip starts from pixels, including two opposite corners, so its tolerance
    // is in pixels.
    for (Vector3 screen :
         {Vector3{0.0f, 0.0f, 2.0f}, Vector3{540.0f, 960.0f, 30.0f}, Vector3{100.0f, 700.0f, 7.5f}})
    {
        ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(screen)), screen, 2e-2f);
        // This conversion only rescales x and y by the screen size. The depth has to pass through
        // untouched, or the comparison with the original point fails in z.
        Vector3 viewport = camera->ScreenToViewportPoint(screen);
        ExpectNear(camera->ViewportToScreenPoint(viewport), screen, 1e-4f);
    }
}

TEST_P(CameraRoundTripTest, a_ray_through_a_screen_point_starts_on_the_near_plane_and_stays_on_that_point)
{
    Camera* camera = MakeCamera(GetParam());
    for (engine::Vector2 point :
         {engine::Vector2{270.0f, 480.0f}, engine::Vector2{0.0f, 0.0f}, engine::Vector2{540.0f, 300.0f}})
    {
        Ray ray = camera->ScreenPointToRay(point);
        // A unit direction lets callers read the argument of GetPoint as a distance in world
        // units.
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
        Vector3 start = camera->WorldToScreenPoint(ray.origin);
        ExpectNear(start, {point.x, point.y, camera->nearClipPlane}, 2e-2f);
        // Perspective rays fan out and orthographic ones run parallel, but in both cases the whole
        // ray projects to the one pixel it was made from, while its depth keeps growing.
        for (float distance : {1.0f, 20.0f, 150.0f})
        {
            Vector3 along = camera->WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(along.x, point.x, 2e-2f);
            EXPECT_NEAR(along.y, point.y, 2e-2f);
            EXPECT_GT(along.z, start.z);
        }
    }
}

// The last argument names each test after its case. GoogleTest accepts only letters, digits and
// underscores there and needs the names to be unique, so a new case must follow the same form.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraRoundTripTest,
    testing::Values(BattleView,
                    CameraCase{
                        "turned_and_rolled", {5.0f, -2.0f, 7.0f}, {-20.0f, 135.0f, 15.0f}, false, 35.0f},
                    CameraCase{"orthographic", {0.0f, 30.0f, 0.0f}, {60.0f, 10.0f, 0.0f}, true, 60.0f}),
    [](const testing::TestParamInfo<CameraCase>& param) { return std::string(param.param.name); });

TEST_F(CameraTest, the_centre_ray_runs_along_the_camera_forward_axis)
{
    Camera* camera = MakeCamera(BattleView);
    const engine::Transform& transform = camera->GetTransform();
    Ray ray = camera->ViewportPointToRay(engine::Vector2{0.5f, 0.5f});
    ExpectNear(ray.origin, transform.Position() + transform.Forward() * camera->nearClipPlane, 1e-5f);
    ExpectNear(ray.direction, transform.Forward(), 1e-5f);
}

TEST_F(CameraTest, the_screen_size_set_by_the_window_scales_screen_points_but_not_viewport_points)
{
    Camera* camera = MakeCamera(BattleView);
    Vector3 world = camera->GetTransform().TransformPoint({2.0f, 1.0f, 12.0f});
    Vector3 viewport = camera->WorldToViewportPoint(world);
    // Doubling both sides keeps the aspect at 0.5625, so the viewport point stays put and only the
    // pixel values double.
    Screen::SetSize(1080, 1920);
    ExpectNear(camera->WorldToViewportPoint(world), viewport, 1e-6f);
    ExpectNear(camera->WorldToScreenPoint(world), {viewport.x * 1080.0f, viewport.y * 1920.0f, viewport.z},
               1e-3f);

    Screen::SetSize(960, 540); // landscape: the same point is seen with a wider view
    // The vertical angle is fixed, so a wider aspect shows more to the sides. At depth 12 the half
    // width grows from about 3.9 to 12.3 units, which moves the point's viewport x from about 0.76
    // to 0.58.
    EXPECT_LT(std::fabs(camera->WorldToViewportPoint(world).x - 0.5f), std::fabs(viewport.x - 0.5f));
    // A world reset also restores the headless screen size, so a size set in one test does not
    // leak into the next.
    engine::World::Reset();
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
}

TEST_F(CameraTest, the_matrices_agree_with_the_camera_and_invert)
{
    Camera* camera = MakeCamera({"turned", {5.0f, -2.0f, 7.0f}, {-20.0f, 135.0f, 15.0f}, false, 35.0f});
    Vector3 world = camera->GetTransform().TransformPoint({1.0f, -2.0f, 9.0f});
    // Clip coordinates run from -1 to 1 and viewport ones from 0 to 1, hence the half and the
    // offset below. MultiplyPoint has to include the perspective divide for the two to agree.
    Vector3 clip = camera->WorldToClipMatrix().MultiplyPoint(world);
    Vector3 viewport = camera->WorldToViewportPoint(world);
    EXPECT_NEAR(clip.x * 0.5f + 0.5f, viewport.x, 1e-5f);
    EXPECT_NEAR(clip.y * 0.5f + 0.5f, viewport.y, 1e-5f);
    EXPECT_GT(clip.z, -1.0f);
    EXPECT_LT(clip.z, 1.0f);
    EXPECT_NEAR(camera->WorldToCameraMatrix().MultiplyPoint3x4(world).z, -9.0f, 1e-4f)
        << "GL eyes look down -z";

    ExpectIdentity(camera->ProjectionMatrix() * camera->ProjectionMatrix().Inverse(), 1e-4f);
    // The uneven scale makes the inverse undo scale, rotation and translation together; a
    // transposed rotation would not be enough.
    Matrix4x4 trs =
        Matrix4x4::TRS({1.0f, 2.0f, 3.0f}, Quaternion::Euler(10.0f, 20.0f, 30.0f), {2.0f, 0.5f, 3.0f});
    ExpectIdentity(trs.Inverse() * trs, 1e-5f);
    // Fixes the order of the parts: (1, 0, 0) is scaled to (2, 0, 0), then rotated, then moved by
    // (1, 2, 3).
    ExpectNear(trs.MultiplyPoint(Vector3{1.0f, 0.0f, 0.0f}),
               Vector3{1.0f, 2.0f, 3.0f} + Quaternion::Euler(10.0f, 20.0f, 30.0f) * Vector3{2.0f, 0.0f, 0.0f},
               1e-5f);
}

TEST_F(CameraTest, the_main_camera_is_the_first_enabled_one_tagged_main_camera)
{
    EXPECT_EQ(Camera::Main(), nullptr);
    // Created before the others, so picking simply the first camera would wrongly return this one.
    Camera* hud = MakeCamera(BattleView, "Untagged");
    Camera* first = MakeCamera(BattleView);
    Camera* second = MakeCamera(BattleView);
    EXPECT_EQ(Camera::Main(), first);
    EXPECT_EQ(Camera::AllCameras().size(), 3u);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    // An inactive object rules its camera out just as disabling the component does.
    second->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), first);

    engine::World::DestroyImmediate(&first->GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    // The second camera still exists but its object is inactive, so the list leaves it out and
    // holds only the untagged one.
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
    EXPECT_EQ(Camera::AllCameras().front(), hud);
}

} // namespace
