#pragma once
// UITeamUnitIcon: one team slot of the team screen. An empty slot offers its add button; a filled one
// shows the unit's portrait on its unit button (a tap shows that unit in the viewer) with a remove
// button beside it. The slot only reports the taps; SelectionManager decides what they do.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

#include <string>

namespace engine
{
class GameObject;
class Image;
} // namespace engine

namespace game
{

class UITeamUnitIcon : public engine::Behaviour
{
public:
    // Each passes the slot.
    engine::Event<UITeamUnitIcon*> onAdd;
    engine::Event<UITeamUnitIcon*> onRemove;
    engine::Event<UITeamUnitIcon*> onSelect;

    // Authored: the portrait, and the two looks of the slot (their Buttons call AddUnit and
    // SelectUnit); the remove button (its Button calls RemoveUnit) sits on the filled look.
    engine::ObjectRef<engine::Image> iconImage;
    engine::ObjectRef<engine::GameObject> addButton;
    engine::ObjectRef<engine::GameObject> unitButton;
    engine::ObjectRef<engine::GameObject> removeButton;

    void AddUnit();
    void RemoveUnit();
    void SelectUnit();

    // `icon` is the atlas sprite of the unit's portrait; empty shows the empty slot.
    void UpdateButton(const std::string& icon);

    // The roster index of the unit in the slot; -1 when the slot is empty.
    int SelectedUnitIndex() const { return selectedUnitIndex; }
    void SetSelectedUnitIndex(int index) { selectedUnitIndex = index; }

protected:
    void Awake() override;

private:
    int selectedUnitIndex = -1;
    engine::Subscription addClick;
    engine::Subscription selectClick;
    engine::Subscription removeClick;
};

} // namespace game
