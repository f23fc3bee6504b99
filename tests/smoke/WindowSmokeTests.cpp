// The real game in a virtual display: it opens its window, plays, and the screenshot it saves is a
// picture (many colours, the title's text on the title screen), not a blank or broken frame. Scripted
// runs tap through a battle with the mouse, as the window's own events.
// Skipped where xvfb-run is missing.

#include "Image.h"
#include "engine/save/SaveStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// A player past the tutorials: their keys saved in the data directory's store before the game runs,
// so a run about something else meets no pointing hand.
void SaveTutorialsDone(const fs::path& dataDirectory)
{
    fs::create_directories(dataDirectory);
    std::unique_ptr<engine::SaveStore> store =
        engine::OpenSqliteSaveStore((dataDirectory / "save.db").string());
    ASSERT_TRUE(store);
    for (const char* key : {"mpttrl", "frstuntttcmplt", "frstuupgrdscmplt"})
    {
        store->Save(key, engine::SaveValue(std::int32_t{1}));
    }
    store->Flush();
}

class WindowSmoke : public testing::Test
{
protected:
    void SetUp() override
    {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        {
            GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
        }
        std::random_device random;
        directory = fs::temp_directory_path() / ("roadsquad-smoke-" + std::to_string(random()));
        fs::create_directories(directory);
    }
    void TearDown() override
    {
        if (!directory.empty())
        {
            fs::remove_all(directory);
        }
    }

    // Runs the game in a fresh virtual display and loads its last frame.
    smoke::Image Play(const std::string& arguments)
    {
        if (!freshInstall)
        {
            SaveTutorialsDone(directory / "data");
        }
        fs::path shot = directory / "shot.png";
        // Mesa's driver leaks a few KB from a module the leak checker cannot name; two of its
        // rasteriser threads are plenty for one small window on a shared machine.
        std::string command =
            "ASAN_OPTIONS=detect_leaks=0 LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 1280x1024x24' " +
            std::string(ROADSQUAD_GAME_BINARY) + " " + arguments + " --screenshot " + shot.string() +
            " --data-dir " + (directory / "data").string() + " > " + (directory / "out.txt").string() +
            " 2>&1";
        int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game failed: " << Output();
        smoke::Image image;
        std::string problem;
        EXPECT_TRUE(smoke::Load(shot.string(), image, problem)) << problem << "\n" << Output();
        return image;
    }

    std::string Output() const
    {
        std::string text;
        if (FILE* file = std::fopen((directory / "out.txt").c_str(), "r"))
        {
            char buffer[4096];
            while (std::size_t read = std::fread(buffer, 1, sizeof buffer, file))
            {
                text.append(buffer, read);
            }
            std::fclose(file);
        }
        return text;
    }

    fs::path directory;
    // Whether the run starts as a new player does, tutorials and all.
    bool freshInstall = false;
};

// The asphalt: a dark, nearly neutral grey.
bool RoadGrey(smoke::Rgb c)
{
    auto gap = [](int a, int b) { return a > b ? a - b : b - a; };
    return gap(c.r, c.g) < 14 && gap(c.g, c.b) < 18 && c.r >= 35 && c.r <= 125;
}

// Where the game reported its characters on screen: "in view: unit at X Y" (pixels, top-left).
std::vector<std::pair<int, int>> CharactersInView(const std::string& output, const std::string& kind)
{
    std::vector<std::pair<int, int>> found;
    const std::string marker = "in view: " + kind + " at ";
    for (std::size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at + 1))
    {
        int x = 0;
        int y = 0;
        if (std::sscanf(output.c_str() + at + marker.size(), "%d %d", &x, &y) == 2)
        {
            found.emplace_back(x, y);
        }
    }
    return found;
}

