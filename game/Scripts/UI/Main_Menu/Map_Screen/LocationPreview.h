#pragma once
// LocationPreview: one card of the location carousel: the location's picture (its locked picture
// while it is locked, with the lock shown over it). A click on the card's button raises onClick with
// the location; the carousel's manager enters it (a locked one is refused there).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine
{
class GameObject;
class Image;
} // namespace engine

namespace game
{

class LocationSettings;

class LocationPreview : public engine::Behaviour
{
public:
    engine::Event<LocationSettings*> onClick;

    // Authored.
    engine::ObjectRef<engine::Image> locationIcon;
    engine::ObjectRef<engine::GameObject> isLock;

    void SetData(LocationSettings* location);
    // The card's button.
    void HandleClick();
    LocationSettings* locationSettings() const { return location; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    LocationSettings* location = nullptr;
    engine::Subscription click;
};

} // namespace game
