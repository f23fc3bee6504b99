#pragma once
// GameInitializer: the first-run set-up. On the very first creation (no "gmsintlzd" saved yet) it
// selects every unlocked entry of defaultSelectedUnits, in order; later runs change nothing.

#include "engine/core/Component.h"

#include <string_view>
#include <vector>

namespace game
{

class UnitSettings;

class GameInitializer : public engine::Behaviour
{
public:
    static constexpr std::string_view GameIsInitialized = "gmsintlzd";

    // The starting team (authored).
    std::vector<UnitSettings*> defaultSelectedUnits;

protected:
    void Awake() override;
};

} // namespace game
