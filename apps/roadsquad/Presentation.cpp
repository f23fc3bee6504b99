/*
 * Chooses the palette, sets the screen fade and draws the optional info line for a frame, and can
 * also log where the living characters appear on screen. Update keeps one PresentationState
 * between calls, so a palette is loaded only when its name changes and the fade overlay is
 * searched for only while it is missing. LogCharactersInView uses none of that state and reads the
 * camera and the character lists directly.
 */
#include "Presentation.h"

#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/IEnemy.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Helpers/FadeManager.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/RenderPalette.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TextRenderer.h"

#include <fmt/format.h>
#include <string>
#include <string_view>

namespace roadsquad
{

namespace
{
struct PresentationState
{
    // An owned copy, since PaletteName returns a view into storage that this state does not
    // control.
    std::string paletteName;
    engine::ObjectRef<game::FadeManager> fade;
    std::string infoLine;
};

// A view of a name the level or this file keeps: asking every frame copies nothing.
std::string_view PaletteName()
{
    if (engine::SceneManager::ActiveScene().name == "Gameplay")
    {
        // With no level selected, the Gameplay scene falls through to the menu palette.
        if (const game::LevelSettings* level = game::LevelManager::SelectedLevel())
        {
            return level->locationName;
        }
    }
    return Presentation::MenuPalette;
}
} // namespace

void Presentation::Update(bool showInfo, const engine::RenderStats& lastFrame, float framesPerSecond)
{
    PresentationState& state = engine::WorldState<PresentationState>::Get();

    std::string_view name = PaletteName();
    if (name != state.paletteName)
    {
        engine::RenderSettings::SetPalette(engine::RenderPalette::LoadNamed(name));
        state.paletteName = name;
    }

    // The search by name is repeated on each call until the overlay turns up; until then the fade
    // is set to 0.
    if (!state.fade)
    {
        if (engine::GameObject* overlay = engine::GameObject::Find("Fade Canvas"))
        {
            state.fade = overlay->GetComponent<game::FadeManager>();
        }
    }
    const game::FadeManager* fade = state.fade.Get();
    engine::RenderSettings::SetScreenFade(fade ? fade->OverlayAlpha() : 0.0f);

    if (showInfo)
    {
        state.infoLine.clear();
        fmt::format_to(std::back_inserter(state.infoLine),
                       "{:.0f} fps  {} draw calls  {} meshes  {} particles", framesPerSecond,
                       lastFrame.drawCalls, lastFrame.meshInstances, lastFrame.particles);
        // The text scales with the screen: at a height of 1080 the size is 23.76, x is 11.88 and y
        // about 1070.5.
        float size = static_cast<float>(engine::Screen::Height()) * 0.022f;
        engine::TextRenderer::Draw(state.infoLine,
                                   {size * 0.5f, static_cast<float>(engine::Screen::Height()) - size * 0.4f},
                                   {.size = size, .color = {1.0f, 1.0f, 1.0f, 0.85f}});
    }
}

void Presentation::LogCharactersInView()
{
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera)
    {
        return;
    }
    auto report = [camera](const char* kind, engine::Vector3 chest)
    {
        const engine::Vector3 screen = camera->WorldToScreenPoint(chest);
        const float width = static_cast<float>(engine::Screen::Width());
        const float height = static_cast<float>(engine::Screen::Height());
        // The upper limits are exclusive: at a width of 1920, x = 1919.9 is logged and x = 1920 is
        // not.
        if (screen.z > 0.0f && screen.x >= 0.0f && screen.x < width && screen.y >= 0.0f && screen.y < height)
        {
            // Flips y to a top-left origin, as script taps use: at a height of 1080, y = 0 is
            // logged as 1079.
            engine::Log::Info("app", "in view: {} at {} {}", kind, static_cast<int>(screen.x),
                              static_cast<int>(height - 1.0f - screen.y));
        }
    };
    for (const auto& unit : game::UnitManager::Units())
    {
        if (unit && !unit->IsDead())
        {
            report("unit", unit->GetTransform().Position() + engine::Vector3{0.0f, 1.1f, 0.0f});
        }
    }
    for (const auto& zombie : game::EnemyManager::EnemySpawned())
    {
        if (zombie && zombie->IsAlive())
        {
            report("zombie", zombie->Position());
        }
    }
}

} // namespace roadsquad
