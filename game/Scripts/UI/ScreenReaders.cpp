/*
 * Ties the component type names used in screen data to functions that fill the matching C++
 * fields. ScreenReaders::Register does this once: the engine's readers and the layer names, then
 * the battle, drawer and widget readers defined here, then the groups with their own Register.
 * When a component is built, its reader receives the newly added component, its authored fields
 * and the screen build. Plain values are read from the fields, while links to objects and
 * components go through the build. RegisterScreens is a separate step that hands over the screen
 * folders.
 */
#include "Scripts/UI/ScreenReaders.h"

#include "Generated/LayerIds.h"
#include "Scripts/Game/Abilities/Ability.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/UI/Characters_Screen/CharactersScreenReaders.h"
#include "Scripts/UI/Gameplay/CurrencyDisplay.h"
#include "Scripts/UI/Gameplay/ExitToMenuButton.h"
#include "Scripts/UI/Gameplay/LevelProgress.h"
#include "Scripts/UI/Gameplay/Reward.h"
#include "Scripts/UI/Gameplay/RewardDisplayText.h"
#include "Scripts/UI/Gameplay/UICharacterUnlocked.h"
#include "Scripts/UI/Gameplay/UIGameplay.h"
#include "Scripts/UI/Gameplay/UIUnitButton.h"
#include "Scripts/UI/Gameplay/UIUnitSettings.h"
#include "Scripts/UI/Gameplay/UIUpgradePanel.h"
#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "Scripts/UI/Gameplay/UIUpgradeSettingsPanel.h"
#include "Scripts/UI/Main_Menu/Map_Screen/MapScreenReaders.h"
#include "Scripts/UI/Main_Menu/MenuReaders.h"
#include "Scripts/UI/Main_Menu/Team_Selection/TeamSelectionReaders.h"
#include "Scripts/UI/Tutorial/TutorialReaders.h"
#include "Scripts/UI/Widgets/ClickUIButtonAnimation.h"
#include "Scripts/UI/Widgets/ScaleMaintainer.h"
#include "Scripts/UI/Widgets/Shine.h"
#include "Scripts/UI/Widgets/UIPanelAnimation.h"
#include "Scripts/UI/Widgets/UISpawnEffect.h"
#include "Scripts/UI/Widgets/UITargetMovement.h"
#include "engine/assets/Curve.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFields.h"
#include "engine/ui/ScreenTemplates.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <mutex>
#include <string>

