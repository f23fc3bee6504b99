// Effect helpers: timed removal and deactivation that restart on reuse, the flash between two
// post-processing looks, the blob shadow on the ground, and the persistent FX holder.

#include "Scripts/Helpers/BlobShadow.h"
#include "Scripts/Helpers/DestroyAfterTime.h"
#include "Scripts/Helpers/DisableAfterTime.h"
#include "Scripts/Helpers/FXHelper.h"
#include "Scripts/Helpers/PostProcessHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/PostProcessVolume.h"
#include "support/CasePrinting.h"
#include "support/MathPrinting.h"
#include "support/WorldFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{

using engine::GameObject;
using engine::Vector3;
using testing_support::PrintTo;

// A frame is a sixtieth of a second here, so the tests measure time by counting frames: 36 of them
// are 0.6 s.
class Effects : public testing_support::WorldFixture
{
};

// --- Timed removal -----------------------------------------------------------------------------------

struct TimedCase
{
    const char* name;
    std::function<void(GameObject&)> addTimer; // a lifetime of 1 s
    // Takes a reference that turns false once the object is destroyed, because a plain pointer
    // could not be asked after that.
    std::function<bool(const engine::ObjectRef<GameObject>&)> ended;
};

class TimedEffects : public Effects, public testing::WithParamInterface<TimedCase>
{
};

// The two lives together run 1.5 s, so a timer that carried on from the first would have ended the
// effect before the first check. The check for the end comes at 61 frames, one more than the full
// second.
TEST_P(TimedEffects, ReusedBeforeItsTimeIsUpAnEffectGetsItsFullLifetimeAgain)
{
    GameObject* effect = GameObject::Create("Effect");
    GetParam().addTimer(*effect);
    engine::ObjectRef<GameObject> handle(effect);
    RunFrames(36); // 0.6 s
    effect->SetActive(false);
    // With the 36 frames before, this passes one second, so a timer that kept running while the
    // object was inactive would show as well.
    RunFrames(30);
    effect->SetActive(true);
    RunFrames(54); // 0.9 s of the new life
    ASSERT_FALSE(GetParam().ended(handle));
    RunFrames(7);
    EXPECT_TRUE(GetParam().ended(handle));
}

// The two timers end differently: one destroys the object, so its reference turns false; the other
// must leave it alive and merely inactive, ready for reuse.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimedEffects,
    testing::Values(TimedCase{"DestroyAfterTime",
                              [](GameObject& o) { o.AddComponent<game::DestroyAfterTime>(); },
                              [](const engine::ObjectRef<GameObject>& o) { return !o; }},
                    TimedCase{"DisableAfterTime",
                              [](GameObject& o) { o.AddComponent<game::DisableAfterTime>(); },
                              [](const engine::ObjectRef<GameObject>& o) { return o && !o->ActiveSelf(); }}),
    [](const testing::TestParamInfo<TimedCase>& test) { return std::string(test.param.name); });

// --- Post-processing flash ---------------------------------------------------------------------------

class Flash : public Effects
{
protected:
    game::PostProcessHelper* helper = nullptr;
    engine::PostProcessVolume* normal = nullptr;
    engine::PostProcessVolume* bright = nullptr;

    void SetUp() override
    {
        Effects::SetUp();
        normal = GameObject::Create("Normal Volume")->AddComponent<engine::PostProcessVolume>();
        bright = GameObject::Create("Bright Volume")->AddComponent<engine::PostProcessVolume>();
        // Starts from the normal look, with nothing of the bright one mixed in.
        bright->weight = 0.0f;
        helper = GameObject::Create("Post Process")->AddComponent<game::PostProcessHelper>();
        helper->normalVolume = normal;
        helper->brightVolume = bright;
    }
};

