#pragma once
// The parts of the "Main Menu" scene that live with their pages: each is built once the menu screen
// exists (Scenes::BuildMainMenu).

namespace engine
{
class GameObject;
}

namespace game
{

class MenuScene
{
public:
    // The team page's 3D preview stage (preview unit and its camera) for `menuScreen`.
    static void BuildTeamSelectionStage(engine::GameObject& menuScreen);
    // The characters screen's 3D row of characters and its camera for `menuScreen`.
    static void BuildCharactersStage(engine::GameObject& menuScreen);
    // The locations' 3D maps, seen by the menu's main camera.
    static void BuildWorldMaps(engine::GameObject& menuScreen, engine::GameObject& mainCamera);
};

} // namespace game
