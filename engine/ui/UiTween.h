#pragma once
// UiTween: tweens of interface values (rectangles, fills, colours) on top of engine::Tween, with its
// eases, delays, loops, sequences and real-time clocks.
//
// Each tween's target is the component it animates (the RectTransform, the Image, the Graphic), so
// Tween::Kill(&image) stops the image's fill and colour tweens, and the tween ends by itself when the
// component or its object is destroyed. Like every tween, it reads its start value when it starts
// (after its delay), and its last frame lands exactly on the end value.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine
{

class Graphic;
class Image;
class RectTransform;

class UiTween
{
public:
    // RectTransform::anchoredPosition, canvas units; the X and Y forms leave the other axis alone.
    static TweenHandle AnchoredPosition(RectTransform& rect, Vector2 to, float duration);
    static TweenHandle AnchoredPositionX(RectTransform& rect, float to, float duration);
    static TweenHandle AnchoredPositionY(RectTransform& rect, float to, float duration);
    // RectTransform::sizeDelta, canvas units.
    static TweenHandle SizeDelta(RectTransform& rect, Vector2 to, float duration);
    // Image::FillAmount, 0..1 (kept in range by the image).
    static TweenHandle FillAmount(Image& image, float to, float duration);
    // Graphic::color, every channel; Alpha changes only its alpha.
    static TweenHandle Tint(Graphic& graphic, Color to, float duration);
    static TweenHandle Alpha(Graphic& graphic, float to, float duration);
};

} // namespace engine
