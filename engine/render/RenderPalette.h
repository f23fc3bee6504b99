#pragma once
// RenderPalette: the colours and light of one place (a location of the campaign, the title screen),
// authored as a JSON record under "Render/" so that every location reads as one coherent picture:
// sky gradient, fog toward the horizon, the ground, the sun and the ambient light.
//
// Colours are linear RGB, written either as [r, g, b] with channels in 0..1 or as "#rrggbb".
// RenderSettings holds the palette the window draws with; headless runs only keep it.

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"

#include <string_view>

namespace engine
{

struct Palette
{
    // Sky straight up and at the horizon; the sky is a gradient between them.
    Color skyTop{0.38f, 0.62f, 0.90f, 1.0f};
    Color skyHorizon{0.80f, 0.88f, 0.95f, 1.0f};
    // Fog blends geometry toward this colour between fogStart and fogEnd (world units from the
    // camera). [Limit: 0 <= fogStart < fogEnd]
    Color fogColor{0.80f, 0.88f, 0.95f, 1.0f};
    float fogStart = 30.0f;
    float fogEnd = 110.0f;
    // The endless ground under everything, made of square facets of groundTileSize world units
    // whose brightness varies by up to groundVariation. It lies at groundHeight, a little under the
    // road tiles so that they never fight for the same pixels.
    Color groundColor{0.42f, 0.62f, 0.33f, 1.0f};
    float groundVariation = 0.05f;
    float groundTileSize = 3.0f;
    float groundHeight = -0.05f;
    // The direction the sunlight travels (need not be unit length), its colour and strength.
    Vector3 lightDirection{-0.35f, -1.0f, 0.45f};
    Color lightColor{1.0f, 0.96f, 0.88f, 1.0f};
    float lightIntensity = 0.85f;
    // Ambient light from above and from below (hemisphere).
    Color ambientSky{0.50f, 0.56f, 0.66f, 1.0f};
    Color ambientGround{0.30f, 0.28f, 0.24f, 1.0f};
    // Blob shadows under characters and props.
    Color shadowColor{0.05f, 0.07f, 0.10f, 1.0f};
    float shadowOpacity = 0.45f;
};

class RenderPalette : public Asset
{
public:
    static constexpr std::string_view TypeName = "RenderPalette";
    // Where palettes live: "Render/<name>".
    static constexpr std::string_view Folder = "Render";

    Palette palette;

    void Read(AssetReader& reader) override;
    void Validate(AssetReader& reader) override;

    // The palette at "Render/<name>"; the built-in defaults (logged) when it is missing or malformed.
    static Palette LoadNamed(std::string_view name);
};

} // namespace engine
