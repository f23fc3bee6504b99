/*
 * Fills the level label once and then drives the progress bar each frame until the level is
 * cleared. The running flag joins the parts: Start raises it, Update moves the bar only while it
 * is set, and the cleared event or destruction drops it.
 */
#include "Scripts/UI/Gameplay/LevelProgress.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/LevelClearedEvent.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/RoadSpawner.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game
{

void LevelProgress::OnEnable()
{
    levelCleared = PubSubManager::RegisterListener<LevelClearedEvent>(
        Action::Bind<&LevelProgress::HandleLevelCleared>(this));
}

void LevelProgress::Start()
{
    if (engine::Text* label = levelText.Get())
    {
        const LevelSettings* level = LevelManager::SelectedLevel();
        // With no level selected the label is blanked, so no authored text stays on screen.
        label->text = level ? std::to_string(level->LevelId()) : std::string();
    }
    running = true;
}

void LevelProgress::Update()
{
    if (running)
    {
        ProgressUpdate();
    }
}

void LevelProgress::OnDisable()
{
    levelCleared.Reset();
}

void LevelProgress::OnDestroy()
{
    running = false;
}

void LevelProgress::ProgressUpdate()
{
    engine::Image* bar = progressBar.Get();
    const engine::GameObject* rig = gameMovement.Get();
    const float length = RoadSpawner::RoadLength();
    // Before the road is laid there is no length to measure against.
    if (!bar || !rig || !(length > 0.0f))
    {
        return;
    }
    // A rig at z 30 on a road of length 120 gives 0.25; the measure runs from world z 0.
    bar->SetFillAmount(rig->transform.Position().z / length);
}

void LevelProgress::HandleLevelCleared()
{
    // Dropped before the bar is filled, or the next Update would pull it back to the rig's
    // position.
    running = false;
    if (engine::Image* bar = progressBar.Get())
    {
        bar->SetFillAmount(1.0f);
    }
}

} // namespace game
