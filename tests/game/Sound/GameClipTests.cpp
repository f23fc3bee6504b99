// The clips the game's own assets name: each one has a recipe, so every sound of a battle and of
// the menus is heard when a sound device is there, and lasts as long headless as it would aloud.

#include "Scripts/Game/SFX/SFXSettings.h"
#include "Scripts/Game/SFX/SoundManager.h"
#include "Scripts/Game/Weapons/Weapon.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Templates.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

class GameClips : public testing_support::GameFixture
{
protected:
    // A failed ASSERT returns from this helper only, so the calling test goes on to its next clip.
    // It also guards the dereference of the length below.
    static void ExpectRecipeLength(const engine::AudioClip& clip, const std::string& owner)
    {
        std::optional<float> length = engine::SoundLibrary::Length(clip.name);
        ASSERT_TRUE(length) << owner << " names \"" << clip.name << "\", which has no recipe";
        // Equality alone would let a clip of length 0 pass against a recipe of length 0, so the
        // length is checked to be positive as well.
        EXPECT_GT(clip.length, 0.0f) << owner;
        EXPECT_EQ(clip.length, *length) << owner;
    }
};

TEST_F(GameClips, TheSoundSettingsNameClipsWithRecipes)
{
    // Capturing starts before Init, so that a complaint about a recipe made while the settings
    // load is caught too.
    engine::Log::Capture capture;
    game::SoundManager::Init();
    const game::SFXSettings& settings = *game::SoundManager::Settings();
    for (const engine::AudioClip* clip : {&settings.GameplaySoundtrack(), &settings.MenuSoundtrack(),
                                          &settings.ButtonClick(), &settings.Win(), &settings.Lose()})
    {
        ExpectRecipeLength(*clip, "Sounds/SFX Settings");
    }
    EXPECT_FALSE(capture.Contains("recipe"));
}

TEST_F(GameClips, EveryWeaponFiresASoundWithARecipeThatTheEffectsSwitchSilences)
{
    game::SoundManager::Init();
    std::vector<std::string> weapons = engine::Assets::List("Weapons", false);
    // With an empty list the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(weapons.empty());
    engine::Log::Capture capture;
    for (const std::string& path : weapons)
    {
        engine::GameObject* object = engine::Templates::Instantiate(path);
        ASSERT_NE(object, nullptr) << path;
        auto* weapon = object->GetComponent<game::Weapon>();
        ASSERT_NE(weapon, nullptr) << path;
        ExpectRecipeLength(weapon->sfx.clip, path);
        engine::AudioSource* own = weapon->sfx.source.Get();
        // The weapon has to bring a source of its own. Its mixer group is checked next because the
        // effects switch is expected to reach this source too, not only the sources held by
        // SoundManager.
        ASSERT_NE(own, nullptr) << path << " plays on its own source";
        ASSERT_NE(own->outputAudioMixerGroup, nullptr) << path;
        EXPECT_EQ(own->outputAudioMixerGroup->path, "Master/SFX/Gameplay") << path;
        game::SoundManager::ToggleSfx(false);
        EXPECT_EQ(own->AudibleVolume(), 0.0f) << path;
        // Effects go back on before the next weapon, so that each silence measured above comes
        // from that weapon's own switch-off, and the loop ends with effects enabled.
        game::SoundManager::ToggleSfx(true);
    }
    EXPECT_FALSE(capture.Contains("recipe"));
}

} // namespace
