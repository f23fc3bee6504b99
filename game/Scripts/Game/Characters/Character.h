#pragma once
// Character: the common base of everything that fights and can be killed in a battle, the squad's
// units and the zombies. A state machine controller whose current state acts every frame, with health
// and three stats taken from an upgradeable settings record, the navigation agent that moves it and
// the animator of its model.
//
// Damage is taken in every state, also after death: each hit raises onTakeDamage, health never goes
// below 0, and Die() runs once per life. Only the health a hit actually removes goes to the battle's
// tally (DPSCounter). A dead character comes back only through ReInit() followed by UpdateStats(level)
// (pooled zombies); units are never revived.
//
// A subclass that also implements IEnemy (zombies) inherits IDamageable a second time through it; it
// overrides Damage and onDie once and forwards them to this class, so both views reach the same
// health and the same notification.
//
// Inside this class and its subclasses the accessors CharacterType() and CharacterSettings() hide the
// types of the same names: spell those types game::CharacterType and game::CharacterSettings there.

#include "Scripts/Game/Characters/CharacterSettings.h"
#include "Scripts/Game/Characters/CharacterStats.h"
#include "Scripts/Game/Characters/CharacterType.h"
#include "Scripts/Game/Characters/IDamageable.h"
#include "Scripts/Helpers/StateMachineController.h"
#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshAgent.h"

namespace game
{

class Character : public StateMachineController, public IDamageable
{
public:
    // Raised after every call of Damage, also on a dead character.
    engine::Event<> onTakeDamage;

    // Authored. Who the character fights for (abilities pick their victims by it).
    game::CharacterType characterType = game::CharacterType::Base;
    // Authored on zombie templates; a unit receives its record in Unit::Init. An asset: it outlives
    // every character.
    game::CharacterSettings* characterSettings = nullptr;
    // Reach of the character's own attack (world units). Zombies strike within it; a unit's melee
    // detector is sized to it.
    float range = 3.0f;
    // The navigation agent on the same object. Authored so that a pooled copy whose creation step has
    // not run yet can already be given stats and revived; looked up again when the object is created.
    engine::ObjectRef<engine::NavMeshAgent> agent;

    game::CharacterType CharacterType() const { return characterType; }
    game::CharacterSettings* CharacterSettings() const { return characterSettings; }
    float Range() const { return range; }
    engine::NavMeshAgent* Agent() const { return agent.Get(); }
    bool IsDead() const { return isDead; }
    float Health() const { return health; }
    const CharacterStats& Stats() const { return stats; }
    // The animator of the character's model; none until a model gives one (units set it in Init).
    engine::Animator* Animator() const { return animator.Get(); }
    void SetAnimator(engine::Animator* value) { animator = value; }

    // The boolean animation parameter "IsDead" of every character's controller.
    static int IsDeadParameter();

    // Takes `amount` health points off (see the top of this header).
    void Damage(float amount) override;
    // Raised once per life, when the character dies.
    engine::Event<>& onDie() override { return dieNotification; }

    // Brings a dead character back for reuse: agent on, "IsDead" off, no longer dead. Health is not
    // restored here; UpdateStats(level) does that.
    virtual void ReInit();

    // The stats of upgrade level `level` of the settings record, with full health (the enemy spawner
    // gives every zombie the level it spawns with). Does nothing without a settings record.
    void UpdateStats(int level);

protected:
    // The state machine's set-up, then the agent on this object is looked up.
    void Awake() override;
    // The current state's update, if there is one.
    void Update() override;

    // The current values of the settings record. A living character keeps its fraction of health
    // (50 of 100 becomes 60 of 120); a new or dead one gets full health. Units call it when set up and
    // on every upgrade of their record.
    void UpdateStats();

    // Called by Damage only: agent off (the body stops where it is), "IsDead" on, dead, onDie raised.
    // Subclasses add their own steps around this base part.
    virtual void Die();

    bool isDead = false;
    float health = 0.0f;
    CharacterStats stats;

private:
    void ApplyStats(float maxHealth, float movementSpeed, float meleeDamage);

    engine::Event<> dieNotification;
    engine::ObjectRef<engine::Animator> animator;
};

} // namespace game
