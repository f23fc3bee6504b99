#pragma once
// UIUpgradePanel: the drawer's list of unit buttons, one per squad unit in the order the units joined,
// and the selected unit whose six upgrade rows the open drawer shows. The selection and the list are
// class-wide (per world) so the drawer's toggler and the tutorials reach them without a reference.
//
// Darkeners mark the buttons of the units that are not selected, and only while the drawer is open:
// closing hides them all, and a selection made while closed (the first one, at battle start) darkens
// nothing on the closed strip.
//
// A selection whose unit no longer exists reads as none. A drawer that goes takes its own buttons out
// of the list (and only those), so a drawer of a new battle scene made before the old one went keeps
// its buttons.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
} // namespace engine

namespace game
{

class Unit;
class UIUnitButton;
class UIUnitSettings;
class UIUpgradePanelToggler;

class UIUpgradePanel : public engine::Behaviour
{
public:
    // The selected unit; none before the first selection and once its unit is gone.
    static Unit* currentSelectedUnit();
    // Every unit button, in the order the units joined the squad.
    static const std::vector<engine::ObjectRef<UIUnitButton>>& unitButtons();
    // The button of `unit`; none when it has none.
    static UIUnitButton* ButtonOf(const Unit* unit);
    // Recomputes every unit button's upgrade mark (after a purchase, with the new level).
    static void UpdateUpgradeMarks();

    // --- Authored ---------------------------------------------------------------------------------------
    // The scroll view of the upgrade rows and its content rectangle.
    engine::ObjectRef<engine::ScrollRect> scrollRect;
    engine::ObjectRef<engine::RectTransform> panelContent;
    // The highlight behind the selected unit's button; it moves sideways only.
    engine::ObjectRef<engine::RectTransform> selectedUnitBg;
    engine::ObjectRef<UIUnitSettings> unitSettingsPanel;
    engine::ObjectRef<UIUpgradePanelToggler> upgradePanelToggler;
    // The template path of a unit button (engine::Templates) and the parent of the buttons.
    std::string unitButtonPrefab;
    engine::ObjectRef<engine::GameObject> unitButtonHolder;

    void HandleUnitAdded(Unit* unit);
    void HandleUnitSelected(Unit* selectedUnit, engine::Transform* unitUI, bool open);
    void HandlePanelToggle(bool isOpen);
    void DisableDarkenersOnAllUnitButtons();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void MoveSelectedBackground(engine::Transform* unitUI);

    // The last open state seen, so the click sounds once per real change.
    bool isOpen = false;
    std::vector<engine::ObjectRef<UIUnitButton>> ownButtons;
    std::vector<engine::Subscription> buttonSelections;
    engine::Subscription unitAdded;
    engine::Subscription panelToggle;
};

} // namespace game
