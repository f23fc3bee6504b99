/*
 * Builds a flat list of what a user could see on the interface right now. It walks the enabled
 * outermost canvases, takes each one's rectangles in draw order, drops those that are inactive,
 * transparent or off the screen, and records name, path, position and state for the rest. The list
 * holds copies of these values, so it is a snapshot that does not follow later changes.
 */
#include "InterfaceTargets.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace roadsquad
{

namespace
{

// Names from the canvas's object down to `object`.
std::string PathBelow(const engine::GameObject& canvasObject, const engine::GameObject& object)
{
    // Collected from the object upwards and read backwards below, so the path starts at the
    // canvas: "Canvas/Panel/Button".
    std::vector<const engine::GameObject*> chain;
    for (const engine::Transform* at = &object.transform; at; at = at->Parent())
    {
        chain.push_back(&at->GetGameObject());
        // Stops after adding the canvas's object, so its own parents stay out of the path.
        if (&at->GetGameObject() == &canvasObject)
        {
            break;
        }
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        if (!path.empty())
        {
            path += '/';
        }
        path += (*it)->name;
    }
    return path;
}

// Cuts the rectangle to the screen and asks whether an area is left. Touching an edge is not
// enough: on a screen 540 wide, a rectangle starting at x = 540 gives left = right = 540 and is
// out, and so is one without width or height.
bool OnScreen(const engine::Rect& rect)
{
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    const float left = std::max(rect.x, 0.0f);
    const float right = std::min(rect.XMax(), width);
    const float top = std::max(rect.y, 0.0f);
    const float bottom = std::min(rect.YMax(), height);
    return right > left && bottom > top;
}

// Fully transparent by its own colour or by a group faded out above it.
bool Transparent(const engine::GameObject& object)
{
    const engine::Graphic* graphic = object.GetComponent<engine::Graphic>();
    // A disabled Graphic is skipped, so its colour does not hide the object. Writing "not above 0"
    // also treats a NaN alpha as transparent.
    return !(engine::CanvasGroup::AlphaOf(object) > 0.0f) ||
           (graphic && graphic->IsEnabled() && !(graphic->color.a > 0.0f));
}

} // namespace

std::vector<ScriptElement> InterfaceTargets::VisibleElements() const
{
    std::vector<ScriptElement> elements;
    std::vector<engine::RectTransform*> rects;
    for (const engine::Canvas* canvas : engine::Canvas::Enabled())
    {
        // A canvas below another is a plain part of the outer one, listed with it.
        if (!canvas->IsActiveAndEnabled() || canvas->IsNested())
        {
            continue;
        }
        canvas->CollectDrawOrder(rects);
        for (const engine::RectTransform* rect : rects)
        {
            const engine::GameObject& object = rect->GetGameObject();
            if (!object.ActiveInHierarchy() || Transparent(object))
            {
                continue;
            }
            const engine::Rect screen = rect->ScreenRectTopLeft();
            if (!OnScreen(screen))
            {
                continue;
            }
            ScriptElement element;
            element.name = object.name;
            element.path = PathBelow(canvas->GetGameObject(), object);
            element.x = screen.x;
            element.y = screen.y;
            element.width = screen.width;
            element.height = screen.height;
            if (const auto* text = object.GetComponent<engine::Text>())
            {
                element.text = text->text;
            }
            // An image without a fill method leaves the element's fill at its default.
            if (const auto* image = object.GetComponent<engine::Image>();
                image && image->fillMethod != engine::FillMethod::None)
            {
                element.fill = image->FillAmount();
            }
            if (const auto* button = object.GetComponent<engine::Button>())
            {
                // The button's own flag is not enough; its canvas groups must allow interaction
                // too.
                element.interactable = button->interactable && engine::CanvasGroup::IsInteractable(object);
            }
            elements.push_back(std::move(element));
        }
    }
    return elements;
}

} // namespace roadsquad
