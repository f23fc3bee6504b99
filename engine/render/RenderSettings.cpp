/*
 * Keeps the palette and the screen fade in one struct that is fetched through WorldState on every
 * access, so setters and getters meet the same values.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

namespace engine
{

namespace
{
struct SettingsState
{
    Palette palette;
    float fade = 0.0f;
    Color fadeColor = Color::Black();
};

SettingsState& State()
{
    return WorldState<SettingsState>::Get();
}
} // namespace

const Palette& RenderSettings::CurrentPalette()
{
    return State().palette;
}

void RenderSettings::SetPalette(const Palette& palette)
{
    State().palette = palette;
}

float RenderSettings::ScreenFade()
{
    return State().fade;
}

Color RenderSettings::ScreenFadeColor()
{
    return State().fadeColor;
}

void RenderSettings::SetScreenFade(float opacity, Color color)
{
    // Clamped on entry, so 1.4 is stored as 1.
    State().fade = Mathf::Clamp01(opacity);
    State().fadeColor = color;
}

} // namespace engine
