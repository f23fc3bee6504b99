/*
 * Makes a roster icon act as both button and draggable piece. A click flashes the tile and sends
 * the camera to the icon's character; a drag moves the icon through the manager, which is told of
 * each new position, and the drop height decides between selecting and removing. SetData must
 * supply the manager first, as without it drags are ignored. isDrag links the drag handlers and
 * holds back clicks meanwhile.
 */
#include "Scripts/UI/Characters_Screen/CharacterPreview.h"

#include "Scripts/UI/Characters_Screen/CameraController.h"
#include "Scripts/UI/Characters_Screen/CharactersScreenManager.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace game
{

void CharacterPreview::Awake()
{
    cam = engine::Camera::Main();
    if (const engine::Image* tile = Tile())
    {
        defaultColor = tile->color;
    }
}

engine::Image* CharacterPreview::Tile() const
{
    return GetGameObject().GetComponent<engine::Image>();
}

void CharacterPreview::SetData(CharactersScreenManager* manager, const std::string& unitSprite,
                               int rosterIndex, float limit)
{
    charactersScreenManager = manager;
    index = rosterIndex;
    yLimit = limit;
    if (engine::Image* image = unitIcon.Get())
    {
        image->sprite = unitSprite;
    }
}

void CharacterPreview::ShowCharacter()
{
    if (isDrag)
    {
        return;
    }
    if (engine::Image* tile = Tile())
    {
        // Ends a fade still running from an earlier tap, so two tweens never write the same
        // colour. The fade returns to the colour stored in Awake, not the current one, which may
        // be half faded.
        engine::Tween::Kill(this);
        tile->color = TapColor;
        const engine::Color from = TapColor;
        const engine::Color to = defaultColor;
        engine::Tween::Value(this, 0.0f, 1.0f, TapFadeSeconds,
                             [tile, from, to](float t) { tile->color = engine::Color::Lerp(from, to, t); });
    }
    if (CharactersScreenManager* manager = charactersScreenManager.Get())
    {
        if (CameraController* camera = manager->GetCameraController())
        {
            camera->MoveToTarget(index);
        }
    }
}

void CharacterPreview::SelectCharacter()
{
    if (CharactersScreenManager* manager = charactersScreenManager.Get())
    {
        manager->SelectCharacter(index, this);
    }
}

void CharacterPreview::DeselectCharacter()
{
    if (CharactersScreenManager* manager = charactersScreenManager.Get())
    {
        manager->DeselectCharacter(index);
    }
}

void CharacterPreview::OnPointerClick(const engine::PointerEventData&)
{
    ShowCharacter();
}

void CharacterPreview::OnBeginDrag(const engine::PointerEventData& event)
{
    CharactersScreenManager* manager = charactersScreenManager.Get();
    if (!manager)
    {
        return;
    }
    isDrag = true;
    // The row may have moved since the icon was made (interface scale, window size): judge the drop
    // by the limit the placeholder follows.
    yLimit = manager->RowLimit();
    beginPos = event.position;
    // Keeps the offset between finger and icon so the icon doesn't jump under the finger: pressed
    // at 110, 50 on an icon at 100, 40, the offset is 10, 10, and a move to 130, 50 puts the icon
    // at 120, 40.
    beginDir = beginPos - CharactersScreenManager::IconPosition(GetGameObject());
    dragPos = beginPos - beginDir;
    manager->PlaceIcon(GetGameObject(), dragPos);
    manager->DetachPreviewIcon(index);
}

void CharacterPreview::OnDrag(const engine::PointerEventData& event)
{
    CharactersScreenManager* manager = charactersScreenManager.Get();
    if (!manager || !isDrag)
    {
        return;
    }
    dragPos = event.position - beginDir;
    manager->PlaceIcon(GetGameObject(), dragPos);
    manager->CheckNewSelection(dragPos);
}

void CharacterPreview::OnEndDrag(const engine::PointerEventData&)
{
    CharactersScreenManager* manager = charactersScreenManager.Get();
    // isDrag is also false when the drag began without a manager, so a drag that never started
    // can't select or remove anything.
    if (!manager || !isDrag)
    {
        return;
    }
    isDrag = false;
    const int target = index;
    // A drop exactly on the limit still selects. On removal the manager finishes with the icon
    // before the object is handed over for destruction.
    if (dragPos.y < yLimit)
    {
        manager->DeselectCharacter(target);
        manager->EndIconDrag();
        engine::World::Destroy(&GetGameObject());
    }
    else
    {
        manager->SelectCharacter(target, this);
        manager->EndIconDrag();
    }
    if (CameraController* camera = manager->GetCameraController())
    {
        // Shows the data of the camera's target again, which need not be the dropped character.
        manager->UpdateData(camera->Target());
    }
}

} // namespace game
