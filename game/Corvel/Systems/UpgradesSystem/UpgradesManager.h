#pragma once
// UpgradesManager: finds every upgrade record of the resource tree at launch, checks that their save
// keys are unique and loads their levels and locks.
//
// Duplicate keys would make two records share saved levels, so none is loaded: the error "There are
// duplicate upgrade keys, Upgrades System not initialized" is logged (with a line per shared key),
// levels stay 0 and locks as authored. The value records are still linked to their upgrade records,
// so every stat reads (at level 0) and the game goes on.

#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"

#include <vector>

namespace game
{

class UpgradesManager
{
public:
    static void Initialize();

    // Every upgrade record, in resource path order.
    static const std::vector<UpgradeSettings*>& Upgrades();
};

} // namespace game
