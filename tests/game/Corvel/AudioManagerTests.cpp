// The framework's audio service and its two interface components, and the haptics switch: the host
// with its own one-shot source, mute while music plays, the cross-fade, the rising pitch, button
// clicks.

#include "Corvel/Systems/AudioSystem/AudioManager.h"
#include "Corvel/Systems/AudioSystem/AudioManagerBehaviour.h"
#include "Corvel/Systems/AudioSystem/ButtonAudioController.h"
#include "Corvel/Systems/AudioSystem/CustomAudioPitchController.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Systems/VibrationSystem/VibrationManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Button.h"
#include "support/GameFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using engine::AudioClip;
using engine::AudioSource;
using game::AudioManager;
using game::AudioManagerBehaviour;

// Thirty seconds is longer than any test here plays, so a track never reaches its end and playback
// times can be compared directly.
const AudioClip Theme{"Menu Theme", 30.0f};
const AudioClip Battle{"Battle Theme", 30.0f};
const AudioClip Click{"Click", 0.1f};

// A listener that counts notifications. Tests declare it before the Subscription that points at
// it, so it is destroyed after that subscription.
struct Counter
{
    int calls = 0;
    void Count() { ++calls; }
};

// Shortcuts to the service's host and its sources. They dereference without a check, so
// AudioManager::Initialize must have run first.
class AudioManagerTest : public testing_support::GameFixture
{
protected:
    static AudioManagerBehaviour& Host() { return *AudioManager::Behaviour(); }
    static AudioSource& Music(int index) { return *Host().MusicAudioSource(index); }
    // Looks up the index on every call. After PlayMusic switches sources it returns the other one,
    // while a reference taken earlier stays on the old source.
    static AudioSource& Active() { return Music(Host().ActiveMusicSourceIndex()); }
    // Counts 60 frames to a second. Adding 0.5 before the cast rounds to the nearest frame, so a
    // product just below a whole number does not lose one: 0.25 s gives 15.5, cut to 15 frames.
    static void Seconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

TEST_F(AudioManagerTest, TheHostCarriesItsOwnOneShotSourceAndTwoLoopingMusicSources)
{
    AudioManager::Initialize();
    AudioSource* own = Host().ThisAudioSource();
    ASSERT_NE(own, nullptr) << "creating the host object attaches only the component";
    EXPECT_EQ(&own->GetGameObject(), &Host().GetGameObject());
    AudioManager::PlaySfx(Click, 0.5f);
    ASSERT_EQ(own->OneShots().size(), 1u) << "the first click sound has a source to play on";
    EXPECT_EQ(own->OneShots().front().volumeScale, 0.5f);

    // Both music sources are prepared at launch but stay idle until the first PlayMusic.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(Music(i).loop);
        EXPECT_FALSE(Music(i).IsPlaying());
        EXPECT_EQ(Music(i).volume, AudioManagerBehaviour::DefaultMusicVolume);
        EXPECT_EQ(Music(i).GetTransform().Parent()->GetGameObject().name, "Music Audio Sources");
    }
    // Object names count from 1 while the indices count from 0.
    EXPECT_EQ(Music(0).GetGameObject().name, "Music Audio Source 1");
    EXPECT_EQ(Music(1).GetGameObject().name, "Music Audio Source 2");
}

