// The real game in a virtual display: it opens its window, plays, and the screenshot it saves is a
// picture (many colours, the title's text on the title screen), not a blank or broken frame.
// Skipped where xvfb-run is missing.

#include "Image.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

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
        std::string command = "ASAN_OPTIONS=detect_leaks=0 LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 1280x1024x24' " +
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

TEST_F(WindowSmoke, ABattleOfLevelOnePlaysInTheWindowAndThePictureIsNotBlank)
{
    smoke::Image image = Play("--level 1 --frames 420");
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    EXPECT_GT(smoke::DistinctColours(image), 100u);
    EXPECT_GE(smoke::DistinctColours(image, {}, 3), 8u) << "more than one flat colour once dithering is ignored";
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

} // namespace
