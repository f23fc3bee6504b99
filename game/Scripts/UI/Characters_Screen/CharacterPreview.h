#pragma once
// CharacterPreview: one team icon of the characters screen ("Character Icon"). A tap flies the
// camera to its character (the tile flashes green and fades back); a drag takes it out of the row:
// dropped on the row it goes back at the drop's place, dropped below `yLimit` its character leaves
// the team.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

#include <string>

namespace engine
{
class Camera;
class Image;
} // namespace engine

namespace game
{

class CharactersScreenManager;

class CharacterPreview : public engine::Behaviour,
                         public engine::IPointerDownHandler,
                         public engine::IPointerClickHandler,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler
{
public:
    static constexpr engine::Color TapColor{0.30f, 0.80f, 0.36f, 1.0f};
    static constexpr float TapFadeSeconds = 0.5f;

    // Authored: the image that shows the unit's icon.
    engine::ObjectRef<engine::Image> unitIcon;

    // `yLimit`: pixels (origin bottom-left) below which a dropped icon leaves the row.
    void SetData(CharactersScreenManager* manager, const std::string& unitSprite, int rosterIndex,
                 float limit);
    int Index() const { return index; }
    bool IsDragged() const { return isDrag; }

    void ShowCharacter();
    void SelectCharacter();
    void DeselectCharacter();

    // Taken so a press on the icon is the icon's (and can click it), not the screen's swipe.
    void OnPointerDown(const engine::PointerEventData&) override {}
    void OnPointerClick(const engine::PointerEventData& event) override;
    void OnBeginDrag(const engine::PointerEventData& event) override;
    void OnDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData& event) override;

protected:
    void Awake() override;

private:
    engine::Image* Tile() const;

    engine::ObjectRef<CharactersScreenManager> charactersScreenManager;
    int index = -1;
    engine::Vector2 beginPos;
    engine::Vector2 dragPos;
    engine::Vector2 beginDir;
    engine::Color defaultColor = engine::Color::White();
    bool isDrag = false;
    engine::ObjectRef<engine::Camera> cam;
    float yLimit = 0.0f;
};

} // namespace game