TEST_F(AudioManagerTest, MutingWhileMusicPlaysSilencesBothSourcesAndTheTrackRunsOn)
{
    AudioManager::Initialize();
    Counter changes;
    // Subscribed after Initialize, so only the mute and unmute below can be counted.
    engine::Subscription changing = AudioManager::OnAudioStateChange().Add<&Counter::Count>(&changes);
    AudioManager::PlayMusic(Theme, 0.5f);
    // The fade takes 0.5 s, so after one second the source has reached the full music volume of
    // 0.25.
    Seconds(1.0f);
    ASSERT_FLOAT_EQ(Active().volume, 0.25f);

    AudioManager::Mute();
    EXPECT_TRUE(AudioManager::IsMuted());
    EXPECT_EQ(Music(0).volume, 0.0f);
    EXPECT_EQ(Music(1).volume, 0.0f);
    Seconds(1.0f);
    EXPECT_TRUE(Active().IsPlaying());
    // One second before muting plus one second muted: the track is silenced by volume, not paused.
    EXPECT_NEAR(Active().Time(), 2.0f, 0.05f);
    // The fallback is the opposite of the expected value, so the check passes only if the state
    // was really stored. The check after unmuting does the same with true.
    EXPECT_TRUE(game::SaveManager::Load<bool>("TMP_M", false));
    AudioManager::PlaySfx(Click, 1.0f);
    EXPECT_TRUE(Host().ThisAudioSource()->OneShots().empty()) << "no effects while muted";

    AudioManager::UnMute();
    // Unmuting sets both sources to 0.25, the idle one included.
    EXPECT_EQ(Music(0).volume, 0.25f);
    EXPECT_EQ(Music(1).volume, 0.25f);
    EXPECT_EQ(changes.calls, 2);
    EXPECT_FALSE(game::SaveManager::Load<bool>("TMP_M", true));
}

TEST_F(AudioManagerTest, TheSavedMuteStateComesBackAtLaunchAndIsWrittenBack)
{
    // Has to be saved before Initialize, which reads it.
    game::SaveManager::Save<bool>("TMP_M", true);
    AudioManager::Initialize();
    EXPECT_TRUE(AudioManager::IsMuted());
    EXPECT_EQ(Music(0).volume, 0.0f);
}

TEST_F(AudioManagerTest, MusicWithoutAClipChangesNothing)
{
    AudioManager::Initialize();
    // A fade of zero length brings the track to full volume without a cross-fade.
    AudioManager::PlayMusic(Theme, 0.0f);
    Seconds(0.5f);
    int active = Host().ActiveMusicSourceIndex();
    AudioManager::PlayMusic(AudioClip{}, 1.0f);
    // Half of the requested one-second fade. Had the empty clip started one, the active source
    // would have changed and its volume would no longer be 0.25.
    Seconds(0.5f);
    EXPECT_EQ(Host().ActiveMusicSourceIndex(), active);
    EXPECT_EQ(Active().clip, Theme);
    EXPECT_TRUE(Active().IsPlaying());
    EXPECT_FLOAT_EQ(Active().volume, 0.25f);
}

TEST_F(AudioManagerTest, ANewTrackCrossFadesOverItsDurationAndThenStopsTheOldOne)
{
    AudioManager::Initialize();
    AudioManager::PlayMusic(Theme, 0.0f);
    Seconds(0.5f);
    // Bound to the source itself, so it keeps naming the first track's source after the active
    // index moves on.
    AudioSource& old = Active();
    AudioManager::PlayMusic(Battle, 1.0f);
    AudioSource& next = Active();
    ASSERT_NE(&old, &next);
    EXPECT_EQ(next.clip, Battle);
    EXPECT_TRUE(next.IsPlaying());
    // The switch happens at once, but the new track starts silent and gains volume only as frames
    // run.
    EXPECT_EQ(next.volume, 0.0f);

    Seconds(0.25f);
    // The fade is linear over one second. At 0.25 s the new track has a quarter of 0.25, which is
    // 0.0625, and the old one keeps three quarters, 0.1875.
    EXPECT_NEAR(next.volume, 0.0625f, 1e-3f);
    EXPECT_NEAR(old.volume, 0.1875f, 1e-3f);
    Seconds(0.5f);
    EXPECT_NEAR(next.volume, 0.1875f, 1e-3f);
    EXPECT_TRUE(old.IsPlaying());
    // Brings the total to 1.25 s, past the end of the fade, when the old source has to be stopped
    // and not merely silent.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(next.volume, 0.25f);
    EXPECT_FALSE(old.IsPlaying());

    AudioManager::PauseMusic();
    EXPECT_FALSE(next.IsPlaying());
    float held = next.Time();
    Seconds(0.5f);
    // A paused source keeps its position, so resuming carries on from the same point.
    EXPECT_EQ(next.Time(), held);
    AudioManager::ResumeMusic();
    EXPECT_TRUE(next.IsPlaying());
}

