/*
 * Connects the characters screen's components to the data a screen is built from. One reader per
 * component type is registered under a name, and each reader copies plain values and binds
 * references from an asset into the component's public fields. Registration must have run before a
 * screen using these names is built.
 */
#include "Scripts/UI/Characters_Screen/CharactersScreenReaders.h"

#include "Scripts/UI/Characters_Screen/CameraController.h"
#include "Scripts/UI/Characters_Screen/CharacterPreview.h"
#include "Scripts/UI/Characters_Screen/CharactersButton.h"
#include "Scripts/UI/Characters_Screen/CharactersScreenManager.h"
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

// The quoted names are the keys looked up in the asset, so renaming a C++ field is free, while
// changing a string here also means changing the assets that use it.
void RegisterScreen()
{
    AddReader<CharactersScreenManager>("CharactersScreenManager",
                                       [](CharactersScreenManager& c, const AssetReader& f, ScreenBuild& b)
                                       {
                                           b.ReferenceObject(f, "locationScreen", c.locationScreen);
                                           b.ReferenceObject(f, "teamSelectionScreen", c.teamSelectionScreen);
                                           b.ReferenceComponent(f, "closeButton", c.closeButton);
                                           b.ReferenceComponent(f, "selectedCharactersRoot",
                                                                c.selectedCharactersRoot);
                                           // The two icon templates are kept as path strings, not
                                           // references, because the manager instantiates them
                                           // anew whenever it needs an icon or a placeholder.
                                           ReadField(f, "characterPreviewIcon", c.characterPreviewIcon);
                                           ReadField(f, "waitPreviewIcon", c.waitPreviewIcon);
                                           b.ReferenceComponent(f, "dimmingPanel", c.dimmingPanel);
                                           b.ReferenceComponent(f, "characterName", c.characterName);
                                           b.ReferenceComponent(f, "health", c.health);
                                           b.ReferenceComponent(f, "movementSpeed", c.movementSpeed);
                                           b.ReferenceComponent(f, "meleeDamage", c.meleeDamage);
                                           b.ReferenceComponent(f, "weaponDamage", c.weaponDamage);
                                           b.ReferenceComponent(f, "fireRate", c.fireRate);
                                           b.ReferenceComponent(f, "indicatorImage", c.indicatorImage);
                                           b.ReferenceComponent(f, "indicatorText", c.indicatorText);
                                           b.ReferenceComponent(f, "characterView", c.characterView);
                                           // Both lists are only filled here; the manager runs
                                           // them when the screen is enabled and disabled.
                                           engine::UiActions::ReadList(f, "onEnable", b, c.onEnable);
                                           engine::UiActions::ReadList(f, "onDisable", b, c.onDisable);
                                           // These fields already have defaults in the class, and
                                           // OnDrag and RowLimit read them afresh on each call.
                                           ReadField(f, "swipePower", c.swipePower);
                                           ReadField(f, "limitForSelect", c.limitForSelect);
                                           ReadField(f, "minYPosForYSwipe", c.minYPosForYSwipe);
                                           ReadField(f, "maxYPosForYSwipe", c.maxYPosForYSwipe);
                                           ReadField(f, "limitYForYSwipe", c.limitYForYSwipe);
                                           ReadField(f, "limitXForYSwipe", c.limitXForYSwipe);
                                       });
    // Only the image is authored. The manager, roster index and row limit differ for each icon and
    // arrive through SetData after it is instantiated.
    AddReader<CharacterPreview>("CharacterPreview",
                                [](CharacterPreview& c, const AssetReader& f, ScreenBuild& b)
                                { b.ReferenceComponent(f, "unitIcon", c.unitIcon); });
    AddReader<CharactersButton>("CharactersButton",
                                [](CharactersButton& c, const AssetReader& f, ScreenBuild& b)
                                { b.ReferenceObject(f, "charactersScreen", c.charactersScreen); });
}

} // namespace

// May be called repeatedly: the first call registers the readers and later ones do nothing. A call
// arriving from another thread meanwhile waits until that first registration has finished.
void CharactersScreenReaders::Register()
{
    static std::once_flag once;
    std::call_once(once, [] { RegisterScreen(); });
}

} // namespace game
