#include "engine/ui/Canvas.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

struct EnabledCanvases
{
    std::vector<Canvas*> list;
};

// Walks the subtree below `transform` in draw order, handing each RectTransform its frame.
template <class Visit> void Walk(const Transform& transform, const detail::RectFrame& frame, Visit& visit)
{
    for (const Transform* child : transform.Children())
    {
        const GameObject& object = child->GetGameObject();
        if (!object.ActiveSelf())
        {
            continue;
        }
        RectTransform* rect = object.GetComponent<RectTransform>();
        if (!rect)
        {
            Walk(*child, frame, visit);
            continue;
        }
        const detail::RectFrame own = detail::ChildFrame(frame, *rect);
        visit(*rect, own);
        Walk(*child, own, visit);
    }
}

} // namespace

const std::vector<Canvas*>& Canvas::Enabled()
{
    return WorldState<EnabledCanvases>::Get().list;
}

void Canvas::OnEnable()
{
    WorldState<EnabledCanvases>::Get().list.push_back(this);
    // The first canvas of a world starts the pointer routing; worlds without one never pay for it.
    EventSystem::EnsureRouting();
}

void Canvas::OnDisable()
{
    std::vector<Canvas*>& list = WorldState<EnabledCanvases>::Get().list;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

float Canvas::ScaleFactorFor(Vector2 screenPixels, Vector2 referenceResolution, float matchWidthOrHeight)
{
    // A minimised window (0 x 0) or an unset reference has no ratio; one pixel per unit keeps every
    // rectangle finite instead of dividing by zero.
    const bool usable = screenPixels.x > 0.0f && screenPixels.y > 0.0f && referenceResolution.x > 0.0f &&
                        referenceResolution.y > 0.0f && std::isfinite(screenPixels.x) &&
                        std::isfinite(screenPixels.y) && std::isfinite(referenceResolution.x) &&
                        std::isfinite(referenceResolution.y);
    if (!usable)
    {
        return 1.0f;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float byWidth = std::log2(screenPixels.x / referenceResolution.x);
    const float byHeight = std::log2(screenPixels.y / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

float Canvas::ScaleFactor() const
{
    return ScaleFactorFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                          referenceResolution, matchWidthOrHeight);
}

Vector2 Canvas::Size() const
{
    const float scale = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale};
}

void Canvas::CollectDrawOrder(std::vector<RectTransform*>& out) const
{
    out.clear();
    auto visit = [&out](RectTransform& rect, const detail::RectFrame&) { out.push_back(&rect); };
    Walk(GetTransform(), detail::RootFrame(Size()), visit);
}

void Canvas::Raycast(Vector2 screenPoint, std::vector<UiRaycastHit>& hits) const
{
    hits.clear();
    if (!IsActiveAndEnabled())
    {
        return;
    }
    const float scale = ScaleFactor();
    const Vector2 point{screenPoint.x / scale, screenPoint.y / scale};
    int drawIndex = 0;
    auto visit = [&](RectTransform& rect, const detail::RectFrame& frame)
    {
        const int index = drawIndex++;
        const Graphic* graphic = rect.GetGameObject().GetComponent<Graphic>();
        if (!graphic || !graphic->raycastTarget || !graphic->IsActiveAndEnabled() ||
            !frame.ToCanvas().Contains(point))
        {
            return;
        }
        GameObject& object = rect.GetGameObject();
        hits.push_back({&object, object.layer, object.tag, index});
    };
    Walk(GetTransform(), detail::RootFrame(Size()), visit);
    // Collected back to front; the front (last drawn) comes first.
    std::reverse(hits.begin(), hits.end());
}

} // namespace engine
