// Camera shake: scaled requests, the stronger shake winning, a fresh start after a shake has ended
// or was cut off by a scene change, and the shake of an activated object.

#include "Scripts/Game/Cameras/ShakeManager.h"
#include "Scripts/Game/Cameras/ShakeOnSpawn.h"
#include "Scripts/Helpers/PlayerPreferences.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "support/CasePrinting.h"
#include "support/MathPrinting.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

namespace
{

using engine::Vector3;
using game::ShakeManager;
using testing_support::PrintTo;

// Puts a tagged main camera in the world and then initializes ShakeManager, in that order, for
// each test. The camera has no parent and rests at local position zero, so a local position other
// than zero means a shake is moving it. LastPower gives the scaled power, 0.3 times the requested
// one at the full setting, and reads zero once a shake has run out.
class CameraShake : public testing_support::WorldFixture
{
protected:
    engine::GameObject* camera = nullptr;

    void SetUp() override
    {
        WorldFixture::SetUp();
        camera = engine::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<engine::Camera>();
        ShakeManager::Initialize();
    }
    // The added half makes the cast round to the nearest frame: 0.1 s gives 6.5 and so 6 frames,
    // 0.5 s gives 30.
    static void Seconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

// A second request made 0.1 s into a shake of power 2. `power` is the value passed to Shake,
// before scaling, while the two expected values are scaled: 2 becomes 0.6.
struct ShakeRequest
{
    const char* name;
    float power;
    // Scaled power right after the request, and 0.5 s later (the first shake alone ends at 0.3 s).
    float powerNow;
    float powerLater;
};

class CameraShakeRequests : public CameraShake, public testing::WithParamInterface<ShakeRequest>
{
};

TEST_P(CameraShakeRequests, AWeakerRequestIsIgnoredWhileAnEqualOrStrongerOneReplacesTheShakeAtOnce)
{
    ShakeManager::Shake(2.0f, 0.3f);
    ASSERT_FLOAT_EQ(ShakeManager::LastPower(), 0.6f);
    Seconds(0.1f);
    // Lasts 1 s, so if it is accepted it is still running at the last check, 0.6 s after the
    // start, when the first shake has been over for 0.3 s.
    ShakeManager::Shake(GetParam().power, 1.0f);
    EXPECT_FLOAT_EQ(ShakeManager::LastPower(), GetParam().powerNow);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(ShakeManager::LastPower(), GetParam().powerLater);
}

// Right after the request, "Weaker" and "Equal" both read 0.6. Only the later value tells them
// apart: 0 means the first shake ran out alone, 0.6 means the second took its place.
INSTANTIATE_TEST_SUITE_P(Powers, CameraShakeRequests,
                         testing::Values(ShakeRequest{"Weaker", 1.0f, 0.6f, 0.0f},
                                         ShakeRequest{"Equal", 2.0f, 0.6f, 0.6f},
                                         ShakeRequest{"Stronger", 3.0f, 0.9f, 0.9f}),
                         [](const testing::TestParamInfo<ShakeRequest>& test)
                         { return std::string(test.param.name); });

TEST_F(CameraShake, ThePlayersSettingHalvesOrSkipsEveryShake)
{
    game::PlayerPreferences::SetShake(game::ShakeMode::Reduced);
    // Halved: 2 * 0.3 * 0.5 = 0.3.
    ShakeManager::Shake(2.0f, 0.3f);
    EXPECT_FLOAT_EQ(ShakeManager::LastPower(), 0.3f);
    // Waits out the 0.3 s shake, so the zero power and the still camera checked next belong to the
    // request made with shaking off.
    Seconds(0.5f);

    game::PlayerPreferences::SetShake(game::ShakeMode::Off);
    ShakeManager::Shake(3.0f, 0.3f);
    EXPECT_FLOAT_EQ(ShakeManager::LastPower(), 0.0f);
    Seconds(0.1f);
    EXPECT_EQ(camera->transform.localPosition, Vector3::Zero()) << "the camera stays still";
    // Puts the setting back for whatever runs next in the same process. The checks above are
    // EXPECTs, which do not leave the function, so this line is reached even when one of them
    // fails.
    game::PlayerPreferences::SetShake(game::ShakeMode::On);
}

TEST_F(CameraShake, AfterAShakeEndsTheCameraIsBackInPlaceAndAnyRequestShakesIt)
{
    ShakeManager::Shake(3.0f, 0.2f);
    // Half of the 0.2 s shake. The next wait ends 0.1 s after the shake does, and the position
    // then has to be exactly zero, with no leftover offset.
    Seconds(0.1f);
    EXPECT_NE(camera->transform.localPosition, Vector3::Zero());
    Seconds(0.2f);
    EXPECT_EQ(camera->transform.localPosition, Vector3::Zero());
    EXPECT_EQ(ShakeManager::LastPower(), 0.0f);

    // A third of the power of the shake before it. It is accepted only because the finished
    // shake's power no longer counts.
    ShakeManager::Shake(1.0f, 0.2f);
    EXPECT_FLOAT_EQ(ShakeManager::LastPower(), 0.3f);
}

// The scene flow kills every tween before a load, so a shake running then never completes.
TEST_F(CameraShake, AShakeCutOffByASceneChangeDoesNotHoldBackWeakerShakesAfterwards)
{
    ShakeManager::Shake(3.0f, 1.0f);
    // Had the 0.9 of the first shake stayed on record, the next request, worth 0.3, would be
    // ignored as the weaker one.
    engine::Tween::KillAll();
    ShakeManager::Shake(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(ShakeManager::LastPower(), 0.3f);
    Seconds(0.1f);
    // LastPower alone could change without a shake running, so the camera's movement is checked as
    // well.
    EXPECT_NE(camera->transform.localPosition, Vector3::Zero());
}

// Has no camera and no initialized ShakeManager, so the test can choose the order of the two
// itself.
class CameraShakeSetUp : public testing_support::WorldFixture
{
};

TEST_F(CameraShakeSetUp, ACameraEnabledAfterTheRigWasCreatedIsTheOneThatShakes)
{
    ShakeManager::Initialize();
    // Created inactive, so the tag and the Camera component are in place when it is enabled. At
    // Initialize there was no such camera, so the manager has to find it later.
    engine::GameObject* camera = engine::GameObject::Create("Main Camera", nullptr, false);
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    camera->SetActive(true);
    ShakeManager::Shake(1.0f, 0.5f);
    RunFrames(6);
    EXPECT_NE(camera->transform.localPosition, Vector3::Zero());
}

TEST_F(CameraShake, AnObjectWithShakeOnSpawnShakesTheCameraEachTimeItIsActivated)
{
    // Inactive until power and time are set, because the first activation already requests the
    // shake with them.
    engine::GameObject* blast = engine::GameObject::Create("Blast", nullptr, false);
    auto* shake = blast->AddComponent<game::ShakeOnSpawn>();
    shake->power = 2.0f;
    shake->time = 0.2f;
    blast->SetActive(true);
    EXPECT_FLOAT_EQ(ShakeManager::LastPower(), 0.6f);
    blast->SetActive(false);
    Seconds(0.5f);
    // The 0.2 s shake is over after 0.5 s. Without this check, the second 0.6 could simply be left
    // over from the first activation.
    ASSERT_EQ(ShakeManager::LastPower(), 0.0f);
    blast->SetActive(true);
    EXPECT_FLOAT_EQ(ShakeManager::LastPower(), 0.6f);
}

} // namespace
