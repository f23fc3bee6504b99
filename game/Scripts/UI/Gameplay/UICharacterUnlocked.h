#pragma once
// UICharacterUnlocked: the preview screen of a character this battle unlocked: the holder panel, a
// sound, and a live preview of the level's first reward unit standing on the spawn point (a unit
// built as a preview: it shows the character and takes no part in any battle).

#include "Scripts/Game/SFX/SFX.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class GameObject;
}

namespace game
{

class Unit;

class UICharacterUnlocked : public engine::Behaviour
{
public:
    // Authored.
    engine::ObjectRef<engine::GameObject> previewHolder;
    engine::ObjectRef<engine::GameObject> unitPreviewSpawnPoint;
    SFX sfx;

    // Shows the holder and builds the preview of the selected level's first reward unit; nothing for a
    // level without reward units.
    void ShowUnitPreview();

    // The preview unit built last; none before ShowUnitPreview.
    Unit* PreviewUnit() const;

private:
    engine::ObjectRef<Unit> previewUnit;
};

} // namespace game
