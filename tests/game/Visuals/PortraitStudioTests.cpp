// The portrait studio: headless runs never open one; with a window it sets every roster unit up
// before a clear-backed camera, and the pictures the window hands back become the living and the dead
// portraits in the atlas (sizes kept), after which it leaves nothing behind and never comes back in
// that world. Without pictures it gives up and the busts stay. The window is played by the test.

#include "Game.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Visuals/PortraitStudio.h"
#include "Scripts/Game/Visuals/UnitPortraits.h"
#include "Simulation/BattleSimulation.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/SpriteAtlas.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::Application;
using engine::SpriteAtlas;
using game::PortraitStudio;

// The fixture steps the real game frame by frame, and the tests take the window's part by
// completing the read-backs that the studio's pictures ask for. Presenting is switched on before
// the launch, so that it is already set when the menu comes up and opens the studio. Portraits are
// compared as pixels: Cut copies a named sprite out of the atlas before and after the studio has
// run, and At picks single pixels out of such a copy. The presenting flag is static, so TearDown
// switches it off before the base fixture is taken down.
constexpr int Side = PortraitStudio::PictureSize;

class PortraitStudioTest : public testing_support::GameFixture
{
protected:
    void TearDown() override
    {
        Application::SetPresenting(false);
        GameFixture::TearDown();
    }

    // Steps one frame at a time until the named scene is active and no level is loading, for at
    // most 300 frames. It returns void because gtest's fatal assertions need that.
    static void RunUntil(const char* scene)
    {
        for (int i = 0; i < 300 && (engine::SceneManager::ActiveScene().name != scene ||
                                    game::LevelManager::IsLoading());
             ++i)
        {
            RunFrames(1);
        }
        ASSERT_EQ(engine::SceneManager::ActiveScene().name, scene);
    }

    // Looks the object up by name at each call, so null means that the studio was not opened or is
    // gone; a kept pointer could not tell that.
    static PortraitStudio* Studio()
    {
        engine::GameObject* object = engine::GameObject::Find("Portrait Studio");
        return object ? object->GetComponent<PortraitStudio>() : nullptr;
    }

    // The frame's pixels as drawn in the atlas.
    static std::vector<std::uint8_t> Cut(const std::string& name)
    {
        const engine::SpriteFrame* frame = SpriteAtlas::Find(name);
        // Headless the atlas knows sizes but holds no pixels, so Cut belongs in tests that
        // present.
        const std::vector<std::uint8_t>& pixels = SpriteAtlas::Pixels();
        const int side = SpriteAtlas::AtlasSize();
        std::vector<std::uint8_t> out;
        // A name the atlas does not know gives a null frame; the loop then ends at once and the
        // result is empty.
        for (int y = 0; frame && y < frame->height; ++y)
        {
            // The rows of a frame are not adjacent in the atlas, hence the copy row by row. With
            // an atlas side of 1024, top 10, left 20 and y 2, the row begins at byte (12 * 1024 +
            // 20) * 4 = 49232.
            const std::uint8_t* row =
                &pixels[(static_cast<std::size_t>(frame->top + y) * side + frame->left) * 4];
            out.insert(out.end(), row, row + frame->width * 4);
        }
        return out;
    }

    // The image must be UnitPortraits::Size pixels wide, as that is taken for the row length. The
    // pointer reaches into the caller's vector and is good only while that stays alive and
    // unchanged.
    static const std::uint8_t* At(const std::vector<std::uint8_t>& image, int x, int y)
    {
        return &image[(static_cast<std::size_t>(y) * game::UnitPortraits::Size + x) * 4];
    }
};

TEST_F(PortraitStudioTest, HeadlessBattlesOpenNoStudio)
{
    EXPECT_EQ(PortraitStudio::Open(), nullptr);
    game::Game::Launch();
    RunUntil("Main Menu");
    std::string problem;
    ASSERT_TRUE(game::BattleSimulation::StartLevel(game::BattleSimulation::LevelPath(1), problem)) << problem;
    RunUntil("Gameplay");
    // Five frames beyond the posing time, so that the absence below is not just looked for too
    // early.
    RunFrames(PortraitStudio::PoseFrames + 5);
    EXPECT_EQ(engine::GameObject::Find("Portrait Studio"), nullptr);
    EXPECT_FALSE(PortraitStudio::Done());
}

