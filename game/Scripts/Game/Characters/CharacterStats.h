#pragma once

namespace game
{

// A character's current stats, copied by value.
struct CharacterStats
{
    float MaxHealth = 0.0f;
    // Navigation speed (world units per second).
    float MovementSpeed = 0.0f;
    // Damage of one melee blow.
    float MeleeDamage = 0.0f;
};

} // namespace game
