/*
 * Registers one reader per tutorial component, each of which adds the component to an object and
 * fills its authored fields and links. Steps go through AddStep, which reads the shared fields and
 * then runs the small reader given for that type; the press indicator is no step and is registered
 * directly. Level and unit records are loaded by path through ReadRecord, while links to other
 * objects and components go through the screen build.
 */
#include "Scripts/UI/Tutorial/TutorialReaders.h"

#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/UI/Gameplay/UIUnitSettings.h"
#include "Scripts/UI/Main_Menu/Map_Screen/LocationsScreenManager.h"
#include "Scripts/UI/Main_Menu/SelectionButton.h"
#include "Scripts/UI/Main_Menu/Team_Selection/UITeamUnitIcon.h"
#include "Scripts/UI/Tutorial/AddTeamMemberTutorial.h"
#include "Scripts/UI/Tutorial/FightButtonTutorial.h"
#include "Scripts/UI/Tutorial/MapLevelSpotTutorial.h"
#include "Scripts/UI/Tutorial/OpenMainMenuTutorial.h"
#include "Scripts/UI/Tutorial/OpenMapTutorial.h"
#include "Scripts/UI/Tutorial/OpenTeamMenuTutorial.h"
#include "Scripts/UI/Tutorial/OpenUpgradePanelTutorial.h"
#include "Scripts/UI/Tutorial/System/PressIndicator.h"
#include "Scripts/UI/Tutorial/UpgradeButtonTutorial.h"
#include "engine/assets/Assets.h"
#include "engine/ui/ScreenFields.h"
#include "engine/ui/ScreenTemplates.h"

#include <string>