TEST_F(PortraitStudioTest, PicturesFromTheWindowBecomeTheLivingAndTheDeadPortraits)
{
    Application::SetPresenting(true);
    game::Game::Launch();
    RunUntil("Main Menu");
    PortraitStudio* studio = Studio();
    ASSERT_TRUE(studio) << "the menu opens the studio while a window presents";
    EXPECT_EQ(studio->Sitters().size(), game::UnitManager::UnitDataArray().size());
    // Taken before a picture has come back, to compare with the same name afterwards.
    const std::vector<std::uint8_t> bust = Cut("Portrait 0_Rifle");

    // The window's part: every picture asked for comes back, an opaque yellow left half on clear.
    std::vector<std::uint8_t> picture;
    for (int y = 0; y < Side; ++y)
    {
        for (int x = 0; x < Side; ++x)
        {
            const auto yellow = static_cast<std::uint8_t>(x < Side / 2 ? 255 : 0);
            // One value serves red, green and alpha: 255 gives opaque yellow (255, 255, 0, 255), 0
            // gives fully clear (0, 0, 0, 0).
            picture.insert(picture.end(), {yellow, yellow, 0, yellow});
        }
    }
    // Only the first sitter is polled, for up to 20 frames; the loop below then demands that the
    // others want their pictures by the same frame.
    for (int i = 0; i < 20 && !studio->Sitters().front().picture->ReadBackWanted(); ++i)
    {
        RunFrames(1);
    }
    for (const PortraitStudio::Sitter& sitter : studio->Sitters())
    {
        ASSERT_TRUE(sitter.picture->ReadBackWanted()) << sitter.sprite;
        EXPECT_EQ(sitter.picture->Width(), Side);
        ASSERT_TRUE(sitter.eye.Get());
        const engine::CameraTarget* target =
            engine::CameraTarget::Of(*sitter.eye.Get()->GetComponent<engine::Camera>());
        ASSERT_TRUE(target);
        EXPECT_TRUE(target->transparent) << "the round button shows through around the unit";
        sitter.picture->CompleteReadBack(picture);
    }
    RunFrames(2);

    EXPECT_TRUE(PortraitStudio::Done());
    EXPECT_EQ(Studio(), nullptr) << "the studio and its stage are gone";
    for (const engine::Camera* camera : engine::Camera::AllCameras())
    {
        EXPECT_NE(camera->GetGameObject().name, "Portrait Camera");
    }

    const std::vector<std::uint8_t> alive = Cut("Portrait 0_Rifle");
    EXPECT_NE(alive, bust);
    EXPECT_EQ(SpriteAtlas::Find("Portrait 0_Rifle")->nativeSize,
              (engine::Vector2{static_cast<float>(game::UnitPortraits::Size),
                               static_cast<float>(game::UnitPortraits::Size)}));
    // Column 10 lies in the opaque left half and column 80 in the clear right half, so the picture
    // must arrive unmirrored and with its transparency.
    EXPECT_EQ(At(alive, 10, 48)[0], 255);
    EXPECT_EQ(At(alive, 10, 48)[1], 255);
    EXPECT_EQ(At(alive, 10, 48)[3], 255);
    EXPECT_EQ(At(alive, 80, 48)[3], 0);

    const std::vector<std::uint8_t> dead = Cut("Portrait 0_Rifle Dead");
    const std::uint8_t* grey = At(dead, 4, 48);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    // Yellow's brightness is 0.89 of white's: darkened, not only greyed.
    EXPECT_LT(grey[2], 0.7f * 0.89f * 255.0f);
    // With the line above, the grey has to lie between 61 and 158, as 0.7 * 0.89 * 255 is about
    // 158.9.
    EXPECT_GT(grey[2], 60);
    EXPECT_EQ(grey[3], 255);
    const std::uint8_t* cross = At(dead, 48, 48);
    EXPECT_GT(cross[0], 150) << "the red cross over the middle";
    EXPECT_LT(cross[1], 80);
    EXPECT_EQ(Cut("Portrait Rifleman"), alive) << "every name of the portrait shows the picture";

    // Another menu in the same world opens no second studio.
    std::string problem;
    // The window still presents here, so it is the finished first studio that makes Open refuse.
    ASSERT_TRUE(game::BattleSimulation::StartLevel(game::BattleSimulation::LevelPath(1), problem)) << problem;
    RunUntil("Gameplay");
    EXPECT_EQ(Studio(), nullptr);
    EXPECT_EQ(PortraitStudio::Open(), nullptr);
}

TEST_F(PortraitStudioTest, WithoutPicturesTheStudioGivesUpAndTheBustsStay)
{
    Application::SetPresenting(true);
    game::Game::Launch();
    RunUntil("Main Menu");
    ASSERT_TRUE(Studio());
    const std::vector<std::uint8_t> bust = Cut("Portrait 0_Rifle");
    engine::Log::Capture capture;
    // No read-back is completed in this test, so the studio poses, waits out its patience and
    // gives up; the three extra frames leave room for it to go.
    RunFrames(PortraitStudio::PoseFrames + PortraitStudio::PatienceFrames + 3);
    EXPECT_EQ(Studio(), nullptr);
    // Done stays false after giving up: it tells that pictures were taken, not merely that the
    // studio has closed.
    EXPECT_FALSE(PortraitStudio::Done());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "portraits"));
    EXPECT_EQ(Cut("Portrait 0_Rifle"), bust);
}

} // namespace
