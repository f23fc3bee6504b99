/*
 * Connects authored screen data to this page's components. Each reader is registered under a
 * component's name and fills that component's public fields, and three methods become actions that
 * can be run by name. Plain values are read straight into the field, while links to other objects
 * or components go through the ScreenBuild. Register is the single way in and runs the four groups
 * below.
 */
#include "Scripts/UI/Main_Menu/Team_Selection/TeamSelectionReaders.h"

#include "Scripts/UI/Main_Menu/SelectionButton.h"
#include "Scripts/UI/Main_Menu/Team_Selection/NoTeamHandler.h"
#include "Scripts/UI/Main_Menu/Team_Selection/NoTeamText.h"
#include "Scripts/UI/Main_Menu/Team_Selection/SelectionManager.h"
#include "Scripts/UI/Main_Menu/Team_Selection/TeamChecker.h"
#include "Scripts/UI/Main_Menu/Team_Selection/TeamSelectionManager.h"
#include "Scripts/UI/Main_Menu/Team_Selection/UITeamUnitIcon.h"
#include "Scripts/UI/Main_Menu/Team_Selection/UIUnitsStats.h"
#include "Scripts/UI/Main_Menu/Team_Selection/UnitPreview.h"
#include "Scripts/UI/Main_Menu/Team_Selection/UnitRotation.h"
#include "Scripts/UI/Main_Menu/Team_Selection/UnitStatsPanel.h"
#include "Scripts/UI/ScreenReaders.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFields.h"
#include "engine/ui/ScreenTemplates.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiActions.h"

#include <mutex>

