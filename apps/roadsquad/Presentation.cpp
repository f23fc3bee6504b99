#include "Presentation.h"

#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Helpers/FadeManager.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/RenderPalette.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TextRenderer.h"

#include <fmt/format.h>

#include <string>

namespace roadsquad
{

namespace
{
struct PresentationState
{
    std::string paletteName;
    engine::ObjectRef<game::FadeManager> fade;
    std::string infoLine;
};

std::string PaletteName()
{
    if (engine::SceneManager::ActiveScene().name == "Gameplay")
    {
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

    std::string name = PaletteName();
    if (name != state.paletteName)
    {
        engine::RenderSettings::SetPalette(engine::RenderPalette::LoadNamed(name));
        state.paletteName = std::move(name);
    }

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
        fmt::format_to(std::back_inserter(state.infoLine), "{:.0f} fps  {} draw calls  {} meshes  {} particles",
                       framesPerSecond, lastFrame.drawCalls, lastFrame.meshInstances, lastFrame.particles);
        float size = static_cast<float>(engine::Screen::Height()) * 0.022f;
        engine::TextRenderer::Draw(state.infoLine,
                                   {size * 0.5f, static_cast<float>(engine::Screen::Height()) - size * 0.4f},
                                   {.size = size, .color = {1.0f, 1.0f, 1.0f, 0.85f}});
    }
}

} // namespace roadsquad
