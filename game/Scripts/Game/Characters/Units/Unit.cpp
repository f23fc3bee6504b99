/*
 * Makes a unit's decisions: Init builds model, weapon and stats, and for battle Activate
 * subscribes to the detectors and the cover list. The handlers of those notifications switch the
 * states, and the states call back into SwitchTarget, HandleCoverChange and LookAtTarget. Each
 * ListenTo method drops its old subscription before adding one, so the unit follows a single
 * source of each kind. Delayed routines and notifications can arrive after death, so the battle
 * handlers check isDead first. Death, a cleared level and destruction share StopListeningToBattle.
 */
#include "Scripts/Game/Characters/Units/Unit.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/LevelClearedEvent.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Units/UnitInfo.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "Scripts/Game/Cover/Cover.h"
#include "Scripts/Game/Cover/CoverManager.h"
#include "Scripts/Game/Weapons/Weapon.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <cmath>

namespace game
{

namespace
{
// Signed angle in degrees about world up from `from` to `to`, both read in the ground plane.
float SignedAngleAboutUp(engine::Vector3 from, engine::Vector3 to)
{
    // Taking x before z makes 0 degrees point along +z and 90 along +x.
    const float fromAngle = std::atan2(from.x, from.z);
    const float toAngle = std::atan2(to.x, to.z);
    float degrees = (toAngle - fromAngle) * engine::Mathf::Rad2Deg;
    // The difference of two such angles can reach 360 either way. From 170 to -170 gives -340,
    // which becomes 20, the short way round.
    while (degrees > 180.0f)
    {
        degrees -= 360.0f;
    }
    while (degrees < -180.0f)
    {
        degrees += 360.0f;
    }
    return degrees;
}
} // namespace

// The name is hashed on the first call only, so Update can ask for the id every frame.
int Unit::ForwardSpeedParameter()
{
    static const int id = engine::Animator::StringToHash("Forward Speed");
    return id;
}

int Unit::ShootParameter()
{
    static const int id = engine::Animator::StringToHash("Shoot");
    return id;
}

int Unit::ReloadTimeParameter()
{
    static const int id = engine::Animator::StringToHash("Reload Time");
    return id;
}

int Unit::InLobbyParameter()
{
    static const int id = engine::Animator::StringToHash("In Lobby");
    return id;
}

// These states are reused for the unit's whole life, which is how the melee timer survives between
// fights. The gates run and the preview state are made on demand instead.
void Unit::InitStateDictionary()
{
    AddState<ShootState>(*this);
    AddState<RunToCoverState>(*this);
    AddState<MeleeFightState>(*this, MeleeHitInterval);
    AddState<WaitingForReviveState>(*this);
    AddState<ShootNoCoverState>(*this);
}

game::UnitUpgradeSettings* Unit::UnitSettings() const
{
    return unitData ? unitData->Stats() : nullptr;
}

void Unit::Init(game::UnitSettings* unitSettings, bool preview)
{
    if (!unitSettings)
    {
        engine::Log::Error("units", "\"{}\" was set up without a roster entry", GetGameObject().name);
        return;
    }
    // A second battle set-up would add the unit to the squad and subscribe it again. A preview is
    // never in the squad, so it may be set up repeatedly.
    if (inSquad)
    {
        engine::Log::Error("units", "\"{}\" is already in the squad; it is set up once",
                           GetGameObject().name);
        return;
    }
    unitData = unitSettings;
    isPreview = preview;

    // The model first: the weapon hangs from its slot and brings the animations it is held with.
    game::UnitInfo* skin = nullptr;
    // A missing model does not stop the set-up: skin stays null, the weapon hangs from the unit
    // itself and no model animator is set.
    if (!unitSettings->Skin().empty())
    {
        if (!engine::Templates::IsRegistered(unitSettings->Skin()))
        {
            engine::Log::Warning("units", "\"{}\" has no model: no template \"{}\"", GetGameObject().name,
                                 unitSettings->Skin());
        }
        else if (engine::GameObject* made =
                     engine::Templates::Instantiate(unitSettings->Skin(), &GetTransform()))
        {
            skin = made->GetComponent<game::UnitInfo>();
        }
    }

    // A weapon given beforehand (tests) is kept.
    if (!weapon && !unitSettings->Weapon().empty())
    {
        engine::Transform& weaponSlot = skin ? skin->SlotWeapon() : GetTransform();
        if (!engine::Templates::IsRegistered(unitSettings->Weapon()))
        {
            engine::Log::Warning("units", "\"{}\" has no weapon: no template \"{}\"", GetGameObject().name,
                                 unitSettings->Weapon());
        }
        else if (engine::GameObject* made =
                     engine::Templates::Instantiate(unitSettings->Weapon(), &weaponSlot))
        {
            weapon = made->GetComponent<game::Weapon>();
        }
    }
    ListenToWeapon(weapon.Get());

    if (engine::Animator* modelAnimator =
            skin ? skin->GetGameObject().GetComponent<engine::Animator>() : nullptr)
    {
        if (game::Weapon* carried = weapon.Get(); carried && !carried->Animator().empty())
        {
            // The weapon's controller goes in before Rebind, so the animator is bound with the
            // animations for that weapon.
            modelAnimator->SetController(carried->Animator());
        }
        SetAnimator(modelAnimator);
        modelAnimator->Rebind();
    }

    characterSettings = unitSettings->Stats();
    ListenToSettings(characterSettings);
    health = 0.0f; // a unit set up afresh starts at full health
    UpdateStats();

    // The lane is read once here, so the unit must be placed before Init or be given its lane
    // through SetPosX.
    posX = GetTransform().Position().x;

    if (engine::NavMeshAgent* navigation = Agent())
    {
        // Done before Activate, which can already enter a state that steers the agent.
        navigation->SetEnabled(!isPreview);
    }
    if (!isPreview)
    {
        Activate();
        levelCleared =
            PubSubManager::RegisterListener<LevelClearedEvent>(Action::Bind<&Unit::HandleLevelCleared>(this));
    }
    else
    {
        // A second set-up must not free the preview state that is still current.
        std::unique_ptr<UnitPreviewState> left = std::move(previewState);
        previewState = std::make_unique<UnitPreviewState>(*this);
        SetState(previewState.get());
        PushWeaponStats();
        if (engine::Animator* model = Animator())
        {
            model->SetBool(InLobbyParameter(), true);
        }
    }
}

// The listeners are added before the first cover is taken, so the hand-out already notifies this
// unit; changingCover makes it ignore that.
void Unit::Activate()
{
    inSquad = true;
    UnitManager::AddUnit(this);
    PushWeaponStats();
    if (game::ZombieDetector* melee = zombieDetector.Get())
    {
        meleeListChange = melee->onEnemyListChanged.Add<&Unit::HandleMeleeListChange>(this);
    }
    coverListChange = CoverManager::onCoverListChange().Add<&Unit::HandleCoverListChange>(this);
    if (game::ZombieDetector* shootRange = shootRangeDetector.Get())
    {
        shootRangeListChange = shootRange->onEnemyListChanged.Add<&Unit::HandleShootRangeListChange>(this);
    }
    HandleCoverChange();
    // Entering ShootNoCoverState above may already have started the wait; StartEnemyWaiting then
    // does nothing.
    StartEnemyWaiting();
}

void Unit::SetState(State* state)
{
    // A run to cover still pending from before the level was cleared ends here without effect.
    if (currentState && gatesState && currentState == gatesState.get())
    {
        return;
    }
    StateMachineController::SetState(state);
}

void Unit::Update()
{
    Character::Update();
    if (engine::Animator* model = Animator())
    {
        engine::NavMeshAgent* navigation = Agent();
        // A missing or disabled agent counts as speed 0, so a preview model gets no running
        // animation.
        model->SetFloat(ForwardSpeedParameter(), navigation && navigation->IsActiveAndEnabled()
                                                     ? navigation->Velocity().Magnitude()
                                                     : 0.0f);
    }
}

void Unit::SwitchTarget()
{
    if (isDead)
    {
        return;
    }
    if (EnemyManager::EnemyAvailable())
    {
        IEnemy* target = EnemyManager::GetEnemy(GetTransform().Position());
        // The handle, the death subscription and the weapon's target change together, so all three
        // mean the same enemy.
        currentTarget = EnemyHandle(target);
        ListenToTarget(target);
        if (game::Weapon* gun = weapon.Get())
        {
            gun->SetTarget(target);
        }
        return;
    }
    StartEnemyWaiting();
    if (game::Weapon* gun = weapon.Get())
    {
        gun->SetTarget(nullptr);
    }
}

void Unit::HandleTargetDied()
{
    // Cleared before SwitchTarget, which returns at once for a dead unit and leaves currentTarget
    // alone when no enemy is available; the unit would otherwise keep the dead one.
    ListenToTarget(nullptr);
    currentTarget = EnemyHandle();
    if (game::Weapon* gun = weapon.Get())
    {
        gun->SetTarget(nullptr);
    }
    SwitchTarget();
}

void Unit::StartEnemyWaiting()
{
    if (!enemyWaiting.IsRunning())
    {
        enemyWaiting = StartRoutine(WaitForEnemy());
    }
}

engine::Routine Unit::WaitForEnemy()
{
    co_await engine::WaitUntil{[] { return EnemyManager::EnemyAvailable(); }};
    // This routine is still running here. Clearing its handle first lets SwitchTarget start a new
    // wait if the enemy is already gone again.
    enemyWaiting = engine::RoutineHandle();
    SwitchTarget();
}

void Unit::HandleCoverChange()
{
    if (isDead)
    {
        return;
    }
    // The old cover must not call back while a new one is being chosen.
    ListenToCover(nullptr);
    // GetCover tells every unit about the hand-out before it returns; this unit must not answer
    // that notification with a second cover of its own.
    changingCover = true;
    game::Cover* taken = CoverManager::GetCover();
    changingCover = false;
    cover = taken;
    // No cover is free: the unit fights in the open at once, without the delay.
    if (!taken)
    {
        SetState<ShootNoCoverState>();
        return;
    }
    ListenToCover(taken);
    // Each unit draws its own delay of 0.5 to 2 seconds and carries on with its current state
    // until it ends.
    const float delay = engine::Random::Shared().Range(MinCoverChangeTime, MaxCoverChangeTime);
    StartRoutine(RunToCoverAfter(delay));
}

engine::Routine Unit::RunToCoverAfter(float seconds)
{
    // Measured in real time, so a changed game speed does not stretch it. A later cover change
    // does not cancel this wait, but RunToCoverState reads the cover when it runs and so heads for
    // the current one. Death is checked afterwards because it may come during the wait.
    co_await engine::WaitForSecondsRealtime{seconds};
    if (!isDead)
    {
        SetState<RunToCoverState>();
    }
}

void Unit::HandleCoverListChange()
{
    // A unit that has a cover stays with it; the list matters only to one without.
    if (isDead || cover.Get() || changingCover)
    {
        return;
    }
    if (!CoverManager::CoverList().empty())
    {
        HandleCoverChange();
    }
    else
    {
        SetState<ShootNoCoverState>();
    }
}

void Unit::HandleMeleeListChange()
{
    if (isDead)
    {
        return;
    }
    const game::ZombieDetector* melee = zombieDetector.Get();
    if (melee && !melee->Enemies().empty())
    {
        // The detector reports every change of its list. Entering again for each zombie that joins
        // or leaves would repeat the enter steps in the middle of a fight.
        if (currentState != GetState<MeleeFightState>())
        {
            SetState<MeleeFightState>();
        }
        return;
    }
    // With the last zombie out of reach the unit heads back to its cover; the state asks for one
    // if there is none.
    SetState<RunToCoverState>();
}

void Unit::HandleShootRangeListChange()
{
    if (isDead)
    {
        return;
    }
    const game::ZombieDetector* shootRange = shootRangeDetector.Get();
    const bool anyInRange = shootRange && !shootRange->Enemies().empty();
    // Only a running unit is halted, so a melee fight goes on undisturbed.
    if (anyInRange && currentState == GetState<RunToCoverState>())
    {
        SetState<ShootState>();
        stoppedToShoot = true;
        if (engine::NavMeshAgent* navigation = Agent(); navigation && navigation->IsActiveAndEnabled())
        {
            // ShootState gives the agent no destination, so without this the unit would keep
            // moving to its cover while shooting.
            navigation->SetDestination(GetTransform().Position());
        }
    }
    else if (stoppedToShoot && !anyInRange && currentState == GetState<ShootState>())
    {
        // The flag marks a halt on the way. Without it, a range falling empty would also send a
        // unit that shoots from its cover back into the run state.
        stoppedToShoot = false;
        SetState<RunToCoverState>();
    }
}

void Unit::HandleLevelCleared()
{
    if (isDead)
    {
        return;
    }
    // Heard again while running through the gates (gates reached again with nothing left to wait
    // for), the unit switches to a fresh run; the one it leaves is current until the switch is done.
    std::unique_ptr<RunThroughGatesState> left = std::move(gatesState);
    // A new run starts with no stop line and not cheering.
    gatesState = std::make_unique<RunThroughGatesState>(*this);
    StateMachineController::SetState(gatesState.get());
    // Detectors and the cover list no longer reach the unit. The subscription to its target's
    // death stays.
    StopListeningToBattle();
    ListenToCover(nullptr);
}

void Unit::LookAtTarget()
{
    engine::Transform& body = GetTransform();
    const engine::Vector3 position = body.Position();
    engine::Vector3 look;
    if (IEnemy* target = currentTarget.Get())
    {
        look = target->Position() - position;
    }
    else
    {
        // Without a target the unit faces straight ahead along the track.
        look = engine::Vector3::Forward();
    }
    // Height is dropped so that the body turns only about the vertical. A target straight above or
    // below leaves no direction, and the unit then faces forward.
    look.y = 0.0f;
    if (look.SqrMagnitude() < 1e-12f)
    {
        look = engine::Vector3::Forward();
    }
    look = look.Normalized();
    const engine::Vector3 muzzleForward =
        weapon.Get() ? weapon->ProjectileSpawnPoint().Forward() : body.Forward();
    // a is the turn the muzzle still needs and b is the body's heading, so their sum is the
    // heading that puts the muzzle, not the body, on target. With the body at 30, the muzzle at 35
    // and the target at 50, a is 15 and the body goes to 45, which brings the muzzle to 50.
    const float a = SignedAngleAboutUp(muzzleForward, look);
    const float b = SignedAngleAboutUp(engine::Vector3::Forward(), body.Forward());
    const engine::Quaternion wanted = engine::Quaternion::AngleAxis(a + b, engine::Vector3::Up());
    // Closes part of the remaining angle per call: a 0.02 s frame gives a fifth of it. From 0.1 s
    // upward the clamp makes it the whole turn.
    body.SetRotation(engine::Quaternion::Slerp(body.Rotation(), wanted,
                                               engine::Mathf::Clamp01(10.0f * engine::Time::DeltaTime())));
}

void Unit::Die()
{
    Character::Die();
    if (inSquad)
    {
        UnitManager::RemoveUnit(this, true);
    }
    SetState<WaitingForReviveState>();
    // The stat record is still listened to, so a dead unit's stats keep following upgrades.
    StopListeningToBattle();
}

// Covers only the enemy wait, both detectors and the cover list. Callers end the cover, target,
// weapon and stat subscriptions themselves where they need to.
void Unit::StopListeningToBattle()
{
    if (enemyWaiting.IsRunning())
    {
        StopRoutine(enemyWaiting);
    }
    enemyWaiting = engine::RoutineHandle();
    meleeListChange.Reset();
    coverListChange.Reset();
    shootRangeListChange.Reset();
}

void Unit::OnDestroy()
{
    Character::OnDestroy();
    // The handlers are bound to this object, while the cover list, the stat record and the level
    // event can outlive it, so the subscriptions end here.
    ListenToSettings(nullptr);
    StopListeningToBattle();
    ListenToCover(nullptr);
    ListenToTarget(nullptr);
    ListenToWeapon(nullptr);
    levelCleared.Reset();
    if (inSquad)
    {
        inSquad = false;
        UnitManager::RemoveUnit(this, false);
    }
}

void Unit::HandleStatsUpgrade()
{
    if (engine::ParticleSystem* effect = upgradeEffect.Get())
    {
        effect->Play();
    }
    UpdateStats();
    // A dead unit's weapon is left as it was.
    if (!isDead || isPreview)
    {
        PushWeaponStats();
    }
}

// Does nothing unless there is both a weapon and a stat record. It has to be called again after an
// upgrade for the weapon to get the new values.
void Unit::PushWeaponStats()
{
    game::Weapon* gun = weapon.Get();
    const game::UnitUpgradeSettings* record = UnitSettings();
    if (gun && record)
    {
        gun->UpdateWeaponCharacteristics(record->WeaponDamage(), record->FireRate(), record->ReloadTime(),
                                         record->Accuracy());
    }
}

void Unit::HandleFire()
{
    if (engine::Animator* model = Animator())
    {
        model->SetTrigger(ShootParameter());
    }
}

void Unit::HandleReload(float progress)
{
    if (engine::Animator* model = Animator())
    {
        model->SetFloat(ReloadTimeParameter(), progress);
    }
}

void Unit::ListenToSettings(game::CharacterSettings* settings)
{
    statsUpgrade.Reset();
    if (settings)
    {
        statsUpgrade = settings->onUpgrade.Add<&Unit::HandleStatsUpgrade>(this);
    }
}

void Unit::ListenToWeapon(game::Weapon* value)
{
    weaponFire.Reset();
    weaponReload.Reset();
    if (value)
    {
        weaponFire = value->onFire.Add<&Unit::HandleFire>(this);
        weaponReload = value->onReload.Add<&Unit::HandleReload>(this);
    }
}

void Unit::ListenToTarget(IEnemy* target)
{
    // HandleTargetDied comes here first, so the subscription is dropped while the event it belongs
    // to is still being raised.
    targetDeath.Reset();
    if (target)
    {
        targetDeath = target->onDie().Add<&Unit::HandleTargetDied>(this);
    }
}

void Unit::ListenToCover(game::Cover* value)
{
    coverInvalid.Reset();
    if (value)
    {
        // The handler is HandleCoverChange itself, so a cover that becomes invalid is replaced by
        // the same path as the first one was taken.
        coverInvalid = value->onCoverInvalid.Add<&Unit::HandleCoverChange>(this);
    }
}

} // namespace game
