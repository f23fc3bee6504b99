// Framing: the squad counts as seen only where the player sees it, inside the screen above the
// closed drawer's strip.

#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Simulation/Framing.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "support/MenuFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace
{

class FramingInBattle : public testing_support::MenuFixture, public testing::WithParamInterface<float>
{
};

// Read from the assets, the strip's top edge is where the built battle screen puts the top of the
// closed drawer (the strip itself is drawn clear, so the drawer stands for it).
TEST_P(FramingInBattle, TheStripHeightIsTheTopOfTheBuiltStrip)
{
    engine::Canvas::SetInterfaceScale(GetParam());
    EnterLevel(1);
    const std::optional<ScriptElement> drawer = Find("Upgrade Screen");
    ASSERT_TRUE(drawer);
    EXPECT_NEAR(game::Framing::DrawerStripHeight(), static_cast<float>(Height) - drawer->y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(InterfaceSizes, FramingInBattle, testing::Values(1.0f, 1.3f));

class FramingSquad : public testing_support::MenuFixture
{
};

TEST_F(FramingSquad, AUnitOutOfViewUnframesTheSquadUntilItDies)
{
    EnterLevel(1);
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float strip = game::Framing::DrawerStripHeight();
    ASSERT_GT(strip, 0.0f);
    EXPECT_TRUE(game::Framing::AreUnitsFramed(*camera, strip));

    game::Unit& unit = *game::UnitManager::Units().front().Get();
    // Onto the screen's bottom edge, under the strip.
    unit.GetTransform().SetPosition(camera->ScreenToWorldPoint({270.0f, strip * 0.5f, 20.0f}));
    EXPECT_FALSE(game::Framing::AreUnitsFramed(*camera, strip));
    unit.Damage(1e9f);
    EXPECT_TRUE(game::Framing::AreUnitsFramed(*camera, strip)) << "the dead are not watched";
}

struct FramedPoint
{
    const char* name;
    // Screen pixels; z is the depth in front of the camera (negative: behind it).
    engine::Vector3 screenPoint;
    bool framed;
};

class FramingPoints : public testing::TestWithParam<FramedPoint>
{
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }
};

TEST_P(FramingPoints, APointIsFramedOnlyInFrontOfTheCameraAndAboveTheStrip)
{
    engine::GameObject* object = engine::GameObject::Create("Camera");
    object->transform.SetPosition({3.0f, 10.0f, -4.0f});
    object->transform.SetEulerAngles({30.0f, 10.0f, 0.0f});
    const engine::Camera& camera = *object->AddComponent<engine::Camera>();
    const FramedPoint& point = GetParam();
    engine::Vector3 screen = point.screenPoint;
    const bool behind = screen.z < 0.0f;
    screen.z = behind ? -screen.z : screen.z;
    engine::Vector3 world = camera.ScreenToWorldPoint(screen);
    if (behind)
    {
        // Mirrored through the camera: the same line of sight, behind the lens.
        const engine::Vector3 eye = camera.GetTransform().Position();
        world = eye - (world - eye);
    }
    EXPECT_EQ(game::Framing::IsPointFramed(camera, world, 165.0f), point.framed);
}

INSTANTIATE_TEST_SUITE_P(Points, FramingPoints,
                         testing::Values(FramedPoint{"Centre", {270.0f, 480.0f, 10.0f}, true},
                                         FramedPoint{"JustAboveTheStrip", {270.0f, 166.0f, 10.0f}, true},
                                         FramedPoint{"OnTheStrip", {270.0f, 164.0f, 10.0f}, false},
                                         FramedPoint{"LeftOfTheScreen", {-2.0f, 480.0f, 10.0f}, false},
                                         FramedPoint{"RightOfTheScreen", {542.0f, 480.0f, 10.0f}, false},
                                         FramedPoint{"AboveTheScreen", {270.0f, 962.0f, 10.0f}, false},
                                         FramedPoint{"BehindTheCamera", {270.0f, 480.0f, -10.0f}, false}),
                         [](const testing::TestParamInfo<FramedPoint>& point)
                         { return std::string(point.param.name); });

} // namespace
