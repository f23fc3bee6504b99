#include "engine/ui/Canvas.h"

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

struct EnabledCanvases
{
    std::vector<Canvas*> list;
    std::uint64_t created = 0;
};

struct InterfaceStage
{
    bool hooked = false;
};

// The frame's Interface stage: layouts settle, then the draw list is built while a window shows.
void RunInterfaceStage()
{
    if (Application::IsPresenting())
    {
        // Building lays every canvas out on the way.
        UiDrawList::Build();
        return;
    }
    for (Canvas* canvas : Canvas::Enabled())
    {
        if (!canvas->IsNested())
        {
            canvas->UpdateLayout();
        }
    }
}

} // namespace

Canvas::Canvas() : creationOrder(++WorldState<EnabledCanvases>::Get().created) {}

bool Canvas::IsNested() const
{
    const Transform* above = GetTransform().Parent();
    return above && above->GetGameObject().GetComponentInParent<Canvas>() != nullptr;
}

// Kept by sorting order, then creation order, so a canvas switched off and on again keeps its place
// in front or behind.
void Canvas::InsertInOrder(std::vector<Canvas*>& list, Canvas* canvas)
{
    auto at = std::upper_bound(list.begin(), list.end(), canvas,
                               [](const Canvas* a, const Canvas* b)
                               {
                                   return a->sortingOrder != b->sortingOrder
                                              ? a->sortingOrder < b->sortingOrder
                                              : a->creationOrder < b->creationOrder;
                               });
    list.insert(at, canvas);
}

const std::vector<Canvas*>& Canvas::Enabled()
{
    return WorldState<EnabledCanvases>::Get().list;
}

void Canvas::OnEnable()
{
    InsertInOrder(WorldState<EnabledCanvases>::Get().list, this);
    InterfaceStage& stage = WorldState<InterfaceStage>::Get();
    if (!stage.hooked)
    {
        World::AddFrameHook(FrameStage::Interface, &RunInterfaceStage);
        stage.hooked = true;
    }
    // The first canvas of a world starts the pointer routing; worlds without one never pay for it.
    EventSystem::EnsureRouting();
}

void Canvas::SetSortingOrder(int order)
{
    if (order == sortingOrder)
    {
        return;
    }
    std::vector<Canvas*>& list = WorldState<EnabledCanvases>::Get().list;
    auto found = std::find(list.begin(), list.end(), this);
    const bool listed = found != list.end();
    if (listed)
    {
        list.erase(found);
    }
    sortingOrder = order;
    if (listed)
    {
        InsertInOrder(list, this);
    }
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

namespace
{
struct InterfaceScaleState
{
    float scale = 1.0f;
};
} // namespace

float Canvas::ScaleFactor() const
{
    return ScaleFactorFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())},
                          referenceResolution, matchWidthOrHeight) *
           InterfaceScale();
}

void Canvas::SetInterfaceScale(float scale)
{
    WorldState<InterfaceScaleState>::Get().scale =
        std::isfinite(scale) ? std::clamp(scale, 0.5f, 2.0f) : 1.0f;
}

float Canvas::InterfaceScale()
{
    return WorldState<InterfaceScaleState>::Get().scale;
}

Vector2 Canvas::Size() const
{
    const float scale = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale};
}

void Canvas::CollectDrawOrder(std::vector<RectTransform*>& out) const
{
    out.clear();
    auto visit = [&out](RectTransform& rect, const detail::UiParts&, const detail::UiNodeState&)
    {
        out.push_back(&rect);
        return true;
    };
    detail::WalkCanvas(*this, false, visit);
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
    auto visit = [&](RectTransform& rect, const detail::UiParts& parts, const detail::UiNodeState& state)
    {
        const int index = drawIndex++;
        // Below a mask the point missed, nothing can be hit; draw indices still count the subtree.
        if (state.clipped && !state.clip.Contains(point))
        {
            return true;
        }
        const Graphic* graphic = parts.graphic;
        if (!state.blocksRaycasts || !graphic || !graphic->raycastTarget || !graphic->IsActiveAndEnabled() ||
            !state.frame.ToCanvas().Contains(point))
        {
            return true;
        }
        GameObject& object = rect.GetGameObject();
        hits.push_back({&object, object.layer, object.tag, index});
        return true;
    };
    detail::WalkCanvas(*this, false, visit);
    // Collected back to front; the front (last drawn) comes first.
    std::reverse(hits.begin(), hits.end());
}

void Canvas::UpdateLayout()
{
    auto visit = [](RectTransform&, const detail::UiParts&, const detail::UiNodeState&) { return true; };
    detail::WalkCanvas(*this, true, visit);
}

} // namespace engine
