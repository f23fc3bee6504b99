#pragma once
// The three scenes, built by code: "Boot" (fade overlay and the boot wait), "Main Menu" and
// "Gameplay". Structure lives here; tuned numbers live in the assets the components load.

namespace engine
{
class GameObject;
}

namespace game
{

class UICharacterUnlocked;

class Scenes
{
public:
    // Registers the builders of every scene with the world's scene manager.
    static void Register();

    // Whether battles build their interface in this world (true unless turned off; the simulator plays
    // without one).
    static bool BuildsInterface();
    static void SetBuildsInterface(bool builds);

    static void BuildBoot();
    static void BuildMainMenu();
    static void BuildGameplay();

private:
    // The battle screen over the rig's view: HUD, drawer, end screens, the unlocked unit's preview.
    static void BuildBattleScreen(engine::GameObject& rig);
    // The new unit's stage and the camera that films it into the preview screen's image.
    static void BuildPreviewStage(engine::GameObject& screen, UICharacterUnlocked& unlocked);
};

} // namespace game