namespace game
{

namespace
{

using engine::AssetReader;
using engine::GameObject;
using engine::ReadField;
using engine::ScreenBuild;

// The quoted field names are keys in the authored data. A C++ member can be renamed freely, but a
// changed key also needs the screens that use it changed.
void RegisterViewer()
{
    AddReader<TeamSelectionManager>("TeamSelectionManager",
                                    [](TeamSelectionManager& c, const AssetReader& f, ScreenBuild& b)
                                    {
                                        ReadField(f, "automaticTeamScreenOpening",
                                                  c.automaticTeamScreenOpening);
                                        // The member's type picks the call: ReferenceComponent for
                                        // a link to a component, ReferenceObject for a link to a
                                        // whole GameObject.
                                        b.ReferenceComponent(f, "unitPreview", c.unitPreview);
                                        b.ReferenceComponent(f, "unitsStats", c.unitsStats);
                                        b.ReferenceComponent(f, "teamSelectionButton", c.teamSelectionButton);
                                        // Both paging buttons have to be linked before the
                                        // viewer's Awake runs, since that is where it attaches its
                                        // click handlers, and it skips a button that is not there.
                                        b.ReferenceComponent(f, "previousButton", c.previousButton);
                                        b.ReferenceComponent(f, "nextButton", c.nextButton);
                                        // Linked as an object because the viewer only switches it
                                        // on and off.
                                        b.ReferenceObject(f, "newUnitsMark", c.newUnitsMark);
                                        b.ReferenceObjects(f, "addUnitIcons", c.addUnitIcons);
                                    });
    AddReader<UIUnitsStats>("UIUnitsStats",
                            [](UIUnitsStats& c, const AssetReader& f, ScreenBuild& b)
                            {
                                // A template name rather than a link: UIUnitsStats instantiates it
                                // once for each stat line it has to make.
                                ReadField(f, "unitStatsPanelPrefab", c.unitStatsPanelPrefab);
                                b.ReferenceComponent(f, "unitStatsHolder", c.unitStatsHolder);
                                b.ReferenceComponent(f, "unitNameText", c.unitNameText);
                                b.ReferenceObject(f, "selectedCheckMark", c.selectedCheckMark);
                                // The order of this list matters, because UIUnitsStats picks icons
                                // by position. Its highest position is 6, so seven entries are
                                // needed for all five lines to have an icon.
                                f.Read("statsIcons", c.statsIcons, false);
                            });
    // UIUnitsStats looks for this component on the root object of each line it makes and gives up
    // on the line when it is not there.
    AddReader<UnitStatsPanel>("UnitStatsPanel",
                              [](UnitStatsPanel& c, const AssetReader& f, ScreenBuild& b)
                              {
                                  b.ReferenceComponent(f, "iconImage", c.iconImage);
                                  b.ReferenceComponent(f, "titleText", c.titleText);
                                  b.ReferenceComponent(f, "valueText", c.valueText);
                              });
    AddReader<UnitPreview>("UnitPreview",
                           [](UnitPreview& c, const AssetReader& f, ScreenBuild& b)
                           {
                               b.ReferenceComponent(f, "previewImage", c.previewImage);
                               // BuildTeamSelectionStage also assigns spawnPoint, together with
                               // previewTarget, which has no key here.
                               b.ReferenceObject(f, "spawnPoint", c.spawnPoint);
                           });
    AddReader<UnitRotation>("UnitRotation",
                            [](UnitRotation& c, const AssetReader& f, ScreenBuild& b)
                            {
                                ReadField(f, "rotationSpeed", c.rotationSpeed);
                                // BuildTeamSelectionStage assigns this holder too, to the object
                                // it creates above the spawn point; it leaves rotationSpeed alone.
                                b.ReferenceObject(f, "unitPreviewHolder", c.unitPreviewHolder);
                            });
}

void RegisterSlots()
{
    // The slots have no key, because SelectionManager collects them from its children.
    AddReader<SelectionManager>("SelectionManager",
                                [](SelectionManager& c, const AssetReader& f, ScreenBuild& b)
                                { b.ReferenceComponent(f, "teamSelectionManager", c.teamSelectionManager); });
    AddReader<UITeamUnitIcon>("UITeamUnitIcon",
                              [](UITeamUnitIcon& c, const AssetReader& f, ScreenBuild& b)
                              {
                                  b.ReferenceComponent(f, "iconImage", c.iconImage);
                                  // These three are linked as objects although they carry Buttons:
                                  // the slot switches the add and unit objects on and off whole,
                                  // and finds each Button itself in Awake. The links must be
                                  // filled by then, or the slot attaches no click handlers.
                                  b.ReferenceObject(f, "addButton", c.addButton);
                                  b.ReferenceObject(f, "unitButton", c.unitButton);
                                  b.ReferenceObject(f, "removeButton", c.removeButton);
                              });
}

void RegisterPlayGuard()
{
    // An object link, since TeamChecker shows and hides the whole button.
    AddReader<TeamChecker>("TeamChecker", [](TeamChecker& c, const AssetReader& f, ScreenBuild& b)
                           { b.ReferenceObject(f, "playButton", c.playButton); });
    AddReader<NoTeamHandler>("NoTeamHandler", [](NoTeamHandler& c, const AssetReader& f, ScreenBuild& b)
                             { b.ReferenceComponent(f, "teamScreenButton", c.teamScreenButton); });
    AddReader<NoTeamText>("NoTeamText",
                          [](NoTeamText& c, const AssetReader& f, ScreenBuild& b)
                          {
                              b.ReferenceComponent(f, "text", c.text);
                              ReadField(f, "yScreenPercentOffset", c.yScreenPercentOffset);
                          });
}

// The strings are the names by which a screen runs these methods, so they must stay the same when
// a method is renamed. A button that opens the team screen lists UpdateIndex before OnOpen, as
// OnOpen shows the index the other picks.
void RegisterActions()
{
    engine::UiActions::RegisterMethod<TeamSelectionManager>("TeamSelectionManager.UpdateIndex",
                                                            &TeamSelectionManager::UpdateIndex);
    engine::UiActions::RegisterMethod<TeamSelectionManager>("TeamSelectionManager.OnOpen",
                                                            &TeamSelectionManager::OnOpen);
    // Does nothing while the component is inactive, so it has to be run after its screen has been
    // switched on.
    engine::UiActions::RegisterMethod<UIUnitsStats>("UIUnitsStats.LayoutUpdate", &UIUnitsStats::LayoutUpdate);
}

} // namespace

void TeamSelectionReaders::Register()
{
    static std::once_flag once;
    // Repeated calls register nothing twice, and a call made from another thread meanwhile waits
    // until the first has finished. If a registration throws, the flag stays unset and the next
    // call starts again from RegisterViewer.
    std::call_once(once,
                   []
                   {
                       RegisterViewer();
                       RegisterSlots();
                       RegisterPlayGuard();
                       RegisterActions();
                   });
}

} // namespace game
