#pragma once
// Canvas: the root of an interface hierarchy, a behaviour on a GameObject whose descendants carry
// RectTransforms. It covers the whole screen and fixes how many pixels a canvas unit is: layouts are
// authored in canvas units for a reference resolution and scaled to the screen.
//
// Scale factor (pixels per canvas unit), blending width and height in log space:
//   scale = exp2(lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight))
// The canvas rectangle is (0, 0, screenW / scale, screenH / scale) canvas units.
//
// Draw order is the hierarchy's: depth first, a parent before its children, siblings in order; the
// last drawn is the front. Between canvases the higher sorting order is in front; equal orders keep
// the order the canvases were made in (the last one in front). Inactive objects (and their
// subtrees) are neither drawn nor hit. Nested canvases are not handled: a Canvas below another is
// treated as a plain object of the outer one. Queries fill buffers the caller keeps, so they do not
// allocate once the buffers have grown.
//
// Each frame's Interface stage (engine::FrameStage) settles the layout groups of every enabled
// canvas and, while a window presents, builds the interface's draw list (UiDrawList) from them.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine
{

class GameObject;
class RectTransform;

struct UiRaycastHit
{
    GameObject* gameObject = nullptr;
    int layer = 0;
    // The object's tag; valid while the object lives and its tag is unchanged.
    std::string_view tag;
    // Position in draw order (0 = drawn first, at the back).
    int drawIndex = 0;
};

class Canvas : public Behaviour
{
public:
    // Authored: the resolution the layout is made for, pixels (portrait by default).
    Vector2 referenceResolution{1080.0f, 1920.0f};
    // Authored: 0 scales by the width, 1 by the height, between blends them. [Limit: 0..1]
    float matchWidthOrHeight = 0.0f;

    // Pixels per canvas unit for the current engine::Screen: the reference fit, times the world's interface
    // scale.
    float ScaleFactor() const;
    // The player's interface size for every canvas of this world (1 = as authored; kept in 0.5..2).
    static void SetInterfaceScale(float scale);
    static float InterfaceScale();
    // 1 when a screen or reference side is not above 0 (a minimised window), so sizes stay finite.
    static float ScaleFactorFor(Vector2 screenPixels, Vector2 referenceResolution, float matchWidthOrHeight);
    // The canvas in canvas units: origin (0, 0), the screen's size divided by the scale factor.
    Vector2 Size() const;

    // Every RectTransform on an active object below the canvas, in draw order (back to front).
    // `out` is cleared first.
    void CollectDrawOrder(std::vector<RectTransform*>& out) const;
    // The objects whose rectangle holds the screen point (pixels, origin bottom-left) and whose
    // active, enabled Graphic is a raycast target, front to back. Rectangles only (see
    // RectTransform). A CanvasGroup that does not block ray casts hides its subtree from them, and a
    // point outside an enabled RectMask2D hits nothing in the mask's subtree. `hits` is cleared
    // first; nothing when the canvas is not active and enabled.
    void Raycast(Vector2 screenPoint, std::vector<UiRaycastHit>& hits) const;

    // Places the children of every layout group below the canvas now, parents before children (the
    // Interface stage does this every frame).
    void UpdateLayout();

    // A canvas below another one is a plain part of the outer canvas: drawn, laid out and hit with it,
    // never on its own.
    bool IsNested() const;

    // The world's enabled canvases, back to front: by sorting order, then in the order they were
    // created (the last one drawn in front).
    static const std::vector<Canvas*>& Enabled();

    // A modal overlay: a ray cast that hits this canvas ends there (EventSystem::RaycastAll), so
    // code that looks through every hit under a finger finds nothing of the canvases behind it.
    bool blocksCanvasesBehind = false;

    // Above every authored screen (0) for overlays that must stay in front of whatever scene loads
    // later (the debug console). Changing it while enabled moves the canvas at once.
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order);

    Canvas();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Puts a canvas into Enabled() at its place.
    static void InsertInOrder(std::vector<Canvas*>& list, Canvas* canvas);

    // Creation order within the world, for the order of Enabled().
    std::uint64_t creationOrder = 0;
    int sortingOrder = 0;
};

} // namespace engine
