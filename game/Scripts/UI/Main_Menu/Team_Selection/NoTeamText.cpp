#include "Scripts/UI/Main_Menu/Team_Selection/NoTeamText.h"

#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/UI/Widgets/UIScreenPoint.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"

#include <algorithm>
#include <optional>

namespace game
{

namespace
{
// Where the finger is (or just lifted); the screen's centre when no finger asked.
engine::Vector2 PointerPosition()
{
    if (const std::optional<engine::PointerState> pointer = engine::EventSystem::PrimaryPointer())
    {
        return pointer->position;
    }
    return {static_cast<float>(engine::Screen::Width()) * 0.5f,
            static_cast<float>(engine::Screen::Height()) * 0.5f};
}
} // namespace

void NoTeamText::Awake()
{
    // Subscribed while the object lives, so the hidden label still hears the request.
    playWithoutTeam = LevelManager::onPlayWithoutTeam().Add<&NoTeamText::Show>(this);
    Hide();
}

void NoTeamText::OnDestroy()
{
    playWithoutTeam.Reset();
    tween.Kill();
}

void NoTeamText::Hide()
{
    if (engine::Text* label = text.Get())
    {
        label->GetGameObject().SetActive(false);
    }
}

void NoTeamText::Show()
{
    tween.Kill();
    engine::Text* label = text.Get();
    if (!label)
    {
        return;
    }
    engine::GameObject& object = label->GetGameObject();
    object.SetActive(true);
    label->SetEnabled(true);
    label->color = engine::Color::White();
    object.transform.localScale = {1.0f, 1.0f, 1.0f};

    engine::Vector2 pointer = PointerPosition();
    auto* rect = object.GetComponent<engine::RectTransform>();
    // A finger near a side would push the message off the screen: it keeps the whole of it in view,
    // punch included.
    if (rect)
    {
        const float halfWidth = rect->ScreenRect().width * 0.5f * (1.0f + PunchStrength);
        const float screenWidth = static_cast<float>(engine::Screen::Width());
        if (halfWidth * 2.0f < screenWidth)
        {
            pointer.x = std::clamp(pointer.x, halfWidth, screenWidth - halfWidth);
        }
    }
    // Where the rise ends, as the label's anchored position: placed there once to read it back.
    UIScreenPoint::Set(
        object, {pointer.x, pointer.y + yScreenPercentOffset * static_cast<float>(engine::Screen::Height())});
    const float riseTo = rect ? rect->anchoredPosition.y : 0.0f;
    UIScreenPoint::Set(object, pointer);

    tween = engine::Tween::CreateSequence(this);
    tween.Append(engine::Tween::PunchScale(object.transform, {PunchStrength, PunchStrength, PunchStrength},
                                           PunchTime, 10, 1.0f));
    tween.Insert(0.0f, engine::UiTween::Alpha(*label, 0.0f, FloatTime));
    if (rect)
    {
        tween.Insert(0.0f, engine::UiTween::AnchoredPositionY(*rect, riseTo, FloatTime));
    }
    tween.OnComplete([this] { Hide(); });
}

} // namespace game
