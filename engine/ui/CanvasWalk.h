#pragma once
// The walk over a canvas's hierarchy that drawing, ray casts and layout share: depth first in draw
// order, with each object's rectangle and what its ancestors' CanvasGroups and RectMask2Ds say for
// it. Inside engine/ui only.

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <typeinfo>

namespace engine::detail
{

// The interface components of one object, found in one pass over its components.
struct UiParts
{
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    LayoutGroup* layout = nullptr;
};

inline UiParts PartsOf(const GameObject& object)
{
    UiParts parts;
    for (const auto& owned : object.Components())
    {
        Component* component = owned.get();
        if (component->IsDestroyRequested())
        {
            continue;
        }
        // Exact types first: most components here are one of these, and a type check is cheaper
        // than a failed cast.
        if (!parts.rect && typeid(*component) == typeid(RectTransform))
        {
            parts.rect = static_cast<RectTransform*>(component);
        }
        else if (auto* graphic = dynamic_cast<Graphic*>(component))
        {
            parts.graphic = parts.graphic ? parts.graphic : graphic;
        }
        else if (auto* group = dynamic_cast<CanvasGroup*>(component))
        {
            parts.group = parts.group ? parts.group : group;
        }
        else if (auto* mask = dynamic_cast<RectMask2D*>(component))
        {
            parts.mask = parts.mask ? parts.mask : mask;
        }
        else if (auto* layout = dynamic_cast<LayoutGroup*>(component))
        {
            parts.layout = parts.layout ? parts.layout : layout;
        }
    }
    return parts;
}

// What reaches one object from above.
struct UiNodeState
{
    RectFrame frame;
    // Canvas units; meaningful while `clipped`.
    Rect clip;
    bool clipped = false;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
};

inline Rect Intersect(const Rect& a, const Rect& b)
{
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax());
    const float y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The state below an object's CanvasGroup.
inline void ApplyGroup(const CanvasGroup* group, UiNodeState& state)
{
    if (!group || !group->IsActiveAndEnabled())
    {
        return;
    }
    if (group->ignoreParentGroups)
    {
        state.alpha = group->Alpha();
        state.blocksRaycasts = group->blocksRaycasts;
        state.interactable = group->interactable;
        return;
    }
    state.alpha *= group->Alpha();
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    state.interactable = state.interactable && group->interactable;
}

// Calls visit(RectTransform&, const UiParts&, const UiNodeState&) for every RectTransform on an
// active object below `transform`, in draw order; a visit returning false skips that subtree. With
// `arrange`, layout groups place their children before the walk goes down to them.
template <class Visit>
void WalkBelow(const Transform& transform, const UiNodeState& parent, bool arrange, Visit& visit)
{
    for (const Transform* child : transform.Children())
    {
        const GameObject& object = child->GetGameObject();
        if (!object.ActiveSelf())
        {
            continue;
        }
        const UiParts parts = PartsOf(object);
        UiNodeState state = parent;
        ApplyGroup(parts.group, state);
        if (!parts.rect)
        {
            WalkBelow(*child, state, arrange, visit);
            continue;
        }
        state.frame = ChildFrame(parent.frame, *parts.rect);
        if (arrange && parts.layout && parts.layout->IsActiveAndEnabled())
        {
            const Vector2 size{state.frame.local.width, state.frame.local.height};
            if (!(parts.layout->Arrange(size) == size))
            {
                state.frame = ChildFrame(parent.frame, *parts.rect);
            }
        }
        if (parts.mask && parts.mask->IsActiveAndEnabled())
        {
            const Rect own = state.frame.ToCanvas();
            state.clip = state.clipped ? Intersect(state.clip, own) : own;
            state.clipped = true;
        }
        if (visit(*parts.rect, parts, state))
        {
            WalkBelow(*child, state, arrange, visit);
        }
    }
}

// The same from a canvas's root (its own CanvasGroup counts; its rectangle is the whole canvas).
template <class Visit> void WalkCanvas(const Canvas& canvas, bool arrange, Visit& visit)
{
    UiNodeState root;
    root.frame = RootFrame(canvas.Size());
    ApplyGroup(canvas.GetGameObject().GetComponent<CanvasGroup>(), root);
    WalkBelow(canvas.GetTransform(), root, arrange, visit);
}

} // namespace engine::detail
