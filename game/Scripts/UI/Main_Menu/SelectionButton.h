#pragma once
// SelectionButton: one button of the menu's bottom bar and the page it opens. A press tells the panel
// (MenuSelectionPanel) to slide the strip to the page, then runs the page's authored opening actions;
// other screens press it too, to open the page from code (the team screen's automatic opening, the
// no-team message).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiActions.h"

#include <vector>

namespace game
{

class SelectionButton : public engine::Behaviour
{
public:
    // To the panel, before the opening actions run.
    engine::Event<SelectionButton*> onSelect;

    // Authored.
    // The page's place in the strip, from 0.
    int index = 0;
    engine::ObjectRef<engine::RectTransform> icon;
    engine::ObjectRef<engine::RectTransform> screen;
    // The button itself (its width changes with the selection); this object's when unset.
    engine::ObjectRef<engine::RectTransform> button;
    std::vector<engine::UiAction> onScreenSelected;
    std::vector<engine::UiAction> onScreenDeselected;

    // The press, also the way to open this page from code.
    void HandleButtonPress();
    void HandleDeselected();

    int Index() const { return index; }
    engine::RectTransform* Icon() const { return icon.Get(); }
    engine::RectTransform* Screen() const { return screen.Get(); }
    engine::RectTransform* Button() const;

protected:
    void Awake() override;

private:
    engine::Subscription click;
};

} // namespace game
