// The menu's page strip and settings page, played with a finger on a 540x960 screen.

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Scripts/Game/Cameras/ShakeManager.h"
#include "Scripts/Game/SFX/AudioMixer.h"
#include "Scripts/Game/SFX/SoundManager.h"
#include "Scripts/Helpers/PlayerPreferences.h"
#include "Scripts/Helpers/SaveKeys.h"
#include "engine/platform/Platform.h"
#include "engine/save/SaveStorage.h"
#include "engine/ui/Canvas.h"
#include "support/MenuFixture.h"

#include <filesystem>
#include <random>

namespace
{

namespace fs = std::filesystem;

// Needs no setup of its own: the menu is already running when a test's first tap comes.
class MenuNavigation : public testing_support::MenuFixture
{
protected:
    static float CentreX(const ScriptElement& element) { return element.x + element.width * 0.5f; }
    // Reports a missing element without ending the test and returns an empty one, so the checks
    // that follow fail instead of reading through an empty optional.
    static ScriptElement Get(const std::string& name)
    {
        const std::optional<ScriptElement> element = Find(name);
        EXPECT_TRUE(element) << "no visible \"" << name << "\"";
        return element.value_or(ScriptElement{});
    }
};

TEST_F(MenuNavigation, AFreshInstallOpensOnTheMainPageAndTheBarSlidesToThePressedPage)
{
    // 540 pixels over three buttons: 180 each; the selected one gains 50 units (25 px at this scale)
    // and the other two give up half of that each, so the bar keeps its width.
    EXPECT_NEAR(Get("Main Screen Button").width, 205.0f, 0.6f);
    // 180 - 12.5 = 167.5, and 205 + 2 * 167.5 is again the full 540.
    EXPECT_NEAR(Get("Team Selection Button").width, 167.5f, 0.6f);
    EXPECT_NEAR(Get("Settings Button").width, 167.5f, 0.6f);
    EXPECT_NEAR(CentreX(Get("Selector")), CentreX(Get("Main Screen Button")), 0.6f);
    EXPECT_FALSE(Visible("Music Toggle")) << "the settings page waits off screen";

    Tap("Settings Button");
    // Gives the slide time to end; widths read earlier would be those of a bar in motion.
    Seconds(0.4f);
    EXPECT_NEAR(Get("Settings Button").width, 205.0f, 0.6f);
    EXPECT_NEAR(Get("Main Screen Button").width, 167.5f, 0.6f);
    EXPECT_NEAR(CentreX(Get("Selector")), CentreX(Get("Settings Button")), 0.6f);
    // Kept for comparison with the position after the second press.
    const ScriptElement music = Get("Music Toggle");
    EXPECT_GT(music.x, 0.0f);
    EXPECT_LT(music.x + music.width, static_cast<float>(Width));

    // The selected button pressed again replays its opening and stays where it is.
    Tap("Settings Button");
    Seconds(0.4f);
    // A page that slid in from the side again and stopped short, or moved on by one, would show
    // here.
    EXPECT_NEAR(Get("Music Toggle").x, music.x, 0.5f);
    EXPECT_NEAR(CentreX(Get("Selector")), CentreX(Get("Settings Button")), 0.6f);

    Tap("Main Screen Button");
    Seconds(0.4f);
    EXPECT_FALSE(Visible("Music Toggle"));
}

TEST_F(MenuNavigation, TheChoicesCycleAndApplyAtOnce)
{
    Tap("Settings Button");
    Seconds(0.4f);
    EXPECT_EQ(TextOf("Shake Setting/Value/Value Text"), "ON");
    EXPECT_EQ(TextOf("Interface Scale Setting/Value/Value Text"), "100 %");
    // The strength is checked beside the label at each step, since the text could change without
    // the setting behind it: ON is 1, REDUCED 0.5 and OFF 0.
    EXPECT_FLOAT_EQ(game::PlayerPreferences::ShakeStrength(), 1.0f);

    Tap("Shake Setting");
    EXPECT_EQ(TextOf("Shake Setting/Value/Value Text"), "REDUCED");
    EXPECT_FLOAT_EQ(game::PlayerPreferences::ShakeStrength(), 0.5f);
    Tap("Shake Setting");
    EXPECT_EQ(TextOf("Shake Setting/Value/Value Text"), "OFF");
    EXPECT_FLOAT_EQ(game::PlayerPreferences::ShakeStrength(), 0.0f);
    Tap("Shake Setting");
    EXPECT_EQ(TextOf("Shake Setting/Value/Value Text"), "ON");

    // Measured at 100 %, so the growth can be checked as a ratio.
    const float before = Get("Settings Button").height;
    Tap("Interface Scale Setting");
    Frames(2);
    EXPECT_EQ(TextOf("Interface Scale Setting/Value/Value Text"), "115 %");
    EXPECT_FLOAT_EQ(engine::Canvas::InterfaceScale(), 1.15f);
    EXPECT_NEAR(Get("Settings Button").height, before * 1.15f, 1.0f) << "the bar grows with the interface";
    const ScriptElement settings = Get("Settings Button");
    // The settings button is the rightmost, so its right edge shows whether the bar still fills
    // the width after growing.
    EXPECT_NEAR(settings.x + settings.width, static_cast<float>(Width), 1.0f) << "and still spans the screen";
    EXPECT_NEAR(CentreX(Get("Selector")), CentreX(settings), 0.6f);
    // The second step of the cycle, from 115 to the largest size; the tap after the loop wraps
    // round to 100.
    Tap("Interface Scale Setting");
    Frames(2);
    // At the largest size every row still fits the screen, and no neighbouring page shows through.
    for (const char* row : {"Music Toggle", "Sfx Toggle", "Vibration Toggle", "Shake Setting",
                            "Interface Scale Setting", "Interface Scale Setting/Value/Value Text"})
    {
        const ScriptElement element = Get(row);
        EXPECT_GE(element.x, 0.0f) << row;
        EXPECT_LE(element.x + element.width, static_cast<float>(Width)) << row;
    }
    // These two texts belong to other pages of the strip, which must stay off screen when
    // everything is drawn larger.
    EXPECT_FALSE(Visible("Unit Name Text"));
    EXPECT_FALSE(Visible("Location Name Text"));
    Tap("Interface Scale Setting");
    EXPECT_EQ(TextOf("Interface Scale Setting/Value/Value Text"), "100 %");
    // Stored as a percentage; the fallback of 0 makes a missing key fail instead of passing for
    // 100.
    EXPECT_EQ(game::SaveManager::Load<int>(game::PlayerPreferences::InterfaceScaleKey, 0), 100);
}

// The same data directory across launches, as a player coming back the next day.
class MenuRestart : public testing_support::MenuFixture
{
protected:
    fs::path directory;