namespace game
{

namespace
{

using engine::AssetReader;
using engine::GameObject;
using engine::ReadField;
using engine::ScreenBuild;

// Reads the fields every step has, then the step's own.
template <class T, class Read> void AddStep(const char* typeName, Read read)
{
    // The step's reader is captured by value, so the registered function does not depend on a
    // parameter that is gone once AddStep returns.
    engine::ScreenTemplates::RegisterComponent(
        typeName,
        [read](GameObject& object, const AssetReader& fields, ScreenBuild& build)
        {
            T& step = *object.AddComponent<T>();
            ReadField(fields, "saveKey", step.saveKey, true);
            // A new step has this as true. MapLevelSpotTutorial sets it to false itself before it
            // starts, whatever is read here.
            ReadField(fields, "TargetIsUI", step.TargetIsUI);
            build.ReferenceComponent(fields, "pressIndicator", step.pressIndicator, true);
            // Some steps replace this before starting: the map spot, the first unit button and the
            // buy button are found at run time.
            build.ReferenceObject(fields, "buttonTarget", step.buttonTarget);
            // Decided at compile time for each step type. An ordinary if would not compile for
            // steps such as OpenMapTutorial, which have no previousTutorial member.
            if constexpr (std::is_base_of_v<ChainTutorialController, T>)
            {
                build.ReferenceComponent(fields, "previousTutorial", step.previousTutorial, true);
            }
            // Runs after the shared fields, so a step's own reader finds them already read.
            read(step, fields, build);
        });
}

// A record named by its resource path; logged when it does not load.
template <class T> void ReadRecord(const AssetReader& fields, const char* field, T*& out)
{
    std::string path;
    // An unread field leaves the record pointer as it was, which is null for a new step.
    if (!ReadField(fields, field, path, true))
    {
        return;
    }
    // The record type follows from the pointer passed in, so targetLevel loads a LevelSettings and
    // unitSettings a UnitSettings. A failed load stores null, and the steps that use these records
    // check for that and do not start.
    out = engine::Assets::Load<T>(path);
    if (!out)
    {
        fields.Error(field, "names no record: " + path);
    }
}

} // namespace

// The quoted names are what authored screens are read by, so changing one here means changing the
// data too. The C++ members can be renamed freely.
void TutorialReaders::Register()
{
    engine::ScreenTemplates::RegisterComponent("PressIndicator",
                                               [](GameObject& object, const AssetReader& f, ScreenBuild& b)
                                               {
                                                   auto& c = *object.AddComponent<PressIndicator>();
                                                   b.ReferenceObject(f, "button", c.button, true);
                                                   // The dim may be left out: Apply skips a null part
                                                   // and still shows the hand.
                                                   b.ReferenceObject(f, "dimmer", c.dimmer);
                                               });
    // Without the locations screen the tap completes the step but enters nothing. The listed
    // animation objects are destroyed in Init, so list only objects the scene can lose.
    AddStep<OpenMapTutorial>("OpenMapTutorial",
                             [](OpenMapTutorial& c, const AssetReader& f, ScreenBuild& b)
                             {
                                 b.ReferenceComponent(f, "locationsScreenManager", c.locationsScreenManager);
                                 b.ReferenceObjects(f, "playButtonAnimations", c.playButtonAnimations);
                             });
    AddStep<MapLevelSpotTutorial>("MapLevelSpotTutorial",
                                  [](MapLevelSpotTutorial& c, const AssetReader& f, ScreenBuild& b)
                                  {
                                      ReadRecord(f, "targetLevel", c.targetLevel);
                                      // Needed for this step to start at all: Init subscribes to
                                      // the location entry through it, and the spot is found on
                                      // its shown map.
                                      b.ReferenceComponent(f, "locationsScreenManager",
                                                           c.locationsScreenManager);
                                  });
    AddStep<FightButtonTutorial>(
        "FightButtonTutorial", [](FightButtonTutorial& c, const AssetReader& f, ScreenBuild& b)
        { b.ReferenceComponent(f, "locationsScreenManager", c.locationsScreenManager); });
    // The unit record decides whether the step starts; the two links only serve the tap, which
    // completes the step even if they are empty.
    AddStep<OpenTeamMenuTutorial>("OpenTeamMenuTutorial",
                                  [](OpenTeamMenuTutorial& c, const AssetReader& f, ScreenBuild& b)
                                  {
                                      ReadRecord(f, "unitSettings", c.unitSettings);
                                      b.ReferenceComponent(f, "teamSelectionButton", c.teamSelectionButton);
                                      b.ReferenceComponent(f, "locationsScreenManager",
                                                           c.locationsScreenManager);
                                  });
    AddStep<AddTeamMemberTutorial>("AddTeamMemberTutorial",
                                   [](AddTeamMemberTutorial& c, const AssetReader& f, ScreenBuild& b)
                                   {
                                       b.ReferenceComponent(f, "uiTeamUnitIcon", c.uiTeamUnitIcon);
                                       b.ReferenceObject(f, "teamSlots", c.teamSlots);
                                   });
    AddStep<OpenMainMenuTutorial>(
        "OpenMainMenuTutorial", [](OpenMainMenuTutorial& c, const AssetReader& f, ScreenBuild& b)
        { b.ReferenceComponent(f, "mainMenuSelectionButton", c.mainMenuSelectionButton); });
    // An empty link here keeps the step waiting frame after frame, since no unit button is ever
    // found.
    AddStep<OpenUpgradePanelTutorial>(
        "OpenUpgradePanelTutorial", [](OpenUpgradePanelTutorial& c, const AssetReader& f, ScreenBuild& b)
        { b.ReferenceObject(f, "statsUpgradeButtonsHolder", c.statsUpgradeButtonsHolder, true); });
    AddStep<UpgradeButtonTutorial>(
        "UpgradeButtonTutorial",
        [](UpgradeButtonTutorial& c, const AssetReader& f, ScreenBuild& b)
        {
            // Should name the same holder as in OpenUpgradePanelTutorial. Both steps take its
            // first unit button, and with different holders the gift could go to one unit and the
            // purchase to another.
            b.ReferenceObject(f, "statsUpgradeButtonsHolder", c.statsUpgradeButtonsHolder, true);
            // The health row is searched for in this panel; without it the step completes at its
            // start and buys nothing.
            b.ReferenceComponent(f, "unitSettingsPanel", c.unitSettingsPanel, true);
        });
}

} // namespace game
