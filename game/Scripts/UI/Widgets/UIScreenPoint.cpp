#include "Scripts/UI/Widgets/UIScreenPoint.h"

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace game
{

engine::Vector2 UIScreenPoint::Get(const engine::GameObject& object)
{
    const engine::RectTransform* rect = object.GetComponent<engine::RectTransform>();
    if (!rect)
    {
        const engine::Vector3 position = object.transform.Position();
        return {position.x, position.y};
    }
    // The rectangle is scaled about its pivot, so the pivot keeps its share of it at any scale.
    const engine::Rect screen = rect->ScreenRect();
    return {screen.x + rect->pivot.x * screen.width, screen.y + rect->pivot.y * screen.height};
}

void UIScreenPoint::Set(engine::GameObject& object, engine::Vector2 pixels)
{
    engine::RectTransform* rect = object.GetComponent<engine::RectTransform>();
    if (!rect)
    {
        const engine::Vector3 position = object.transform.Position();
        object.transform.SetPosition({pixels.x, pixels.y, position.z});
        return;
    }
    // The pivot's screen point is affine in anchoredPosition with a slope per axis (the parents'
    // scales times the canvas's); measuring it at two positions avoids rebuilding the parents' frames.
    const engine::Vector2 start = rect->anchoredPosition;
    const engine::Vector2 at = Get(object);
    rect->anchoredPosition = start + engine::Vector2{1.0f, 1.0f};
    const engine::Vector2 slope = Get(object) - at;
    constexpr float Flat = 1e-6f;
    rect->anchoredPosition = {
        std::fabs(slope.x) > Flat ? start.x + (pixels.x - at.x) / slope.x : start.x,
        std::fabs(slope.y) > Flat ? start.y + (pixels.y - at.y) / slope.y : start.y,
    };
}

engine::GameObject* UIScreenPoint::Spawn(const std::string& resourcePath, engine::Vector2 pixels,
                                         engine::GameObject* holder)
{
    if (resourcePath.empty())
    {
        return nullptr;
    }
    engine::Transform* parent = holder ? &holder->transform : nullptr;
    engine::GameObject* spawned = engine::Templates::Instantiate(resourcePath, {pixels.x, pixels.y, 0.0f},
                                                                 engine::Quaternion::Identity(), parent);
    if (spawned)
    {
        Set(*spawned, pixels);
    }
    return spawned;
}

} // namespace game
