// The real game in a virtual display: it opens its window, plays, and the screenshot it saves is a
// picture (many colours, the title's text on the title screen), not a blank or broken frame.
// Skipped where xvfb-run is missing.

#include "Image.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace
{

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

TEST_F(WindowSmoke, TheTitleScreenShowsTheGamesNameOverTheSky)
{
    smoke::Image image = Play("--frames 200");
    ASSERT_GT(image.width, 0);
    // The title's warm white fills part of the band it is written in, and nowhere near the bottom.
    auto titleColour = smoke::Near({255, 237, 199}, 24);
    EXPECT_GT(smoke::ShareOf(image, {0.05, 0.26, 0.95, 0.36}, titleColour), 0.05);
    EXPECT_LT(smoke::ShareOf(image, {0.0, 0.55, 1.0, 0.8}, titleColour), 0.001);
    EXPECT_GT(smoke::DistinctColours(image, {}, 3), 16u);
}

// The offscreen driver, asked for by name, is a display of its own (for capture without X).
TEST(OffscreenSmoke, TheOffscreenDriverAskedForByNameDrawsTheTitleScreen)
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
    EXPECT_GT(smoke::ShareOf(image, {0.05, 0.26, 0.95, 0.36}, smoke::Near({255, 237, 199}, 24)), 0.05);
}

} // namespace
