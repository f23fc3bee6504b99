/*
 * Moves the camera in Update and draws three centred lines of text directly in LateUpdate.
 * Positions and sizes are worked out again each frame from the current screen size, so the layout
 * follows a resized window. DrawShadowed draws each line twice, the shadow first so that the text
 * covers it.
 */
#include "Scripts/UI/Main_Menu/TitleScreen.h"

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextRenderer.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
constexpr const char* Title = "ROAD SQUAD";
constexpr const char* Subtitle = "Hold the road. Beat the horde.";
constexpr const char* Hint = "Start a battle with  ./run --level N   (N from 1 to 27)";

// Text with a soft dark copy under it, so it reads on any part of the sky.
void DrawShadowed(const char* text, engine::Vector2 anchor, engine::TextStyle style)
{
    engine::TextStyle shadow = style;
    // The shadow's opacity follows the text's, so the pulsing hint and its shadow fade together.
    shadow.color = {0.0f, 0.0f, 0.0f, 0.45f * style.color.a};
    // The floor of 1 keeps a shadow visible under small text: size 10 would give 0.6 and gets 1,
    // size 50 gives 3.
    float offset = std::max(1.0f, style.size * 0.06f);
    engine::TextRenderer::Draw(text, {anchor.x + offset, anchor.y - offset}, shadow);
    engine::TextRenderer::Draw(text, anchor, style);
}
} // namespace

void TitleScreen::Update()
{
    if (engine::GameObject* camera = cameraObject.Get())
    {
        // Unscaled time keeps the drift independent of the game's time scale.
        camera->transform.localPosition.z += driftSpeed * engine::Time::UnscaledDeltaTime();
    }
}

void TitleScreen::LateUpdate()
{
    if (!engine::Application::IsPresenting())
    {
        return;
    }
    float width = static_cast<float>(engine::Screen::Width());
    float height = static_cast<float>(engine::Screen::Height());
    float centre = width * 0.5f;

    DrawShadowed(Title, {centre, height * 0.72f},
                 {.size = height * titleSize,
                  .color = {1.0f, 0.93f, 0.78f, 1.0f},
                  .align = engine::TextAlign::Center});
    // On a screen 1000 high with the default sizes, the title sits at 720 and this line at 720 -
    // 106.25 = 613.75.
    DrawShadowed(Subtitle, {centre, height * 0.72f - height * titleSize * 1.25f},
                 {.size = height * subtitleSize,
                  .color = {1.0f, 1.0f, 1.0f, 0.9f},
                  .align = engine::TextAlign::Center});

    // The hint breathes gently so the eye finds it.
    float pulse = 0.7f + 0.3f * std::sin(static_cast<float>(engine::Time::RealtimeSinceStartup()) * 2.2f);
    // The pulse stays between 0.4 and 1.0, so the hint never vanishes; one cycle takes about 2.9
    // seconds.
    DrawShadowed(
        Hint, {centre, height * 0.12f},
        {.size = height * hintSize, .color = {1.0f, 1.0f, 1.0f, pulse}, .align = engine::TextAlign::Center});
}

} // namespace game