namespace game
{

namespace
{

using engine::AssetReader;
using engine::GameObject;
using engine::ReadField;
using engine::ScreenBuild;

// The game's screens live under these folders of the resource tree.
constexpr const char* ScreensFolders[] = {"Gameplay/UI", "Main Menu/UI"};

// A scale written as [x, y, z], [x, y] or one number.
void ReadScale(const AssetReader& fields, const char* field, engine::Vector3& out)
{
    // The single number is handled first because it fills all three axes: 1.2 becomes (1.2, 1.2,
    // 1.2).
    if (fields.KindOf(field) == engine::AssetKind::Number)
    {
        float uniform = 1.0f;
        fields.Read(field, uniform);
        out = {uniform, uniform, uniform};
        return;
    }
    std::vector<float> parts;
    // A field that is absent or cannot be read as a list of numbers leaves out untouched, so the
    // value the component started with stands.
    if (!fields.Has(field) || !fields.Read(field, parts, false))
    {
        return;
    }
    // Two numbers leave z at 1, so [0.9, 0.8] becomes (0.9, 0.8, 1). A list of any other length,
    // such as one or four numbers, falls through to the error and leaves out unchanged.
    if (parts.size() == 2 || parts.size() == 3)
    {
        out = {parts[0], parts[1], parts.size() == 3 ? parts[2] : 1.0f};
        return;
    }
    fields.Error(field, "should be a number or [x, y] or [x, y, z]");
}

// Registers the readers for the battle's main interface, progress, currency, reward and unlock
// components. The first argument of AddReader is the type name and the quoted field names are the
// authored keys. Both are plain strings that the compiler does not check against the screens, so a
// rename here has to be made in the screen data as well.
void RegisterBattleScreen()
{
    // The lambda is stored and runs when a component of this type is built, not during
    // registration. It captures nothing, so it does not depend on anything local to this function
    // after the return. AddReader's wrapper has already added the component to its object by the
    // time c arrives.
    AddReader<UIGameplay>("UIGameplay",
                          [](UIGameplay& c, const AssetReader& f, ScreenBuild& b)
                          {
                              // Screens, the progress bar and the HUD are linked as whole objects,
                              // while the buttons further down are linked as components. The
                              // choice of ReferenceObject or ReferenceComponent has to fit the
                              // type of the field it fills.
                              b.ReferenceObject(f, "winScreen", c.winScreen);
                              b.ReferenceObject(f, "loseScreen", c.loseScreen);
                              b.ReferenceObject(f, "upgradeScreen", c.upgradeScreen);
                              b.ReferenceObject(f, "previewUnlockedScreen", c.previewUnlockedScreen);
                              b.ReferenceObject(f, "levelProgressBar", c.levelProgressBar);
                              b.ReferenceObject(f, "HUD", c.HUD);
                              b.ReferenceComponent(f, "uiCharacterUnlocked", c.uiCharacterUnlocked);
                              b.ReferenceComponent(f, "continueButton", c.continueButton);
                              b.ReferenceComponent(f, "restartButton", c.restartButton);
                              b.ReferenceComponent(f, "menuButton", c.menuButton);
                              b.ReferenceComponent(f, "previewContinueButton", c.previewContinueButton);
                          });
    AddReader<LevelProgress>("LevelProgress",
                             [](LevelProgress& c, const AssetReader& f, ScreenBuild& b)
                             {
                                 b.ReferenceComponent(f, "levelText", c.levelText);
                                 b.ReferenceComponent(f, "progressBar", c.progressBar);
                             });
    AddReader<CurrencyDisplay>("CurrencyDisplay", [](CurrencyDisplay& c, const AssetReader& f, ScreenBuild& b)
                               { b.ReferenceComponent(f, "coinsText", c.coinsText); });
    AddReader<Reward>("Reward",
                      [](Reward& c, const AssetReader& f, ScreenBuild& b)
                      {
                          b.ReferenceComponent(f, "rewardText", c.rewardText);
                          b.ReferenceObject(f, "claimButton", c.claimButton);
                          b.ReferenceObject(f, "tapToContinueButton", c.tapToContinueButton);
                          // RewardDisplayText reads a rewardMultiplier of its own under the same
                          // key. The two values are authored separately, so changing one in a
                          // screen does not change the other.
                          ReadField(f, "rewardMultiplier", c.rewardMultiplier);
                          b.ReferenceObject(f, "coinsHolder", c.coinsHolder);
                          b.ReferenceObject(f, "fxHolder", c.fxHolder);
                          ReadField(f, "screenSpawnArea", c.screenSpawnArea);
                          b.ReferenceObject(f, "coinsTarget", c.coinsTarget);
                          // The three prefab fields are read as values with ReadField, unlike the
                          // holders and the target above, which are links resolved through the
                          // screen build.
                          ReadField(f, "targetMovementPrefab", c.targetMovementPrefab);
                          ReadField(f, "coinSpawnFXPrefab", c.coinSpawnFXPrefab);
                          ReadField(f, "coinCountFXPrefab", c.coinCountFXPrefab);
                      });
    AddReader<RewardDisplayText>("RewardDisplayText",
                                 [](RewardDisplayText& c, const AssetReader& f, ScreenBuild& b)
                                 {
                                     b.ReferenceComponent(f, "rewardText", c.rewardText);
                                     ReadField(f, "rewardMultiplier", c.rewardMultiplier);
                                 });
    AddReader<UICharacterUnlocked>("UICharacterUnlocked",
                                   [](UICharacterUnlocked& c, const AssetReader& f, ScreenBuild& b)
                                   {
                                       b.ReferenceObject(f, "previewHolder", c.previewHolder);
                                       b.ReferenceObject(f, "unitPreviewSpawnPoint", c.unitPreviewSpawnPoint);
                                       SFX::Read(f, "sfx", c.sfx, false);
                                   });
    // There are no fields to read, but the registration is still needed: the wrapper in AddReader
    // is what adds the component when this type name is met. The same holds for ExitToMenuButton
    // below.
    AddReader<UITargetMovement>("UITargetMovement",
                                [](UITargetMovement&, const AssetReader&, ScreenBuild&) {});
    AddReader<ExitToMenuButton>("ExitToMenuButton",
                                [](ExitToMenuButton&, const AssetReader&, ScreenBuild&) {});
}

// Registers the readers for the upgrade drawer and its contents: the toggler, the panel, the unit
// buttons with their ability, and the settings panels. The toggler's reader is the one here that
// checks its values against each other; the rest copy values and links straight into the
// component.
void RegisterDrawer()
{
    AddReader<UIUpgradePanelToggler>(
        "UIUpgradePanelToggler",
        [](UIUpgradePanelToggler& c, const AssetReader& f, ScreenBuild& b)
        {
            // The locals start from the component's own values, so the pair can be checked as a
            // whole before either field is changed. Authoring only one position therefore tests it
            // against the other's default: with defaults of 300 and 0, a lone downPosition of 400
            // would compare 300 with 400 and be refused.
            float up = c.upPosition;
            float down = c.downPosition;
            ReadField(f, "upPosition", up);
            ReadField(f, "downPosition", down);
            // The drag clamps between the two: open must lie above closed.
            if (up > down)
            {
                // Both positions are taken together or not at all, so the component never ends up
                // with one authored and one default value that were not compared.
                c.upPosition = up;
                c.downPosition = down;
            }
            else
            {
                // The test is strict, so equal positions also end here. The message gives the
                // refused pair first and then the component's values, which are still unchanged at
                // this point and are the ones that stay in use.
                f.Error("upPosition", fmt::format("is {}, not above downPosition {}; the "
                                                  "drawer keeps {} and {}",
                                                  up, down, c.upPosition, c.downPosition));
            }
            // The links are read whichever branch was taken, so a refused pair of positions does
            // not leave the drawer without its panel, canvas and buttons.
            b.ReferenceComponent(f, "panel", c.panel);
            b.ReferenceComponent(f, "mainCanvas", c.mainCanvas);
            // These two fields are lists, so they go through ReferenceObjects; a single link would
            // use ReferenceObject.
            b.ReferenceObjects(f, "panelOpenObjects", c.panelOpenObjects);
            b.ReferenceObjects(f, "panelClosedObjects", c.panelClosedObjects);
            b.ReferenceComponent(f, "upgradePanelBgButton", c.upgradePanelBgButton);
        });
    AddReader<UIUpgradePanel>("UIUpgradePanel",
                              [](UIUpgradePanel& c, const AssetReader& f, ScreenBuild& b)
                              {
                                  b.ReferenceComponent(f, "panelContent", c.panelContent);
                                  b.ReferenceComponent(f, "selectedUnitBg", c.selectedUnitBg);
                                  b.ReferenceComponent(f, "scrollRect", c.scrollRect);
                                  b.ReferenceComponent(f, "unitSettingsPanel", c.unitSettingsPanel);
                                  b.ReferenceComponent(f, "upgradePanelToggler", c.upgradePanelToggler);
                                  // The prefab is a plain value, while the holder on the next line
                                  // is a link to an object.
                                  ReadField(f, "unitButtonPrefab", c.unitButtonPrefab);
                                  b.ReferenceObject(f, "unitButtonHolder", c.unitButtonHolder);
                              });
    AddReader<UIUnitButton>("UIUnitButton",
                            [](UIUnitButton& c, const AssetReader& f, ScreenBuild& b)
                            {
                                b.ReferenceComponent(f, "currentUnitHealthBar", c.currentUnitHealthBar);
                                b.ReferenceComponent(f, "currentUnitHealthBarDelay",
                                                     c.currentUnitHealthBarDelay);
                                b.ReferenceComponent(f, "ability", c.ability);
                                b.ReferenceComponent(f, "unitIcon", c.unitIcon);
                                b.ReferenceComponent(f, "unitIconDead", c.unitIconDead);
                                b.ReferenceObject(f, "darkener", c.darkener);
                                b.ReferenceObject(f, "upgradeAvailableMark", c.upgradeAvailableMark);
                                b.ReferenceObject(f, "activeState", c.activeState);
                                b.ReferenceObject(f, "deadState", c.deadState);
                            });
    // Ability is declared with the gameplay abilities, but its button, icons and positions are
    // authored in the screens, so its reader is registered with the interface components.
    AddReader<Ability>("Ability",
                       [](Ability& c, const AssetReader& f, ScreenBuild& b)
                       {
                           b.ReferenceObject(f, "abilityButton", c.abilityButton);
                           b.ReferenceObject(f, "cooldownPos", c.cooldownPos);
                           b.ReferenceObject(f, "readyPos", c.readyPos);
                           b.ReferenceComponent(f, "abilityIcon", c.abilityIcon);
                           b.ReferenceComponent(f, "abilityCooldownImage", c.abilityCooldownImage);
                       });
    AddReader<UIUnitSettings>("UIUnitSettings",
                              [](UIUnitSettings& c, const AssetReader& f, ScreenBuild& b)
                              {
                                  ReadField(f, "upgradeSettingsPanelPrefab", c.upgradeSettingsPanelPrefab);
                                  b.ReferenceObject(f, "panelHolder", c.panelHolder);
                                  f.Read("iconSprites", c.iconSprites, false);
                              });
    // This reader sets up links only. The normal and the max upgrade have separate buttons and
    // cost texts, each under its own key, so a screen has to author both sets to fill them all.
    AddReader<UIUpgradeSettingsPanel>("UIUpgradeSettingsPanel",
                                      [](UIUpgradeSettingsPanel& c, const AssetReader& f, ScreenBuild& b)
                                      {
                                          b.ReferenceComponent(f, "nameText", c.nameText);
                                          b.ReferenceComponent(f, "levelText", c.levelText);
                                          b.ReferenceComponent(f, "iconImage", c.iconImage);
                                          b.ReferenceComponent(f, "upgradeButton", c.upgradeButton);
                                          b.ReferenceComponent(f, "costText", c.costText);
                                          b.ReferenceObject(f, "upgradesAvailable", c.upgradesAvailable);
                                          b.ReferenceObject(f, "maxedUpgrades", c.maxedUpgrades);
                                          b.ReferenceComponent(f, "maxUpgradeButton", c.maxUpgradeButton);
                                          b.ReferenceComponent(f, "maxLevelsText", c.maxLevelsText);
                                          b.ReferenceComponent(f, "maxCostText", c.maxCostText);
                                          b.ReferenceComponent(f, "blinkTarget", c.blinkTarget);
                                      });
}

// Registers the readers for the small effect and animation components. They mix links, plain
// values, scales and a curve, and each reader takes only what its component needs.
void RegisterWidgets()
{
    AddReader<ClickUIButtonAnimation>("ClickUIButtonAnimation",
                                      [](ClickUIButtonAnimation& c, const AssetReader& f, ScreenBuild& b)
                                      {
                                          // Both scales accept the short forms of ReadScale, so
                                          // 0.9 and [0.9, 0.9, 0.9] mean the same. A scale left
                                          // out keeps the value the component was created with.
                                          ReadScale(f, "pressedScale", c.pressedScale);
                                          ReadScale(f, "normalScale", c.normalScale);
                                          b.ReferenceObject(f, "animationTarget", c.animationTarget);
                                      });
    AddReader<UIPanelAnimation>("UIPanelAnimation",
                                [](UIPanelAnimation& c, const AssetReader& f, ScreenBuild& b)
                                { b.ReferenceObjects(f, "animateTransforms", c.animateTransforms); });
    // This reader makes no links, so its build parameter has no name. It must still be in the
    // signature, because AddReader passes all three arguments to every reader.
    AddReader<UISpawnEffect>("UISpawnEffect",
                             [](UISpawnEffect& c, const AssetReader& f, ScreenBuild&)
                             {
                                 ReadField(f, "lifeTime", c.lifeTime);
                                 // The curve is read only if its key is present; otherwise the
                                 // component keeps the curve it was created with.
                                 if (f.Has("sizePerLifetime"))
                                 {
                                     engine::Curve::Read(f, "sizePerLifetime", c.sizePerLifetime);
                                 }
                             });
    AddReader<ScaleMaintainer>("ScaleMaintainer", [](ScaleMaintainer& c, const AssetReader& f, ScreenBuild& b)
                               { b.ReferenceObject(f, "relativeTo", c.relativeTo); });
    AddReader<Shine>("Shine",
                     [](Shine& c, const AssetReader& f, ScreenBuild& b)
                     {
                         b.ReferenceObject(f, "blick1", c.blick1);
                         b.ReferenceObject(f, "blick2", c.blick2);
                     });
}

} // namespace

// Repeated calls do nothing after the first, because std::call_once runs the lambda a single time
// for the process. A thread that calls during that first run waits until it has finished. If a
// registration throws, the flag stays unset and the next call starts again from the top.
void ScreenReaders::Register()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       engine::ScreenTemplates::RegisterEngineReaders();
                       // Pairs the layer names with their indices. Both come from the generated
                       // LayerIds, so a renumbered layer needs no edit here, but a further layer
                       // has to be added to this list by hand.
                       engine::ScreenTemplates::SetLayerNames({
                           {std::string(LayerIds::Default), LayerIds::DefaultIndex},
                           {std::string(LayerIds::UI), LayerIds::UIIndex},
                           {std::string(LayerIds::UIScrollToggler), LayerIds::UIScrollTogglerIndex},
                       });
                       RegisterBattleScreen();
                       RegisterDrawer();
                       RegisterWidgets();
                       // These groups keep their readers in their own sources. A new group needs a
                       // call in this list to be registered in the same single pass.
                       MenuReaders::Register();
                       TeamSelectionReaders::Register();
                       MapScreenReaders::Register();
                       CharactersScreenReaders::Register();
                       TutorialReaders::Register();
                   });
}

// Unlike Register, this has no once flag: screens are registered with the current world's
// templates, so the call has to be repeated for each new world, while the readers last for the
// whole process.
void ScreenReaders::RegisterScreens()
{
    // Another folder of screens needs only a new entry in ScreensFolders.
    for (const char* folder : ScreensFolders)
    {
        engine::ScreenTemplates::RegisterScreens(folder);
    }
}

} // namespace game
