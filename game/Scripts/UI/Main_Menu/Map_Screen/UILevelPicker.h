#pragma once
// UILevelPicker: a tap on an unlocked level's spot on the shown world map starts that level. When
// the primary pointer goes down, a physics ray from the main camera through it that meets a spot of
// an unlocked level selects the level and loads the battle. A press that meets the interface (a
// button over the map, the bars) is the interface's, and nothing is picked while no map is the
// screen shown (another page, the location carousel, the strip moving).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine
{
class Camera;
class GameObject;
} // namespace engine

namespace game
{

class LocationsScreenManager;
class LevelSpot;

class UILevelPicker : public engine::Behaviour
{
public:
    // Taken from the scene when the picker is created (the camera tagged MainCamera).
    engine::ObjectRef<engine::Camera> mainCamera;
    // Authored: the screen whose map is picked from.
    engine::ObjectRef<LocationsScreenManager> locations;

    // The spot a press at `screenPoint` (pixels, origin bottom-left) picks; none when the press
    // belongs to the interface, no map is shown, or the ray meets no unlocked level's spot.
    LevelSpot* SpotAt(engine::Vector2 screenPoint) const;

protected:
    void Awake() override;
    void Update() override;

private:
    bool HitsInterface(engine::Vector2 screenPoint) const;
};

} // namespace game