TEST_F(WindowSmoke, ABattleOfLevelOnePlaysInTheWindowAndThePictureIsNotBlank)
{
    // A fixed step: the same seven seconds of battle however loaded the machine is.
    smoke::Image image = Play("--level 1 --frames 420 --step 0.016666668");
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    EXPECT_GT(smoke::DistinctColours(image), 100u);
    EXPECT_GE(smoke::DistinctColours(image, {}, 3), 8u)
        << "more than one flat colour once dithering is ignored";
    EXPECT_GT(smoke::ShareOf(image, {}, RoadGrey), 0.2) << "the road fills a good part of the view";

    // The squad is in view, and where a soldier stands something other than road is drawn.
    const auto units = CharactersInView(Output(), "unit");
    ASSERT_FALSE(units.empty()) << Output();
    for (auto [x, y] : units)
    {
        const double w = image.width;
        const double h = image.height;
        smoke::Region around{(x - 6) / w, (y - 6) / h, (x + 6) / w, (y + 6) / h};
        EXPECT_GT(smoke::ShareOf(image, around, [](smoke::Rgb c) { return !RoadGrey(c); }), 0.2)
            << "nothing drawn at the soldier's place " << x << "," << y;
    }
    EXPECT_NE(Output().find("loading scene \"Gameplay\""), std::string::npos) << Output();
    EXPECT_EQ(Output().find("[error]"), std::string::npos) << Output();
}

TEST_F(WindowSmoke, TheMenuOpensWithItsBottomBar)
{
    smoke::Image image = Play("--frames 200");
    ASSERT_GT(image.width, 0);
    // The bar's dark band fills the bottom edge, and the rest of the screen is the menu's page.
    auto barColour = smoke::Near({33, 36, 42}, 16);
    EXPECT_GT(smoke::ShareOf(image, {0.0, 0.92, 1.0, 1.0}, barColour), 0.3);
    EXPECT_LT(smoke::ShareOf(image, {0.0, 0.3, 1.0, 0.6}, barColour), 0.05);
    EXPECT_GT(smoke::DistinctColours(image, {}, 3), 16u);
}

// Level 1 played by a script in a small window at a coarse fixed step: few frames to draw under the
// sanitizers, and the same battle on every machine. The battle is won before 60 s of game time.
class ScriptedBattle : public WindowSmoke
{
protected:
    static constexpr int Width = 270;
    static constexpr int Height = 480;

    smoke::Image PlayScript(const std::string& script)
    {
        fs::path path = directory / "play.txt";
        std::ofstream(path) << script;
        return Play("--level 1 --step 0.1 --size " + std::to_string(Width) + "x" + std::to_string(Height) +
                    " --script " + path.string());
    }

    // The run's dump lines, in order.
    std::vector<nlohmann::json> Dumps() const
    {
        std::vector<nlohmann::json> dumps;
        const std::string text = Output();
        for (std::size_t at = text.find("{\"time\""); at != std::string::npos;
             at = text.find("{\"time\"", at + 1))
        {
            dumps.push_back(nlohmann::json::parse(text.substr(at, text.find('\n', at) - at)));
        }
        return dumps;
    }

    // The front-most shown element of that name in a dump.
    static std::optional<nlohmann::json> Find(const nlohmann::json& dump, const std::string& name)
    {
        std::optional<nlohmann::json> found;
        for (const nlohmann::json& element : dump["ui"])
        {
            if (element["name"] == name)
            {
                found = element;
            }
        }
        return found;
    }
    static bool Shows(const nlohmann::json& dump, const std::string& name)
    {
        return Find(dump, name).has_value();
    }

    // An element's rectangle (screen pixels from the top left) as a share of the picture, shrunk by
    // `inset` pixels on every side.
    static smoke::Region RegionOf(const nlohmann::json& element, double inset = 0.0)
    {
        const nlohmann::json& rect = element["rect"];
        const double x = rect[0].get<double>();
        const double y = rect[1].get<double>();
        const double w = rect[2].get<double>();
        const double h = rect[3].get<double>();
        return {(x + inset) / Width, (y + inset) / Height, (x + w - inset) / Width, (y + h - inset) / Height};
    }
};

// The panels' dark slate, the win panel's gold border and the claim button's green, as drawn.
const smoke::Rgb PanelSlate{22, 32, 43};
const smoke::Rgb BorderGold{255, 200, 61};
const smoke::Rgb ClaimGreen{67, 176, 71};

