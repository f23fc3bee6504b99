#pragma once
// Camera and Screen: what a camera sees, as maths that runs headless. The window draws through the
// same matrices, so an aim point found in a headless run is the point a player would touch.
//
// Coordinates:
// - Screen points are pixels with the origin at the bottom-left corner of the screen, x to the right,
//   y up; (Width, Height) is the top-right corner and (Width / 2, Height / 2) the centre. The input
//   backend turns the window's top-left pixel rows into this convention.
// - Viewport points are the same with the screen scaled to [0, 1] on both axes.
// - The z of a screen or viewport point is a distance in world units from the camera along its
//   forward axis (the depth in front of the camera plane, not the length of the line of sight).
// - A camera looks along the forward axis (+z) of its transform with +y as up; its scale is ignored.
//   View space follows GL: the eye looks down -z, so WorldToCameraMatrix mirrors z.
//
// The screen is per world: 540 x 960 (the default portrait window) until the window backend sets
// the size of the real window.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine
{

class Screen
{
public:
    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;

    // Pixels of the current world's screen.
    static int Width();
    static int Height();
    // Called by the window backend when the drawable size changes; sizes below 1 pixel become 1.
    static void SetSize(int width, int height);
};

class Camera : public Behaviour
{
public:
    // The first enabled camera, in order of enabling, on an active object tagged "MainCamera";
    // none when there is none. Cheap enough to call every frame (no search through all objects).
    static Camera* Main();
    // Every enabled camera on an active object, in order of enabling.
    static const std::vector<Camera*>& AllCameras();

    // Vertical field of view in degrees (perspective cameras). [Limit: 0 < value < 180]
    float fieldOfView = 60.0f;
    // Distances of the clip planes from the camera, world units. [Limit: 0 < near < far]
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    // Half the height of the view in world units (orthographic cameras).
    float orthographicSize = 5.0f;
    // Drawing order of cameras: lower depth draws first.
    float depth = 0.0f;

    // Width over height of the screen.
    float Aspect() const;

    Matrix4x4 ProjectionMatrix() const;
    // World to GL view space (camera at the origin looking down -z).
    Matrix4x4 WorldToCameraMatrix() const;
    // Projection * view: world to clip space.
    Matrix4x4 WorldToClipMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    // The world point at viewport (x, y) and `z` world units in front of the camera plane.
    Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;
    Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;

    // The ray from the near plane through a screen or viewport point (the z of the point is unused).
    // Perspective rays start on the near plane and point away from the camera position; orthographic
    // rays start on the near plane and point along the camera's forward axis. Directions are unit
    // length.
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Ray ScreenPointToRay(Vector2 screenPoint) const
    {
        return ScreenPointToRay(Vector3{screenPoint.x, screenPoint.y, 0.0f});
    }
    Ray ViewportPointToRay(Vector3 viewportPoint) const;
    Ray ViewportPointToRay(Vector2 viewportPoint) const
    {
        return ViewportPointToRay(Vector3{viewportPoint.x, viewportPoint.y, 0.0f});
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Half extents of the view at one world unit in front of the camera (perspective) or of the
    // whole view (orthographic).
    Vector2 HalfExtents() const;
};

} // namespace engine
