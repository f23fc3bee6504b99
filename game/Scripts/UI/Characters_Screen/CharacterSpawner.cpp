/*
 * Fills the spawner's own transform with one preview model per roster entry, in a single pass when
 * it wakes. Each model is instantiated as a child, placed by its roster index and only then
 * initialised from its entry.
 */
#include "Scripts/UI/Characters_Screen/CharacterSpawner.h"

#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game
{

void CharacterSpawner::Awake()
{
    const auto& roster = UnitManager::UnitDataArray();
    engine::Transform& row = GetTransform();
    // The models face +z; the camera stands on the -z side.
    const engine::Quaternion facing = engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    for (std::size_t i = 0; i < roster.size(); ++i)
    {
        // The place comes from the roster index, not from the number of models made, so a skipped
        // entry leaves a gap. With a step of 3, entry 2 stands at local x = 6.
        const engine::Vector3 local{step * static_cast<float>(i), 0.0f, 0.0f};
        engine::GameObject* preview = engine::Templates::Instantiate(UnitManager::unitBase(), &row);
        Unit* unit = preview ? preview->GetComponent<Unit>() : nullptr;
        if (!unit)
        {
            if (preview)
            {
                engine::World::Destroy(preview);
            }
            continue;
        }
        preview->transform.localPosition = local;
        preview->transform.localRotation = facing;
        unit->Init(roster[i], true);
    }
}

} // namespace game