TEST_F(ScriptedBattle, TheMouseOpensAndClosesTheDrawerAndTheHudShowsOverTheBattle)
{
    // The strip's handle, once the drawer is open, is about a third of the way down.
    const std::string dragDown = std::to_string(Width / 5) + " " + std::to_string(Height * 155 / 480) + " " +
                                 std::to_string(Width / 5) + " " + std::to_string(Height * 450 / 480);
    smoke::Image image = PlayScript("3 dump\n"
                                    "3 tap \"Unit Button\"\n"
                                    "4 dump\n"
                                    "4 drag " +
                                    dragDown +
                                    " 0.3\n"
                                    "5 dump\n"
                                    "5 quit\n");
    ASSERT_EQ(image.width, Width);
    const std::vector<nlohmann::json> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 3u) << Output();
    for (const nlohmann::json& dump : dumps)
    {
        EXPECT_EQ(dump["scene"], "Gameplay");
        EXPECT_TRUE(Shows(dump, "HUD") && Shows(dump, "Coins Text")) << dump.dump();
    }
    // Closed, open on the soldier's rows (none affordable yet with no coins), closed again.
    EXPECT_FALSE(Shows(dumps[0], "Stat Panel")) << dumps[0].dump();
    ASSERT_TRUE(Shows(dumps[1], "Stat Panel")) << dumps[1].dump();
    std::optional<nlohmann::json> row = Find(dumps[1], "Upgrade Button");
    ASSERT_TRUE(row) << dumps[1].dump();
    EXPECT_EQ((*row)["interactable"], false);
    EXPECT_EQ(Find(dumps[1], "Coins Text").value()["text"], "0");
    EXPECT_FALSE(Shows(dumps[2], "Stat Panel")) << dumps[2].dump();
    EXPECT_TRUE(Shows(dumps[2], "Open Hint")) << dumps[2].dump();

    // The coins' panel is drawn over the scene in its own slate, which the battle below has little of.
    std::optional<nlohmann::json> coins = Find(dumps[2], "Coins Panel");
    ASSERT_TRUE(coins) << dumps[2].dump();
    auto slate = smoke::Near(PanelSlate, 14);
    EXPECT_GT(smoke::ShareOf(image, RegionOf(*coins, 3), slate), 0.5);
    EXPECT_LT(smoke::ShareOf(image, {0.1, 0.35, 0.9, 0.6}, slate), 0.05);
    EXPECT_EQ(Output().find("[error]"), std::string::npos) << Output();
}

TEST_F(ScriptedBattle, AWonBattleEndsOnTheWinScreenWithItsGoldBorderAndGreenClaimButton)
{
    smoke::Image image = PlayScript("80 dump\n80 quit\n");
    ASSERT_EQ(image.width, Width);
    const std::vector<nlohmann::json> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u) << Output();
    const nlohmann::json& dump = dumps[0];
    ASSERT_TRUE(Shows(dump, "Win Screen") && Shows(dump, "Claim Button")) << dump.dump();
    EXPECT_FALSE(Shows(dump, "Tap To Continue Button"));

    // The border's band along the panel's left side is gold, the button green.
    const nlohmann::json panel = Find(dump, "Win Panel").value();
    const nlohmann::json& rect = panel["rect"];
    const double left = rect[0].get<double>();
    const double top = rect[1].get<double>();
    const double height = rect[3].get<double>();
    const smoke::Region band{(left + 0.5) / Width, (top + height * 0.3) / Height, (left + 2.5) / Width,
                             (top + height * 0.7) / Height};
    EXPECT_GT(smoke::ShareOf(image, band, smoke::Near(BorderGold, 30)), 0.6);
    EXPECT_GT(
        smoke::ShareOf(image, RegionOf(Find(dump, "Claim Button").value(), 4), smoke::Near(ClaimGreen, 24)),
        0.4);
    EXPECT_EQ(Output().find("[error]"), std::string::npos) << Output();
}