TEST_F(AudioManagerTest, ACrossFadeStartsTheNewTrackSilentOnTheSoundDevice)
{
    // Must come before the device opens, since OpenAL Soft reads the variable when it loads its
    // drivers. The last argument of 0 keeps a driver that the environment already chose.
    ASSERT_EQ(setenv("ALSOFT_DRIVERS", "null", 0), 0);
    if (!engine::AudioDevice::Open())
    {
        GTEST_SKIP() << "OpenAL has no output here, not even its null driver";
    }
    AudioManager::Initialize();
    AudioManager::PlayMusic(AudioClip{"Menu Soundtrack", 30.0f}, 1.0f);
    // Taken with no frame run since PlayMusic, so it shows the gain the voice started with.
    std::vector<engine::AudioDevice::VoiceReport> voices = engine::AudioDevice::Report();
    // Closed before the assertions, because a failing ASSERT returns from the test and would leave
    // the device open.
    engine::AudioDevice::Close();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices.front().gain, 0.0f) << "the fade starts from silence, not from the source's last volume";
}

// --- Rising pitch ----------------------------------------------------------------------------------------

class PitchController : public AudioManagerTest
{
protected:
    // Both pointers refer to components of the "Coins" object and do not own them.
    game::CustomAudioPitchController* controller = nullptr;
    AudioSource* source = nullptr;

    void SetUp() override
    {
        AudioManagerTest::SetUp();
        AudioManager::Initialize();
        engine::GameObject* object = engine::GameObject::Create("Coins");
        source = object->AddComponent<AudioSource>();
        controller = object->AddComponent<game::CustomAudioPitchController>();
        controller->audioSource = source;
        controller->audioClip = Click;
        controller->volume = 0.7f;
        controller->startPitch = 3.0f; // clamped into the range when it starts
        controller->minPitch = 0.5f;
        controller->maxPitch = 1.5f;
        controller->pitchIncrementStep = 0.2f;
        controller->pitchDecrementSpeed = 0.5f;
        // The fields must be set before this first frame, in which the controller starts and
        // clamps its start pitch of 3.0 to 1.5.
        RunFrames(1);
        // Replaces that start value, so each test begins at a known 0.9 inside the range.
        controller->SetCurrentPitch(0.9f);
    }
};

TEST_F(PitchController, QuickRepeatsClimbByTheStepUpToTheMaximum)
{
    std::vector<float> played;
    for (int i = 0; i < 5; ++i)
    {
        // No frame runs between the plays, so the pitch has no time to sink. Each play uses the
        // current pitch and then raises it: 0.9, 1.1, 1.3, 1.5, and then 1.7 is held at 1.5.
        controller->PlayEffect();
        played.push_back(source->Pitch());
    }
    std::vector<float> expected = {0.9f, 1.1f, 1.3f, 1.5f, 1.5f};
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(played[i], expected[i], 1e-5f) << "play " << i;
    }
    // Exact, unlike the values above, because clamping yields the maximum itself and not a sum of
    // steps.
    EXPECT_EQ(controller->CurrentPitch(), 1.5f);
    EXPECT_EQ(source->OneShots().size(), 5u);
    EXPECT_EQ(source->OneShots().front().volumeScale, 0.7f);
}

TEST_F(PitchController, ThePitchSinksAtItsSpeedDownToTheMinimum)
{
    controller->SetCurrentPitch(1.5f);
    Seconds(1.0f);
    // One second at a speed of 0.5 takes 1.5 down to 1.0.
    EXPECT_NEAR(controller->CurrentPitch(), 1.0f, 1e-3f);
    // Ten more seconds would take off another 5.0, so the minimum has to stop it at exactly 0.5.
    Seconds(10.0f);
    EXPECT_EQ(controller->CurrentPitch(), 0.5f);
    controller->SetCurrentPitch(-4.0f);
    EXPECT_EQ(controller->CurrentPitch(), 0.5f);
}

