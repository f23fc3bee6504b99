#pragma once
// The menu scene's world maps: what the main page's map screen needs from the scene around it.

namespace engine
{
class GameObject;
}

namespace MenuScene
{

// Registers the world maps' templates for this world and stands the maps' root in front of the
// menu's main camera (the maps' ground tilted towards it, framed to the camera's field of view),
// handing it to the main page's LocationsScreenManager.
void BuildWorldMaps(engine::GameObject& menuScreen, engine::GameObject& mainCamera);

} // namespace MenuScene
