#pragma once
// Unit: one soldier of the player's squad, copied from the "Unit Base" template and built from a
// roster entry. The same class serves as a still preview model in the menus.
//
// A battle unit acts on its own: it picks the zombie nearest the front as its target, takes a free
// cover and runs to it after a short delay, halts on the way to shoot when zombies come within its
// shoot range, fights hand to hand when they reach its melee detector, and runs on through the gates
// once the level is cleared. Its stats come from the entry's stat record (kept up to date on every
// upgrade, health fraction kept); it joins the squad when set up for battle, leaves it killed on
// death and not killed on destruction. What it does in each state is in States/UnitStates.h.
//
// Two guards keep the decisions sound: a unit whose own cover change is running takes no second
// cover from the list-change notification that change raises, and a unit listens to the death of one
// target at a time and runs at most one enemy-waiting routine.

#include "Scripts/Game/Characters/Character.h"
#include "Scripts/Game/Characters/Units/States/UnitStates.h"
#include "Scripts/Game/Cover/Cover.h"
#include "Scripts/Game/Cover/ZombieDetector.h"
#include "Scripts/Game/SFX/SFX.h"
#include "Scripts/Game/Weapons/Weapon.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"

#include <memory>

namespace game
{

class UnitSettings;
class UnitUpgradeSettings;

class Unit : public Character
{
public:
    Unit() { characterType = game::CharacterType::Unit; }

    // Authored on the template: the melee detector's sphere (its radius is `range`), the melee
    // detector on it, and the detector whose volume is the distance at which a running unit stops
    // to shoot. All on children of the unit, living as long as it does.
    engine::ObjectRef<engine::SphereCollider> zombieTrigger;
    engine::ObjectRef<game::ZombieDetector> zombieDetector;
    engine::ObjectRef<game::ZombieDetector> shootRangeDetector;

    // Authored on the template: the particle effects of a melee blow (the spark where it lands, the
    // slash turned toward the zombie) and of an upgrade, each on a child of the unit, and the blow's
    // sound.
    engine::ObjectRef<engine::ParticleSystem> meleeHitEffect;
    engine::ObjectRef<engine::ParticleSystem> meleeSlashEffect;
    engine::ObjectRef<engine::ParticleSystem> upgradeEffect;
    SFX hitSfx;

    engine::ParticleSystem* MeleeHitEffect() const { return meleeHitEffect.Get(); }
    engine::ParticleSystem* MeleeSlashEffect() const { return meleeSlashEffect.Get(); }
    const SFX& HitSfx() const { return hitSfx; }

    game::ZombieDetector* ZombieDetector() const { return zombieDetector.Get(); }
    game::ZombieDetector* ShootRangeDetector() const { return shootRangeDetector.Get(); }

    // Builds the unit from a roster entry. With isPreview false (the squad spawner) the unit is a
    // battle unit: its agent is on and it joins UnitManager's squad. With isPreview true (reward,
    // team and characters screens) its agent is off and it joins nothing.
    void Init(game::UnitSettings* unitSettings, bool isPreview);

    // The unit's lane: the world x at which it was placed.
    float PosX() const { return posX; }
    void SetPosX(float value) { posX = value; }

    // The roster entry the unit was built from; none before Init.
    game::UnitSettings* UnitData() const { return unitData; }
    bool IsPreview() const { return isPreview; }
    // The stat record viewed with its weapon records; none before Init.
    game::UnitUpgradeSettings* UnitSettings() const;

    // The cover spot assigned to the unit; none without one.
    game::Cover* Cover() const { return cover.Get(); }
    void SetCover(game::Cover* value) { cover = value; }
    // The zombie the unit shoots at; none without one.
    IEnemy* CurrentTarget() const { return currentTarget.Get(); }
    // The weapon the unit carries; none when its template is not known.
    game::Weapon* Weapon() const { return weapon.Get(); }
    // Gives the unit a weapon made elsewhere (Init makes it from the roster entry); before Init.
    void SetWeapon(game::Weapon* value) { weapon = value; }
    bool StoppedToShoot() const { return stoppedToShoot; }
    bool IsWaitingForEnemy() const { return enemyWaiting.IsRunning(); }

    // A switch is refused while the unit runs through the gates.
    void SetState(State* state) override;
    using StateMachineController::SetState;

    // Takes the zombie nearest the front as target, or waits for one to come.
    void SwitchTarget();
    // Gives up the current cover and takes a free one; the run to it starts after a short delay.
    void HandleCoverChange();
    // Turns the body a little toward the target so that the muzzle points at it (straight ahead
    // along the track without one).
    void LookAtTarget();

    static constexpr float MinCoverChangeTime = 0.5f;
    static constexpr float MaxCoverChangeTime = 2.0f;
    static constexpr float MeleeHitInterval = 0.8f;

    static int ForwardSpeedParameter();
    static int ShootParameter();
    static int ReloadTimeParameter();
    static int InLobbyParameter();

protected:
    void InitStateDictionary() override;
    // The per-frame state update, then the animation speed is fed.
    void Update() override;
    // The base death, then the unit leaves the squad as killed (the last one loses the battle),
    // waits for good and stops listening.
    void Die() override;
    // The base destruction, then every listener goes and the unit leaves the squad, not killed.
    void OnDestroy() override;

private:
    void Activate();
    void HandleStatsUpgrade();
    void ListenToSettings(game::CharacterSettings* settings);
    void PushWeaponStats();
    void ListenToWeapon(game::Weapon* value);
    void ListenToTarget(IEnemy* target);
    void ListenToCover(game::Cover* value);
    void StopListeningToBattle();
    void StartEnemyWaiting();

    void HandleTargetDied();
    void HandleCoverListChange();
    void HandleMeleeListChange();
    void HandleShootRangeListChange();
    void HandleLevelCleared();
    void HandleFire();
    void HandleReload(float progress);

    engine::Routine WaitForEnemy();
    engine::Routine RunToCoverAfter(float seconds);

    engine::ObjectRef<game::Cover> cover;
    EnemyHandle currentTarget;
    engine::ObjectRef<game::Weapon> weapon;
    engine::RoutineHandle enemyWaiting;
    std::unique_ptr<RunThroughGatesState> gatesState;
    std::unique_ptr<UnitPreviewState> previewState;
    bool stoppedToShoot = false;
    bool changingCover = false;

    // What the unit listens to: its cover's onCoverInvalid, its target's onDie, the weapon's
    // notifications, the stat record's onUpgrade, the battle notifications (both detectors and the
    // cover list) and LevelClearedEvent.
    engine::Subscription coverInvalid;
    engine::Subscription targetDeath;
    engine::Subscription weaponFire;
    engine::Subscription weaponReload;
    engine::Subscription statsUpgrade;
    engine::Subscription meleeListChange;
    engine::Subscription coverListChange;
    engine::Subscription shootRangeListChange;
    engine::Subscription levelCleared;

    game::UnitSettings* unitData = nullptr;
    float posX = 0.0f;
    bool isPreview = false;
    bool inSquad = false;
};

} // namespace game
