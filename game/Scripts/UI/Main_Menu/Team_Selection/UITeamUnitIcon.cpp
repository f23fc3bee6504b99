/*
 * Turns clicks on one slot's buttons into events that carry the slot, and switches the slot
 * between its empty and filled looks. Awake attaches the three buttons to methods that do no more
 * than invoke the matching event. UpdateButton goes by the sprite name alone and leaves the stored
 * unit index untouched, so whoever fills or empties a slot has to set both.
 */
#include "Scripts/UI/Main_Menu/Team_Selection/UITeamUnitIcon.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game
{

namespace
{
engine::Button* ButtonOf(const engine::ObjectRef<engine::GameObject>& object)
{
    engine::GameObject* live = object.Get();
    return live ? live->GetComponent<engine::Button>() : nullptr;
}
} // namespace

void UITeamUnitIcon::Awake()
{
    // A link that is empty, or an object without a Button, is skipped; that tap then reports
    // nothing.
    if (engine::Button* button = ButtonOf(addButton))
    {
        addClick = button->onClick.Add<&UITeamUnitIcon::AddUnit>(this);
    }
    if (engine::Button* button = ButtonOf(unitButton))
    {
        selectClick = button->onClick.Add<&UITeamUnitIcon::SelectUnit>(this);
    }
    if (engine::Button* button = ButtonOf(removeButton))
    {
        removeClick = button->onClick.Add<&UITeamUnitIcon::RemoveUnit>(this);
    }
}

void UITeamUnitIcon::AddUnit()
{
    onAdd.Invoke(this);
}

void UITeamUnitIcon::RemoveUnit()
{
    onRemove.Invoke(this);
}

void UITeamUnitIcon::SelectUnit()
{
    onSelect.Invoke(this);
}

void UITeamUnitIcon::UpdateButton(const std::string& icon)
{
    if (engine::Image* image = iconImage.Get())
    {
        // The portrait fills the tile the slot authors (it keeps its aspect), rather than its atlas size.
        image->sprite = icon;
    }
    if (engine::GameObject* object = addButton.Get())
    {
        object->SetActive(icon.empty());
    }
    if (engine::GameObject* object = unitButton.Get())
    {
        object->SetActive(!icon.empty());
    }
}

} // namespace game