    // Does not call MenuFixture's SetUp: Relaunch does the launching, so that the first start
    // already uses the store on disk.
    void SetUp() override
    {
        std::random_device random;
        // A random suffix keeps runs on the same machine out of each other's saves.
        directory = fs::temp_directory_path() / ("roadsquad-menu-" + std::to_string(random()));
        fs::create_directories(directory);
        Relaunch();
    }
    void TearDown() override
    {
        // Comes before the directory is removed, so the game is no longer running on the save file
        // when it is deleted.
        MenuFixture::TearDown();
        fs::remove_all(directory);
    }
    void Relaunch()
    {
        // The old run is ended and the world replaced first, so nothing held in memory can pass
        // for a saved value.
        engine::Platform::EndRun();
        NewWorld();
        auto store = engine::OpenSqliteSaveStore((directory / "save.db").string());
        ASSERT_TRUE(store);
        // Must come before Launch, as settings are applied during the start; the file is the same
        // each time, which is what carries them over.
        engine::SaveStorage::Use(std::move(store));
        Launch();
    }
    static float MusicDecibels()
    {
        float decibels = 1.0f;
        game::AudioMixer* mixer = game::SoundManager::MainMixer();
        // A missing mixer or parameter is reported here, and the starting value of 1 is then
        // returned.
        EXPECT_TRUE(mixer && mixer->GetFloat(game::SoundManager::MusicVolumeParameter, decibels));
        return decibels;
    }
};

TEST_F(MenuRestart, SwitchesAndChoicesSurviveARestartAndReachTheirServices)
{
    // A fresh install: everything on, stored as nothing yet.
    EXPECT_FLOAT_EQ(MusicDecibels(), game::SoundManager::OnDecibels);
    Tap("Settings Button");
    Seconds(0.4f);
    EXPECT_TRUE(Visible("Music Toggle/Switch/On"));

    Tap("Music Toggle");
    Tap("Vibration Toggle");
    Tap("Shake Setting");
    Tap("Interface Scale Setting");
    EXPECT_TRUE(Visible("Music Toggle/Switch/Off"));
    EXPECT_FLOAT_EQ(MusicDecibels(), game::SoundManager::OffDecibels);
    // The fallback is 1, so a 0 can only come from the store.
    EXPECT_EQ(game::SaveManager::Load<int>(game::SaveKeys::MusicSettings, 1), 0);

    Relaunch();
    // Checked before any tap, so the value must have come from the store and not from opening the
    // settings page.
    EXPECT_FLOAT_EQ(MusicDecibels(), game::SoundManager::OffDecibels) << "applied when the menu starts";
    EXPECT_FLOAT_EQ(game::PlayerPreferences::ShakeStrength(), 0.5f);
    EXPECT_FLOAT_EQ(engine::Canvas::InterfaceScale(), 1.15f) << "applied at launch";
    Tap("Settings Button");
    Seconds(0.4f);
    EXPECT_TRUE(Visible("Music Toggle/Switch/Off"));
    // The one switch that was not touched, to show that the others do not carry it along.
    EXPECT_TRUE(Visible("Sfx Toggle/Switch/On"));
    EXPECT_TRUE(Visible("Vibration Toggle/Switch/Off"));
    EXPECT_EQ(TextOf("Shake Setting/Value/Value Text"), "REDUCED");
}

} // namespace
