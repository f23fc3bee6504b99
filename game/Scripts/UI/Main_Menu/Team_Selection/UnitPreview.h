#pragma once
// UnitPreview: the team screen's 3D view of the shown roster unit. Each entry gets a preview unit (a
// copy of the unit template set up as a preview: it shows the character and takes no part in any
// battle) on the spawn point the first time it is shown; afterwards it is hidden and shown again. A
// camera of the menu's preview stage films the spawn point into the image; a locked entry shows as a
// black silhouette.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <utility>
#include <vector>

namespace engine
{
class CameraTarget;
class GameObject;
class Graphic;
} // namespace engine

namespace game
{

class UnitSettings;

class UnitPreview : public engine::Behaviour
{
public:
    // Set by the menu's preview stage: where preview units stand, and the image showing them.
    engine::ObjectRef<engine::GameObject> spawnPoint;
    engine::ObjectRef<engine::Graphic> previewImage;
    // Set by the stage: the camera's drawing into the image, which runs only while the image is on
    // the screen (the page strip slides the team page away without hiding it).
    engine::ObjectRef<engine::CameraTarget> previewTarget;

    void ShowUnit(UnitSettings* entry);

    // The preview object of `entry`; none before it was first shown.
    engine::GameObject* PreviewOf(const UnitSettings* entry) const;
    const UnitSettings* LastUnitSettings() const { return lastUnitSettings; }

protected:
    void LateUpdate() override;

private:
    UnitSettings* lastUnitSettings = nullptr;
    // Roster entry and its preview, in the order they were made (roster entries live for the world).
    std::vector<std::pair<const UnitSettings*, engine::ObjectRef<engine::GameObject>>> unitPreviews;
};

} // namespace game
