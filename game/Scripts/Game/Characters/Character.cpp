/*
 * Holds a character's health, death and stats, and keeps its navigation agent and animator in step
 * with them. Damage leads to Die once per life; ReInit undoes Die but leaves health alone, so a
 * revived character needs one of the UpdateStats calls to get its health back.
 */
#include "Scripts/Game/Characters/Character.h"

#include "Scripts/Game/Characters/DPSCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game
{

int Character::IsDeadParameter()
{
    static const int id = engine::Animator::StringToHash("IsDead");
    return id;
}

void Character::Awake()
{
    StateMachineController::Awake();
    agent = GetGameObject().GetComponent<engine::NavMeshAgent>();
}

void Character::Update()
{
    if (currentState)
    {
        currentState->OnStateUpdate();
    }
}

void Character::Damage(float amount)
{
    // Health 30 hit for 50 goes to -20, and 50 - 20 = 30 is counted; a further hit from 0 counts
    // 0.
    health -= amount;
    // A hit counts only with the health it took: a character at 0 adds nothing.
    DPSCounter::AddDamageDealt(health >= 0.0f ? amount : amount + health);
    // Listeners run before health is raised back to 0 and before Die, so they can see a negative
    // value.
    onTakeDamage.Invoke();
    if (health <= 0.0f)
    {
        health = 0.0f;
        if (!isDead)
        {
            Die();
        }
    }
}

void Character::Die()
{
    if (engine::NavMeshAgent* navigation = agent.Get())
    {
        navigation->SetEnabled(false);
    }
    if (engine::Animator* model = animator.Get())
    {
        model->SetBool(IsDeadParameter(), true);
    }
    // Set before the notification, so that its listeners already find the character dead.
    isDead = true;
    dieNotification.Invoke();
}

void Character::ReInit()
{
    if (engine::NavMeshAgent* navigation = agent.Get())
    {
        navigation->SetEnabled(true);
    }
    if (engine::Animator* model = animator.Get())
    {
        model->SetBool(IsDeadParameter(), false);
    }
    isDead = false;
}

void Character::UpdateStats()
{
    const game::CharacterSettings* settings = characterSettings;
    if (!settings)
    {
        engine::Log::Error("characters", "\"{}\" has no character settings; its stats stay as they are",
                           GetGameObject().name);
        return;
    }
    const float newHealth = settings->Health();
    // The first call (health 0) and a dead character get full health; MaxHealth 0 cannot be scaled.
    if (health > 0.0f && stats.MaxHealth > 0.0f)
    {
        // Keeps the fraction of health: 30 of 60 becomes 50 of 100. It needs the old MaxHealth, so
        // ApplyStats must come after it.
        health = health / stats.MaxHealth * newHealth;
    }
    else
    {
        health = newHealth;
    }
    ApplyStats(newHealth, settings->Speed(), settings->MeleeDamage());
}

void Character::UpdateStats(int level)
{
    const game::CharacterSettings* settings = characterSettings;
    if (!settings)
    {
        engine::Log::Error("characters", "\"{}\" has no character settings; its stats stay as they are",
                           GetGameObject().name);
        return;
    }
    // Unlike the version without a level, this one gives full health whatever was left.
    health = settings->HealthAt(level);
    ApplyStats(health, settings->SpeedAt(level), settings->MeleeDamageAt(level));
}

void Character::ApplyStats(float maxHealth, float movementSpeed, float meleeDamage)
{
    stats.MaxHealth = maxHealth;
    stats.MovementSpeed = movementSpeed;
    stats.MeleeDamage = meleeDamage;
    if (engine::NavMeshAgent* navigation = agent.Get())
    {
        navigation->speed = stats.MovementSpeed;
    }
}

} // namespace game