TEST_F(Flash, AWeakerFlashNeverCutsAStrongerOneShort)
{
    helper->SetLuminosity(0.8f);
    helper->SetLuminosity(0.5f);
    EXPECT_EQ(helper->CurrentValue(), 0.8f);
    RunFrames(1);
    EXPECT_NEAR(bright->weight, 0.8f - 1.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(normal->weight + bright->weight, 1.0f, 1e-6f);
}

TEST_F(Flash, AFullFlashFadesBackToTheNormalLookInOneSecond)
{
    EXPECT_EQ(game::PostProcessHelper::Instance(), helper);
    helper->SetLuminosity(1.0f);
    // After 59 of 60 frames about 1/60 of the flash is left, so it must still be visible.
    RunFrames(59);
    EXPECT_GT(bright->weight, 0.0f);
    RunFrames(1);
    // Compared exactly: the fade has to land on zero, and a remainder from adding up sixty rounded
    // steps would fail.
    EXPECT_EQ(bright->weight, 0.0f);
    EXPECT_EQ(normal->weight, 1.0f);
}

// --- Blob shadow -------------------------------------------------------------------------------------

struct GroundCase
{
    const char* name;
    float groundDepth; // of the ground's top below the shadow
    bool onGround;
};

class BlobShadowGround : public Effects, public testing::WithParamInterface<GroundCase>
{
};

// The depths lie on both sides of the nine-unit reach. Out of reach, the shadow must keep the
// position it was given rather than drop to some default.
TEST_P(BlobShadowGround, TheShadowLiesOnGroundWithinNineUnitsBelowAndOtherwiseStaysPut)
{
    constexpr int GroundLayer = 8;
    GameObject* ground = GameObject::Create("Ground");
    ground->layer = GroundLayer;
    // The box is one unit high and placed by its centre, so half a unit more puts its top exactly
    // at the wanted depth.
    ground->transform.SetPosition({0.0f, -GetParam().groundDepth - 0.5f, 0.0f});
    ground->AddComponent<engine::BoxCollider>()->size = {20.0f, 1.0f, 20.0f};
    // Its top is at -0.4, above the ground in every case, so a search that ignored the layer would
    // stop here.
    GameObject* wall = GameObject::Create("Not Ground"); // on another layer, nearer
    wall->transform.SetPosition({0.0f, -0.5f, 0.0f});
    wall->AddComponent<engine::BoxCollider>()->size = {20.0f, 0.2f, 20.0f};
    RunFrames(1); // colliders take part at the next physics step

    GameObject* quad = GameObject::Create("Shadow");
    quad->transform.SetPosition({1.0f, 0.0f, 2.0f});
    // The field is a bit mask, not a layer number, hence the shift.
    quad->AddComponent<game::BlobShadow>()->groundLayer = 1 << GroundLayer;
    RunFrames(2);

    // The shadow rests 0.05 above the surface: ground at depth 3 puts it at -2.95.
    Vector3 expected = GetParam().onGround ? Vector3{1.0f, -GetParam().groundDepth + 0.05f, 2.0f}
                                           : Vector3{1.0f, 0.0f, 2.0f};
    EXPECT_NEAR(quad->transform.Position().y, expected.y, 1e-4f);
    EXPECT_NEAR(quad->transform.Position().x, expected.x, 1e-4f);
    if (GetParam().onGround)
    {
        Vector3 facing = quad->transform.Rotation() * Vector3::Forward();
        EXPECT_NEAR(facing.y, -1.0f, 1e-4f) << "the quad's forward goes into the ground";
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, BlobShadowGround,
                         testing::Values(GroundCase{"GroundBelow", 3.0f, true},
                                         GroundCase{"GroundJustInReach", 8.9f, true},
                                         GroundCase{"GroundOutOfReach", 9.2f, false}),
                         [](const testing::TestParamInfo<GroundCase>& test)
                         { return std::string(test.param.name); });

// --- FX holder ---------------------------------------------------------------------------------------

TEST_F(Effects, TheFXHolderAndWhatItParentsOutliveSceneLoads)
{
    // The road belongs to the scene and is the control: it has to vanish with the load, or the
    // survival of the rocket would prove nothing.
    engine::SceneManager::Register("Battle", 2, [] { GameObject::Create("Road"); });
    engine::SceneManager::Register("Menu", 1, [] {});
    engine::SceneManager::LoadSceneNow("Battle");
    // Called while the battle scene is loaded, so the holder has to outlive a change of scene.
    game::FXHelper::Init();
    GameObject* rocket = GameObject::Create("Rocket", game::FXHelper::FXHolder());
    engine::ObjectRef<GameObject> road(GameObject::Find("Road"));

    engine::SceneManager::LoadSceneNow("Menu");
    ASSERT_NE(game::FXHelper::FXHolder(), nullptr);
    EXPECT_EQ(game::FXHelper::FXHolder()->GetGameObject().name, "FX Holder");
    // Compares pointers, so a new object of the same name would not pass.
    EXPECT_EQ(GameObject::Find("Rocket"), rocket);
    // Held through a reference because the road is destroyed by the load and the reference then
    // reads as false.
    EXPECT_FALSE(road);
}

} // namespace
