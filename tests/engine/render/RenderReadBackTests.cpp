// A camera's image read back from its render texture: the pixels arrive once, the right way up, and a
// transparent target leaves everything but the model clear. Needs GL: a hidden window on the display,
// or SDL's offscreen driver where no display is announced; skipped where neither gives a context.

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "support/WorldFixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// SDL's X11 start leaves a buffer of the session bus library behind for the process's life.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

namespace
{

using engine::Camera;
using engine::CameraTarget;
using engine::GameObject;
using engine::RenderTexture;

constexpr int Side = 32;

class RenderReadBack : public testing_support::WorldFixture
{
protected:
    static void SetUpTestSuite()
    {
        const char* display = std::getenv("DISPLAY");
        if ((!display || !*display) && !std::getenv("SDL_VIDEODRIVER"))
        {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        std::string problem;
        bool noDisplay = false;
        // Kept open for the process's life: closing it unloads the GL driver, which leaves a few
        // blocks behind that the leak checker would count against us.
        window = engine::Window::Open({.hidden = true}, problem, noDisplay).release();
        reason = problem;
    }
    void SetUp() override
    {
        if (!window)
        {
            GTEST_SKIP() << "no GL context: " << reason;
        }
        WorldFixture::SetUp();
    }

    // A camera at the origin looking down +z into a texture, and a white box in the upper half of its view.
    std::shared_ptr<RenderTexture> Stage(bool transparent)
    {
        GameObject* eye = GameObject::Create("Eye");
        eye->AddComponent<Camera>()->fieldOfView = 60.0f;
        auto texture = std::make_shared<RenderTexture>(Side, Side);
        auto* target = eye->AddComponent<CameraTarget>();
        target->texture = texture;
        target->transparent = transparent;
        box = GameObject::Create("Box");
        box->transform.localPosition = {0.0f, 0.6f, 3.0f};
        engine::MeshBuilder builder;
        builder.Box({0.8f, 0.8f, 0.8f}, engine::Color::White());
        box->AddComponent<engine::MeshRenderer>()->mesh = builder.Share("Box");
        return texture;
    }

    static void Draw() { window->GetRenderer().RenderFrame(64, 64); }

    static unsigned char Alpha(const RenderTexture& texture, int column, int row)
    {
        return texture.ReadBackPixels()[(static_cast<std::size_t>(row) * Side + column) * 4 + 3];
    }

    GameObject* box = nullptr;
    static inline engine::Window* window = nullptr;
    static inline std::string reason;
};

TEST_F(RenderReadBack, ArrivesOnceTopRowFirstAndClearAroundTheModel)
{
    std::shared_ptr<RenderTexture> texture = Stage(true);
    Draw();
    EXPECT_FALSE(texture->ReadBackReady()) << "nothing was asked for";
    EXPECT_TRUE(texture->ReadBackPixels().empty());

    texture->RequestReadBack();
    Draw();
    ASSERT_TRUE(texture->ReadBackReady());
    EXPECT_FALSE(texture->ReadBackWanted());
    ASSERT_EQ(texture->ReadBackPixels().size(), static_cast<std::size_t>(Side * Side * 4));
    // The box is above the centre: near the top of the picture, since rows run from the top.
    EXPECT_EQ(Alpha(*texture, Side / 2, Side / 4), 255);
    EXPECT_EQ(Alpha(*texture, Side / 2, Side * 3 / 4), 0);
    EXPECT_EQ(Alpha(*texture, 0, 0), 0);
    EXPECT_GT(texture->ReadBackPixels()[(static_cast<std::size_t>(Side / 4) * Side + Side / 2) * 4], 40);

    // One shot: later frames leave the image that arrived alone.
    std::vector<std::uint8_t> first = texture->ReadBackPixels();
    box->transform.localPosition = {0.0f, -0.6f, 3.0f};
    Draw();
    EXPECT_EQ(texture->ReadBackPixels(), first);
}

TEST_F(RenderReadBack, AnOpaqueTargetShowsTheSkyAroundTheModel)
{
    std::shared_ptr<RenderTexture> texture = Stage(false);
    texture->RequestReadBack();
    Draw();
    ASSERT_TRUE(texture->ReadBackReady());
    EXPECT_EQ(Alpha(*texture, 0, 0), 255);
    EXPECT_EQ(Alpha(*texture, Side / 2, Side * 3 / 4), 255);
}

} // namespace
