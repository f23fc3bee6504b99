#pragma once
// Image: a filled rectangle of the interface: a solid colour, a rounded rectangle with an optional
// border, or a sprite of the interface atlas (SpriteAtlas), tinted by Graphic::color.
//
// Fill: with a fill method only part of the image shows, `FillAmount()` of it (0 shows nothing, 1 all):
// horizontal from the left or right edge, vertical from the bottom or top, radial as a clock hand
// sweeping from the top. Health bars and the ability gauge use it. The amount is always kept in 0..1,
// so a value past either end (a killing blow, a stray ratio) never draws outside the rectangle.

#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{

enum class ImageType
{
    Solid,   // the whole rectangle in colour
    Rounded, // corners of cornerRadius, with a border of borderWidth in borderColor
    Sprite,  // the sprite named `sprite` from the interface atlas, stretched over the rectangle
};

enum class FillMethod
{
    None,
    Horizontal,
    Vertical,
    Radial360,
};

enum class FillOrigin
{
    Start, // left, bottom, or the top for radial
    End,   // right, top, or the bottom for radial
};

class Image : public Graphic
{
public:
    ImageType type = ImageType::Solid;
    // Authored: the atlas sprite a Sprite image shows (an icon recipe's name or a portrait's).
    std::string sprite;
    // Authored, canvas units: the corner radius and border of a Rounded image.
    float cornerRadius = 0.0f;
    float borderWidth = 0.0f;
    Color borderColor = Color::Clear();
    // Authored: a sprite keeps its own aspect inside the rectangle, centred.
    bool preserveAspect = false;

    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Start;
    // Radial fills sweep clockwise unless this is false.
    bool fillClockwise = true;

    // Makes the rectangle the sprite's native size in canvas units: the anchors are pinned together
    // (at anchorMin) so that sizeDelta is the size. Nothing for a sprite the atlas does not have.
    void SetNativeSize();

    float FillAmount() const { return fillAmount; }
    // Clamped to 0..1; a value that is not a number shows nothing.
    void SetFillAmount(float amount)
    {
        fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    }

private:
    float fillAmount = 1.0f;
};

} // namespace engine
