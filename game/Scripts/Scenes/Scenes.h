#pragma once
// The three scenes, built by code: "Boot" (fade overlay and the boot wait), "Main Menu" and
// "Gameplay". Structure lives here; tuned numbers live in the assets the components load.

namespace game
{

class Scenes
{
public:
    // Registers the builders of every scene with the world's scene manager.
    static void Register();

    static void BuildBoot();
    static void BuildMainMenu();
    static void BuildGameplay();
};

} // namespace game
