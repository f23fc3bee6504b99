/*
 * Registers how the menu's selection panel, its buttons, the togglers and the settings screen are
 * filled from authored data. Each reader copies plain values into the component and hands
 * references to the ScreenBuild, which resolves them to objects of the screen. The panel's reader
 * does more than copy: it corrects a bad transition time and builds its button list entry by
 * entry.
 */
#include "Scripts/UI/Main_Menu/MenuReaders.h"

#include "Scripts/UI/Main_Menu/MenuSelectionPanel.h"
#include "Scripts/UI/Main_Menu/SelectionButton.h"
#include "Scripts/UI/Main_Menu/SettingsScreen.h"
#include "Scripts/UI/Main_Menu/Toggler.h"
#include "Scripts/UI/ScreenReaders.h"
#include "engine/assets/Curve.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFields.h"
#include "engine/ui/ScreenTemplates.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiActions.h"

namespace game
{

namespace
{
using engine::AssetReader;
using engine::GameObject;
using engine::ReadField;
using engine::ScreenBuild;

} // namespace

void MenuReaders::Register()
{
    // The index is taken as authored, with no check here against the button's place in the panel's
    // selectionButtons list.
    AddReader<SelectionButton>("SelectionButton",
                               [](SelectionButton& c, const AssetReader& f, ScreenBuild& b)
                               {
                                   ReadField(f, "index", c.index);
                                   b.ReferenceComponent(f, "icon", c.icon);
                                   b.ReferenceComponent(f, "screen", c.screen);
                                   b.ReferenceComponent(f, "button", c.button);
                                   // Both lists hold UI actions instead of single links, so they
                                   // need the build as well, to find the objects the actions work
                                   // on.
                                   engine::UiActions::ReadList(f, "onScreenSelected", b, c.onScreenSelected);
                                   engine::UiActions::ReadList(f, "onScreenDeselected", b,
                                                               c.onScreenDeselected);
                               });
    AddReader<MenuSelectionPanel>(
        "MenuSelectionPanel",
        [](MenuSelectionPanel& c, const AssetReader& f, ScreenBuild& b)
        {
            // Read only when present, so a panel without an authored curve keeps the component's
            // own ease.
            if (f.Has("ease"))
            {
                engine::Curve::Read(f, "ease", c.ease);
            }
            ReadField(f, "scaleDifference", c.scaleDifference);
            // Written as a negated comparison so that NaN is caught too, as it fails every
            // comparison. A time of 0 passes, while -1 is reported and replaced. The check is
            // skipped when ReadField returns false, which leaves an unread field's default alone.
            if (ReadField(f, "transitionTime", c.transitionTime) && !(c.transitionTime >= 0.0f))
            {
                f.Error("transitionTime", "should be 0 or more; 0.3 is used");
                c.transitionTime = 0.3f;
            }
            b.ReferenceComponent(f, "layoutGroup", c.layoutGroup);
            b.ReferenceComponent(f, "selector", c.selector);
            b.ReferenceComponent(f, "screenPanel", c.screenPanel);
            // The callback keeps its own copy of the path, so its error message doesn't depend on
            // the reader still being there when an entry is resolved.
            b.ReferenceList(f, "selectionButtons",
                            [&c, path = std::string(f.Path())](std::size_t index, GameObject* object)
                            {
                                // Grows the list to fit the index, so entries may come in any
                                // order: index 2 arriving first makes three slots, with 0 and 1
                                // empty until their turn.
                                if (c.selectionButtons.size() <= index)
                                {
                                    c.selectionButtons.resize(index + 1);
                                }
                                c.selectionButtons[index] = object->GetComponent<SelectionButton>();
                                // A wrong object is reported but its empty slot stays, so the
                                // buttons after it keep their positions. Code that walks the list
                                // has to expect empty entries.
                                if (!c.selectionButtons[index])
                                {
                                    engine::Log::Error("ui",
                                                       "{}: selectionButtons: {} is no selection button",
                                                       path, object->name);
                                }
                            });
            b.ReferenceComponent(f, "locationScroll", c.locationScroll);
            b.ReferenceComponent(f, "menuCanvas", c.menuCanvas);
            b.ReferenceComponent(f, "selectorCanvas", c.selectorCanvas);
        });
    // isOn is only stored here; the reader itself does not switch the on and off objects to match
    // it.
    AddReader<Toggler>("Toggler",
                       [](Toggler& c, const AssetReader& f, ScreenBuild& b)
                       {
                           b.ReferenceObject(f, "on", c.on);
                           b.ReferenceObject(f, "off", c.off);
                           ReadField(f, "isOn", c.isOn);
                       });
    // Links only: no setting's value is read from the screen's data, just the controls and texts
    // that the settings screen works with.
    AddReader<SettingsScreen>("SettingsScreen",
                              [](SettingsScreen& c, const AssetReader& f, ScreenBuild& b)
                              {
                                  b.ReferenceComponent(f, "musicToggle", c.musicToggle);
                                  b.ReferenceComponent(f, "sfxToggle", c.sfxToggle);
                                  b.ReferenceComponent(f, "vibrationToggle", c.vibrationToggle);
                                  b.ReferenceComponent(f, "shakeButton", c.shakeButton);
                                  b.ReferenceComponent(f, "shakeText", c.shakeText);
                                  b.ReferenceComponent(f, "interfaceScaleButton", c.interfaceScaleButton);
                                  b.ReferenceComponent(f, "interfaceScaleText", c.interfaceScaleText);
                              });
}

} // namespace game