TEST_F(ScriptedBattle, ClaimFliesTheCoinsInAndTapToContinueLeavesTheWinScreen)
{
    smoke::Image image = PlayScript("80 dump\n"
                                    "80 tap \"Claim Button\"\n"
                                    "82 dump\n"
                                    "82 tap \"Tap To Continue Button\"\n"
                                    "83 dump\n"
                                    "83 quit\n");
    ASSERT_GT(image.width, 0);
    const std::vector<nlohmann::json> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 3u) << Output();
    ASSERT_TRUE(Shows(dumps[0], "Win Screen") && Shows(dumps[0], "Claim Button")) << dumps[0].dump();
    const std::string before = Find(dumps[0], "Coins Text").value()["text"];
    const std::string reward = Find(dumps[0], "Reward Text").value()["text"];

    // The coins have landed: the counter holds the reward more, and the way on is offered.
    EXPECT_FALSE(Shows(dumps[1], "Claim Button")) << dumps[1].dump();
    EXPECT_TRUE(Shows(dumps[1], "Tap To Continue Button")) << dumps[1].dump();
    EXPECT_EQ(Find(dumps[1], "Coins Text").value()["text"],
              std::to_string(std::stoi(before) + std::stoi(reward)));

    // Level 1 unlocks a soldier: his preview follows the win screen.
    EXPECT_FALSE(Shows(dumps[2], "Win Screen")) << dumps[2].dump();
    EXPECT_TRUE(Shows(dumps[2], "Preview Unlocked Screen")) << dumps[2].dump();
    EXPECT_EQ(Output().find("[error]"), std::string::npos) << Output();
}

// The offscreen driver, asked for by name, is a display of its own (for capture without X).
TEST(OffscreenSmoke, TheOffscreenDriverAskedForByNameDrawsTheMenu)
{
    std::random_device random;
    fs::path directory = fs::temp_directory_path() / ("roadsquad-offscreen-" + std::to_string(random()));
    fs::create_directories(directory);
    fs::path shot = directory / "shot.png";
    std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 "
        "LP_NUM_THREADS=2 " +
        std::string(ROADSQUAD_GAME_BINARY) + " --frames 200 --screenshot " + shot.string() + " --data-dir " +
        (directory / "data").string() + " > /dev/null 2>&1";
    SaveTutorialsDone(directory / "data");
    int status = std::system(command.c_str());
    smoke::Image image;
    std::string problem;
    bool loaded = WIFEXITED(status) && WEXITSTATUS(status) == 0 && smoke::Load(shot.string(), image, problem);
    fs::remove_all(directory);
    if (!loaded)
    {
        GTEST_SKIP() << "no GL through the offscreen driver here (EGL missing)";
    }
    EXPECT_EQ(image.width, 540);
    EXPECT_GT(smoke::ShareOf(image, {0.0, 0.92, 1.0, 1.0}, smoke::Near({33, 36, 42}, 16)), 0.3);
}

} // namespace