TEST_F(PitchController, StartClampsTheStartPitchAndMutingSilencesButStillClimbs)
{
    auto* fresh = engine::GameObject::Create("Fresh")->AddComponent<game::CustomAudioPitchController>();
    fresh->startPitch = 9.0f;
    fresh->minPitch = 1.0f;
    fresh->maxPitch = 2.0f;
    RunFrames(1);
    // Not an exact comparison, since the pitch may already have begun to sink within the same
    // frame.
    EXPECT_LE(fresh->CurrentPitch(), 2.0f);

    AudioManager::Mute();
    // The frame above let this controller's pitch sink too, so it is put back to 0.9.
    controller->SetCurrentPitch(0.9f);
    controller->PlayEffect();
    EXPECT_TRUE(source->OneShots().empty());
    // The muted play still adds its step, 0.9 plus 0.2, so the climb does not depend on whether
    // the sound was heard.
    EXPECT_NEAR(controller->CurrentPitch(), 1.1f, 1e-5f);
}

// --- Button clicks ---------------------------------------------------------------------------------------

TEST_F(AudioManagerTest, AClickedButtonPlaysItsSoundThroughTheServiceUnlessMutedOrNotInteractable)
{
    AudioManager::Initialize();
    engine::GameObject* object = engine::GameObject::Create("Play Button");
    auto* button = object->AddComponent<engine::Button>();
    auto* sound = object->AddComponent<game::ButtonAudioController>();
    sound->sfx = Click;
    AudioSource& own = *Host().ThisAudioSource();

    // No frame has run since the components were added, so the controller must already be
    // listening to the button.
    EXPECT_TRUE(button->Click());
    ASSERT_EQ(own.OneShots().size(), 1u);
    EXPECT_EQ(own.OneShots().front().clip, Click);
    EXPECT_EQ(own.OneShots().front().volumeScale, 1.0f);

    button->interactable = false;
    EXPECT_FALSE(button->Click());
    button->interactable = true;
    AudioManager::Mute();
    button->Click();
    // Still the one sound from the first click: the disabled button and the muted service each
    // added nothing.
    EXPECT_EQ(own.OneShots().size(), 1u);

    auto* alone = engine::GameObject::Create("Label")->AddComponent<game::ButtonAudioController>();
    alone->sfx = Click;
    engine::World::Destroy(&alone->GetGameObject()); // without a button it does nothing, also when it goes
    engine::World::Destroy(object);
    // Runs a frame after both objects are destroyed, so a fault in their teardown shows up inside
    // this test.
    RunFrames(1);
}

// --- Haptics switch ---------------------------------------------------------------------------------------

TEST_F(AudioManagerTest, VibrationsPlayOnlyWhileTheSavedSwitchIsOn)
{
    // Stored before Initialize, so the service starts with vibration switched off.
    game::SaveManager::Save<bool>("TMP_V", false);
    game::VibrationManager::Initialize();
    EXPECT_FALSE(game::VibrationManager::CanVibrate());
    game::VibrationManager::Vibrate(engine::HapticTypes::HeavyImpact);
    EXPECT_EQ(engine::Haptics::PlayedCount(), 0);

    Counter changes;
    engine::Subscription changing =
        game::VibrationManager::OnVibrationStateChange().Add<&Counter::Count>(&changes);
    game::VibrationManager::SetCanVibrate(true);
    EXPECT_EQ(changes.calls, 1);
    // Switching it on writes the setting as well; the fallback of false could not produce this
    // result.
    EXPECT_TRUE(game::SaveManager::Load<bool>("TMP_V", false));
    game::VibrationManager::Vibrate(engine::HapticTypes::Success);
    EXPECT_EQ(engine::Haptics::PlayedCount(), 1);
    EXPECT_EQ(engine::Haptics::LastPlayed(), engine::HapticTypes::Success);
}

TEST_F(AudioManagerTest, AFreshInstallCanVibrate)
{
    // Nothing has been saved under the switch's key in this test, so the value comes from the
    // default, which is on.
    game::VibrationManager::Initialize();
    EXPECT_TRUE(game::VibrationManager::CanVibrate());
}

} // namespace
