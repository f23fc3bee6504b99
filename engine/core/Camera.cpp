/*
 * Converts points between world, viewport and screen space and builds the matrices used for
 * drawing. Conversions meet in viewport space: the screen variants only scale x and y by the pixel
 * size and pass z through. Screen size and the list of enabled cameras come from WorldState, and
 * the enable and disable hooks maintain that list. Nothing is cached, so each call uses the
 * current transform, lens fields and screen size.
 */
#include "engine/core/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

struct ScreenState
{
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
};

struct CameraRegistry
{
    std::vector<Camera*> enabled; // order of enabling
};

CameraRegistry& Cameras()
{
    return WorldState<CameraRegistry>::Get();
}

} // namespace

int Screen::Width()
{
    return WorldState<ScreenState>::Get().width;
}

int Screen::Height()
{
    return WorldState<ScreenState>::Get().height;
}

void Screen::SetSize(int width, int height)
{
    ScreenState& screen = WorldState<ScreenState>::Get();
    // The floor of 1 keeps Aspect and ScreenToViewportPoint from dividing by zero.
    screen.width = std::max(width, 1);
    screen.height = std::max(height, 1);
}

Camera* Camera::Main()
{
    for (Camera* camera : Cameras().enabled)
    {
        // Destruction waits for the end of the frame, so a doomed camera can still be listed here.
        if (camera->GetGameObject().CompareTag("MainCamera") && !camera->IsDestroyRequested())
        {
            return camera;
        }
    }
    return nullptr;
}

// Hands out the live list, so enabling or disabling a camera while iterating over it invalidates
// the iteration. Unlike Main, it does not filter out cameras awaiting destruction.
const std::vector<Camera*>& Camera::AllCameras()
{
    return Cameras().enabled;
}

void Camera::OnEnable()
{
    Cameras().enabled.push_back(this);
}

void Camera::OnDisable()
{
    std::vector<Camera*>& cameras = Cameras().enabled;
    // std::remove keeps the remaining order, on which the choice in Main depends.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

float Camera::Aspect() const
{
    return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
}

// At 540 x 960 the aspect is 0.5625, so an orthographicSize of 5 gives half extents of (2.8125,
// 5).
Vector2 Camera::HalfExtents() const
{
    if (orthographic)
    {
        return {orthographicSize * Aspect(), orthographicSize};
    }
    float tangent = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    return {tangent * Aspect(), tangent};
}

Matrix4x4 Camera::ProjectionMatrix() const
{
    if (orthographic)
    {
        Vector2 half = HalfExtents();
        return Matrix4x4::Orthographic(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::WorldToCameraMatrix() const
{
    const Transform& transform = GetTransform();
    // Applied right to left: move the camera to the origin, then undo its rotation.
    Matrix4x4 toLocal =
        Matrix4x4::Rotate(transform.Rotation().Inverse()) * Matrix4x4::Translate(-transform.Position());
    // Our forward is +z, GL's eye looks down -z.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * toLocal;
}

Matrix4x4 Camera::WorldToClipMatrix() const
{
    return ProjectionMatrix() * WorldToCameraMatrix();
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const
{
    Vector4 clip = WorldToClipMatrix() * Vector4{worldPoint.x, worldPoint.y, worldPoint.z, 1.0f};
    // A point on the camera plane has no perspective image; nudge w so the result stays finite
    // (far off screen) instead of turning into infinities that poison later sums.
    float w = clip.w;
    if (std::fabs(w) < 1e-7f)
    {
        w = w < 0.0f ? -1e-7f : 1e-7f;
    }
    const Transform& transform = GetTransform();
    // Depth is measured along the forward axis instead of being taken from clip z, so it stays in
    // world units and is negative behind the camera.
    float distance = Vector3::Dot(worldPoint - transform.Position(), transform.Forward());
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, distance};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPoint) const
{
    Vector2 half = HalfExtents();
    float x = (viewportPoint.x * 2.0f - 1.0f) * half.x;
    float y = (viewportPoint.y * 2.0f - 1.0f) * half.y;
    float z = viewportPoint.z;
    // Perspective extents hold at distance 1 and grow with z. With a half width of 0.325, viewport
    // x = 1 at z = 10 lands 3.25 units to the right; at z = 0 every point collapses onto the
    // camera.
    Vector3 local = orthographic ? Vector3{x, y, z} : Vector3{x * z, y * z, z};
    const Transform& transform = GetTransform();
    return transform.Position() + transform.Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewportPoint) const
{
    return {viewportPoint.x * static_cast<float>(Screen::Width()),
            viewportPoint.y * static_cast<float>(Screen::Height()), viewportPoint.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screenPoint) const
{
    return {screenPoint.x / static_cast<float>(Screen::Width()),
            screenPoint.y / static_cast<float>(Screen::Height()), screenPoint.z};
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const
{
    return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

Ray Camera::ViewportPointToRay(Vector3 viewportPoint) const
{
    // The near distance replaces the caller's z, since a perspective origin at depth 0 would leave
    // no direction to normalize.
    Vector3 origin = ViewportToWorldPoint({viewportPoint.x, viewportPoint.y, nearClipPlane});
    const Transform& transform = GetTransform();
    Vector3 direction = orthographic ? transform.Forward() : (origin - transform.Position()).Normalized();
    return Ray{origin, direction};
}

} // namespace engine
