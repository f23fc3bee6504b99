#include "Scripts/Game/Characters/Units/UnitManager.h"

#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "engine/core/World.h"

namespace game
{

namespace
{
struct UnitManagerState
{
    std::vector<UnitSettings*> unitDataArray;
};

UnitManagerState& State()
{
    return engine::WorldState<UnitManagerState>::Get();
}
} // namespace

void UnitManager::Init()
{
    UnitManagerState& state = State();
    state.unitDataArray = engine::Assets::LoadAll<UnitSettings>(UnitDataPath);
    for (UnitSettings* unit : state.unitDataArray)
    {
        unit->Init();
    }
}

const std::vector<UnitSettings*>& UnitManager::UnitDataArray()
{
    return State().unitDataArray;
}

} // namespace game
