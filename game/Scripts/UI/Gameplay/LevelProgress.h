#pragma once
// LevelProgress: the level's number and the progress bar at the top of the battle screen. From the
// battle's start the bar's fill follows the distance the squad's rig has travelled over the road's
// length; once the level is cleared it jumps to full and stays there, whether or not the squad has
// reached the end of the road yet.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine
{
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game
{

class LevelProgress : public engine::Behaviour
{
public:
    // Authored.
    engine::ObjectRef<engine::Text> levelText;
    engine::ObjectRef<engine::Image> progressBar;
    // The battle rig; its world z is the distance travelled (world units).
    engine::ObjectRef<engine::GameObject> gameMovement;

    // The level was cleared: the bar stops and shows full.
    void HandleLevelCleared();
    // One step of the bar: fill = rig z / road length (the image keeps it in 0..1).
    void ProgressUpdate();
    // Whether the bar still follows the rig.
    bool IsRunning() const { return running; }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Subscription levelCleared;
    bool running = false;
};

} // namespace game
