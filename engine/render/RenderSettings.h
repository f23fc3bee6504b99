#pragma once
// RenderSettings: what the window draws with besides the objects themselves, per world: the palette
// of the place on screen and the screen fade laid over everything. The game sets them (scene and
// location changes, its fade overlay); headless runs keep the values and draw nothing.

#include "engine/core/Math.h"
#include "engine/render/RenderPalette.h"

namespace engine
{

class RenderSettings
{
public:
    static const Palette& CurrentPalette();
    static void SetPalette(const Palette& palette);

    // Opacity of the full-screen fade, 0 (clear) to 1 (covered), and its colour.
    static float ScreenFade();
    static Color ScreenFadeColor();
    static void SetScreenFade(float opacity, Color color = Color::Black());
};

} // namespace engine
