#pragma once
// DPSCounter: the battle's tally of damage, in health points actually taken off characters (an
// overkill counts only the health that was left). The registry reset of the battle scene sets it to 0,
// so it only grows during one battle.

namespace game
{

class DPSCounter
{
public:
    static float damageDealt();
    static void AddDamageDealt(float amount);
    static void ResetDamageDealt();
};

} // namespace game
