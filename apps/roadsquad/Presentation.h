#pragma once
// Presentation: what the game tells the renderer every frame before it draws: the palette of the
// place on screen (the location of the battle, or the menu's), the fade overlay's opacity, and the
// optional info line.

namespace engine
{
struct RenderStats;
}

namespace roadsquad
{

class Presentation
{
public:
    // Palette of the title screen and menus: "Render/Menu".
    static constexpr const char* MenuPalette = "Menu";

    static void Update(bool showInfo, const engine::RenderStats& lastFrame, float framesPerSecond);
};

} // namespace roadsquad