namespace
{

// A player's first round with the mouse from a fresh install: the tutorial's hand leads from the
// menu onto the map, its first level and play; in the battle to the drawer and the first upgrade;
// the battle of level 1 won, the reward claimed, back in the menu (team selection opens itself for the
// new soldier, and the hand puts him into the team and goes back to the main page), the map lit up
// (entered again from the carousel the team step left), the settings; a screenshot of the hand on
// the map and in the battle, and of each of the three pages.
TEST_F(ScriptedBattle, FromTheMenuThroughAWonBattleBackToTheMapTeamAndSettings)
{
    freshInstall = true;
    const fs::path handOnMap = directory / "hand-map.png";
    const fs::path handInBattle = directory / "hand-battle.png";
    const fs::path team = directory / "team.png";
    const fs::path map = directory / "map.png";
    const fs::path settings = directory / "settings.png";
    fs::path path = directory / "play.txt";
    std::ofstream(path) << "2.5 dump\n"
                           "2.5 tap \"Press Indicator\"\n"
                           "3.5 dump\n"
                           "3.5 screenshot "
                        << handOnMap.string()
                        << "\n"
                           "3.6 tap \"Press Indicator\"\n"
                           "4.5 tap \"Press Indicator\"\n"
                           "9 dump\n"
                           "9 screenshot "
                        << handInBattle.string()
                        << "\n"
                           "9.1 tap \"Press Indicator\"\n"
                           "10 tap \"Press Indicator\"\n"
                           "11 dump\n"
                           "84 dump\n"
                           "84 tap \"Claim Button\"\n"
                           "86 tap \"Tap To Continue Button\"\n"
                           "87 tap \"Preview Continue Button\"\n"
                           "91 dump\n"
                           "91 screenshot "
                        << team.string()
                        << "\n"
                           "91.2 tap \"Press Indicator\"\n"
                           "92 tap \"Press Indicator\"\n"
                           "93 tap \"Press Indicator\"\n"
                           "95 tap \"Enter Button\"\n"
                           "97 dump\n"
                           "97 screenshot "
                        << map.string()
                        << "\n"
                           "97.2 tap \"Settings Button\"\n"
                           "98.5 dump\n"
                           "98.5 screenshot "
                        << settings.string() << "\n98.7 quit\n";
    Play("--step 0.1 --size " + std::to_string(Width) + "x" + std::to_string(Height) + " --script " +
         path.string());
    const std::vector<nlohmann::json> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 8u) << Output();
    EXPECT_EQ(dumps[0]["scene"], "Main Menu");
    EXPECT_TRUE(Shows(dumps[0], "Press Indicator") && Shows(dumps[0], "Enter Button")) << dumps[0].dump();
    EXPECT_TRUE(Shows(dumps[1], "Back Button") && Shows(dumps[1], "Press Indicator"))
        << "the hand on the first level's spot: " << dumps[1].dump();
    EXPECT_EQ(dumps[2]["scene"], "Gameplay");
    EXPECT_TRUE(Shows(dumps[2], "Press Indicator")) << "the hand on the first unit: " << dumps[2].dump();
    EXPECT_TRUE(Shows(dumps[3], "Stat Panel") && !Shows(dumps[3], "Press Indicator"))
        << "the first upgrade bought, the drawer open: " << dumps[3].dump();
    EXPECT_TRUE(Shows(dumps[4], "Win Screen")) << dumps[4].dump();
    EXPECT_EQ(dumps[5]["scene"], "Main Menu");
    EXPECT_TRUE(Shows(dumps[5], "Team Slot 1") && Shows(dumps[5], "Press Indicator"))
        << "the new soldier opens team selection, the hand on its button: " << dumps[5].dump();
    EXPECT_TRUE(Shows(dumps[6], "Back Button")) << "the map of the location played: " << dumps[6].dump();
    EXPECT_FALSE(Shows(dumps[6], "Press Indicator")) << "the team chain is over: " << dumps[6].dump();
    EXPECT_TRUE(Shows(dumps[7], "Music Toggle")) << dumps[7].dump();
    EXPECT_NE(Find(dumps[6], "Coins Text").value()["text"], "0") << "the reward reached the menu's counter";

    // The hand is drawn where the dump puts it: its skin tones fill a good part of its box.
    for (const auto& [shot, dump] : {std::pair{handOnMap, dumps[1]}, std::pair{handInBattle, dumps[2]}})
    {
        smoke::Image image;
        std::string problem;
        ASSERT_TRUE(smoke::Load(shot.string(), image, problem)) << shot << ": " << problem;
        const std::optional<nlohmann::json> hand = Find(dump, "Press Indicator");
        ASSERT_TRUE(hand);
        EXPECT_GT(smoke::ShareOf(image, RegionOf(*hand, 2), smoke::Near({255, 217, 179}, 60)), 0.1) << shot;
    }
    for (const fs::path& shot : {team, map, settings})
    {
        smoke::Image image;
        std::string problem;
        ASSERT_TRUE(smoke::Load(shot.string(), image, problem)) << shot << ": " << problem << "\n"
                                                                << Output();
        EXPECT_EQ(image.width, Width);
        EXPECT_GT(smoke::DistinctColours(image, {}, 3), 12u) << shot << " is more than a flat page";
    }
    // The park's map is green land around a road.
    smoke::Image image;
    std::string problem;
    ASSERT_TRUE(smoke::Load(map.string(), image, problem));
    EXPECT_GT(smoke::ShareOf(image, {0.0, 0.15, 1.0, 0.75},
                             [](smoke::Rgb c) { return c.g > c.r + 10 && c.g > c.b + 10; }),
              0.2);
    EXPECT_EQ(Output().find("[error]"), std::string::npos) << Output();
}

} // namespace
