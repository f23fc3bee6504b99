/*
 * Start filters UnitManager's roster down to the selected entries, divides the line between the
 * margins into one slot per entry, and copies the unit template into the middle of each slot. An
 * entry's index in that filtered list sets both its position and the settings its copy gets in
 * Init.
 */
#include "Scripts/Game/Characters/Units/UnitSpawner.h"

#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <vector>

namespace game
{

engine::Vector3 UnitSpawner::LeftMargin() const
{
    return GetTransform().Position() - GetTransform().Right() * spawnRange;
}

engine::Vector3 UnitSpawner::RightMargin() const
{
    return GetTransform().Position() + GetTransform().Right() * spawnRange;
}

void UnitSpawner::Start()
{
    std::vector<UnitSettings*> team;
    for (UnitSettings* entry : UnitManager::UnitDataArray())
    {
        if (entry->IsSelected())
        {
            team.push_back(entry);
        }
    }
    if (team.empty())
    {
        return;
    }
    const engine::Vector3 origin = GetTransform().Position();
    const float leftX = LeftMargin().x;
    const float n = static_cast<float>(team.size());
    for (std::size_t i = 0; i < team.size(); ++i)
    {
        // With the spawner at x 0, its right along +x, spawnRange 2 and four units, leftX is -2
        // and the units stand at -1.5, -0.5, 0.5 and 1.5; a single unit stands at 0.
        const float x = leftX + 2.0f * spawnRange * static_cast<float>(i) / n + spawnRange / n;
        engine::GameObject* copy =
            engine::Templates::Instantiate(UnitManager::unitBase(), {x, origin.y, origin.z},
                                           engine::Quaternion::Identity(), &GetTransform());
        Unit* unit = copy ? copy->GetComponent<Unit>() : nullptr;
        if (!unit)
        {
            engine::Log::Error("units", "\"{}\" gave no unit; \"{}\" is not placed", UnitManager::unitBase(),
                               team[i]->path);
            // The slot stays empty: n was fixed before the loop, so the other units keep their
            // places.
            continue;
        }
        unit->Init(team[i], false);
    }
}

} // namespace game
