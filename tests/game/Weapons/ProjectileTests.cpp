// Projectiles: hits, cleave counts, the enemy area, pooling, splash through the shared buffer, homing.
#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Generated/LayerIds.h"
#include "Generated/TagIds.h"
#include "Scripts/Game/Abilities/AbilitySolver.h"
#include "Scripts/Game/Weapons/Projectiles/Bullet.h"
#include "Scripts/Game/Weapons/Projectiles/Rocket.h"
#include "Scripts/Game/Weapons/Projectiles/SelfAimingBullet.h"
#include "Scripts/Game/Weapons/Weapon.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "support/GameFixture.h"
#include "support/TestZombie.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using testing_support::GameFixture;

// Adds nothing to GameFixture; it gives the plain cases below a suite name of their own, apart
// from the parameterised BulletCleave.
class Projectiles : public GameFixture
{
};
using testing_support::MakeTestZombie;
using testing_support::TestZombie;

constexpr const char* ImpactPath = "Effects/Bullet Impact";

// A bullet whose hit handlers the test calls as the physics would.
class ProbeBullet : public game::Bullet
{
public:
    using game::Bullet::OnTriggerExit;
    using game::Bullet::SpawnImpact;
};

// Creates the object inactive, fills in the fields and switches it on last, so the bullet becomes
// active with its cleave count, impact effect and damage already set. The 2.0f given to
// InitProjectile is what each damaging impact takes: a zombie at 10 health drops to 8.
ProbeBullet* MakeProbeBullet(int cleaveCount)
{
    engine::ConstructionScope scope;
    engine::GameObject* object = engine::GameObject::Create("Probe Bullet", nullptr, false);
    auto* bullet = object->AddComponent<ProbeBullet>();
    bullet->cleaveCount = cleaveCount;
    bullet->impactPrefab = ImpactPath;
    // With no speed the bullet stays where it is, and the impacts come from the tests' own
    // SpawnImpact calls.
    bullet->speed = 0.0f;
    bullet->InitProjectile(2.0f);
    object->SetActive(true);
    return bullet;
}

// One run: the limit given to the bullet, the number of impacts fed to it, and whether its object
// should still be active afterwards.
struct CleaveCase
{
    int cleaveCount;
    int impacts;
    bool stillFlying;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CleaveCase; without it a failing case is printed as raw bytes.
void PrintTo(const CleaveCase& c, std::ostream* out)
{
    *out << "cleave count " << c.cleaveCount << ", " << c.impacts << " impacts";
}

class BulletCleave : public GameFixture, public ::testing::WithParamInterface<CleaveCase>
{
};

// For {3, 2, true} the zombie ends at 100 - 2 * 2 = 96 and the bullet is still active; the third
// impact of {3, 3, false} brings it to 94 and switches the bullet off. The impact that retires the
// bullet still deals its damage.
TEST_P(BulletCleave, TheBulletRetiresAtItsCleaveCountAndDamagesOnEveryImpact)
{
    const CleaveCase& c = GetParam();
    ProbeBullet* bullet = MakeProbeBullet(c.cleaveCount);
    TestZombie* zombie = MakeTestZombie("Zombie", {0, 0, 5}, 100.0f);
    for (int i = 0; i < c.impacts; ++i)
    {
        bullet->SpawnImpact(zombie->GetGameObject(), {0, 0, 4.5f}, {0, 0, -1});
    }
    EXPECT_EQ(bullet->GetGameObject().ActiveSelf(), c.stillFlying);
    EXPECT_FLOAT_EQ(zombie->Health(), 100.0f - 2.0f * static_cast<float>(c.impacts));
    // No frame runs between the impacts, so no earlier effect has been freed for reuse and each
    // impact adds one object to the pool.
    EXPECT_EQ(game::PoolingManager::PooledCount(ImpactPath), c.impacts);
}

// A count of -1 survives all five impacts, 0 and 1 both retire at the first, and the two cases
// with 3 sit on either side of the limit.
INSTANTIATE_TEST_SUITE_P(Counts, BulletCleave,
                         ::testing::Values(CleaveCase{-1, 5, true}, CleaveCase{0, 1, false},
                                           CleaveCase{1, 1, false}, CleaveCase{3, 2, true},
                                           CleaveCase{3, 3, false}));

// Two impacts before the reuse and two after make four, past the limit of 3. The bullet can stay
// active only if the count restarts when the object is switched on again.
TEST_F(Projectiles, AReusedBulletCountsItsImpactsFromZeroAgain)
{
    ProbeBullet* bullet = MakeProbeBullet(3);
    TestZombie* zombie = MakeTestZombie("Zombie", {0, 0, 5}, 100.0f);
    bullet->SpawnImpact(zombie->GetGameObject(), {}, {0, 0, -1});
    bullet->SpawnImpact(zombie->GetGameObject(), {}, {0, 0, -1});
    // Switching the object off and on is what a trip through the pool looks like to the bullet.
    bullet->GetGameObject().SetActive(false);
    bullet->GetGameObject().SetActive(true);
    bullet->SpawnImpact(zombie->GetGameObject(), {}, {0, 0, -1});
    bullet->SpawnImpact(zombie->GetGameObject(), {}, {0, 0, -1});
    EXPECT_TRUE(bullet->GetGameObject().ActiveSelf());
}

TEST_F(Projectiles, ABulletThatLeftTheEnemyAreaStillShowsItsImpactButDealsNoDamage)
{
    // Unlimited cleaving keeps the bullet active through both impacts, so a missing second hit
    // cannot come from the bullet having retired.
    ProbeBullet* bullet = MakeProbeBullet(-1);
    TestZombie* zombie = MakeTestZombie("Zombie", {0, 0, 5}, 10.0f);
    engine::GameObject* area = engine::GameObject::Create("Area");
    area->tag = std::string(game::TagIds::Enemy_Area);
    auto* volume = area->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    // The control: also a box trigger, but without the enemy area's tag, so the tag is what tells
    // the two volumes apart.
    engine::GameObject* other = engine::GameObject::Create("Other Volume");
    auto* otherVolume = other->AddComponent<engine::BoxCollider>();
    otherVolume->isTrigger = true;

    // Leaving the untagged volume must come first and change nothing: the next impact still takes
    // 10 to 8. Leaving the tagged area then holds health at 8, while the second impact still adds
    // its effect to the pool.
    bullet->OnTriggerExit(*otherVolume);
    bullet->SpawnImpact(zombie->GetGameObject(), {}, {0, 0, -1});
    EXPECT_FLOAT_EQ(zombie->Health(), 8.0f);
    bullet->OnTriggerExit(*volume);
    bullet->SpawnImpact(zombie->GetGameObject(), {}, {0, 0, -1});
    EXPECT_FLOAT_EQ(zombie->Health(), 8.0f);
    EXPECT_EQ(game::PoolingManager::PooledCount(ImpactPath), 2);
}

// The whole path: a weapon's pooled bullets fly, hit a zombie, and go back to the pool.
TEST_F(Projectiles, RifleBulletsHitTheZombieAndReturnToThePoolSoThePoolStaysSmall)
{
    engine::GameObject* object = engine::Templates::Instantiate("Weapons/Rifle");
    ASSERT_NE(object, nullptr);
    auto* rifle = object->GetComponent<game::Weapon>();
    // Far more rounds than four seconds can use, so no reload interrupts the firing.
    rifle->shotCount = 1000;
    rifle->UpdateWeaponCharacteristics(1.0f, 0.2f, 1.0f, 0.0f);
    const engine::Vector3 muzzle = rifle->ProjectileSpawnPoint().Position();
    TestZombie* zombie = MakeTestZombie("Zombie", muzzle + engine::Vector3{0, 0, 6}, 1000.0f);
    rifle->SetTarget(zombie);
    RunFrames(1);
    rifle->FireTrigger(true);
    RunFrames(60 * 4); // 4 seconds, a shot every 0.2 s
    rifle->FireTrigger(false);
    // Half a second without firing lets the last bullets land and go back, which the check for
    // inactive bullets below depends on.
    RunFrames(30);

    const float damageDealt = 1000.0f - zombie->Health();
    // Four seconds at 0.2 s a shot allow about 20 shots of 1 damage each; 18 leaves room for shots
    // that slip by a frame.
    EXPECT_GE(damageDealt, 18.0f);
    const int pooled = game::PoolingManager::PooledCount(rifle->ProjectilePrefab());
    // A bullet flies 0.1 s, so only a few are out at once; the rest are reused.
    EXPECT_LE(pooled, 5);
    int bullets = 0;
    for (engine::GameObject* candidate : engine::World::AllGameObjects())
    {
        if (candidate->GetComponent<game::Bullet>())
        {
            ++bullets;
            EXPECT_FALSE(candidate->ActiveSelf());
        }
    }
    // The world holds exactly as many bullets as the pool counts, so none was made outside it.
    EXPECT_EQ(bullets, pooled);
}

// Splash through the shared 30-slot buffer.
TEST_F(Projectiles, ARocketSplashHurtsAtMostThirtyCollidersOnEveryLayerInTheSphere)
{
    std::vector<TestZombie*> zombies;
    for (int i = 0; i < 35; ++i)
    {
        // The spacing of 0.05 puts the last of the 35 zombies at x = 1.7, well inside the radius
        // of 3, so only the buffer's capacity can spare any.
        zombies.push_back(MakeTestZombie("Zombie", {0.05f * static_cast<float>(i), 0, 0}, 10.0f));
    }
    // A squad-side body inside the sphere is hurt as well: the splash knows no sides.
    zombies.front()->GetGameObject().layer = game::LayerIds::UnitIndex;
    engine::GameObject* object = engine::Templates::Instantiate("Projectiles/Rocket", {0, 20, 0}, {});
    ASSERT_NE(object, nullptr);
    auto* rocket = object->GetComponent<game::Rocket>();
    rocket->InitProjectile(4.0f);
    rocket->DamageInRadius({0, 0, 0}, 3.0f);

    int hurt = 0;
    for (TestZombie* zombie : zombies)
    {
        hurt += zombie->Health() < 10.0f ? 1 : 0;
    }
    EXPECT_EQ(hurt, game::AbilitySolver::AbilityCheckCapacity);
    // The relayered zombie has to be among the thirty in the buffer; one splash of 4 takes it from
    // 10 to 6.
    EXPECT_FLOAT_EQ(zombies.front()->Health(), 6.0f);
}

TEST_F(Projectiles, ARocketExplodesOnceAndLeavesItsTrailBehind)
{
    TestZombie* zombie = MakeTestZombie("Zombie", {0, 0, 0}, 10.0f);
    engine::GameObject* object = engine::Templates::Instantiate("Projectiles/Rocket", {0, 5, 0}, {});
    ASSERT_NE(object, nullptr);
    auto* rocket = object->GetComponent<game::Rocket>();
    rocket->InitProjectile(3.0f);
    ASSERT_NE(rocket->trailEffect, nullptr);
    // These references read as empty once their object is destroyed. They are taken before the
    // flight because the rocket pointer must not be used after the explosion.
    engine::ObjectRef<engine::GameObject> trail = rocket->trailEffect;
    engine::ObjectRef<engine::GameObject> rocketObject = object;
    // Five units at 20 units a second take about a quarter of a second, so the explosion falls
    // well within the 60 frames.
    rocket->SetVelocity({0, -20, 0});
    RunFrames(60);
    // One explosion leaves 10 - 3 = 7; a second would leave 4.
    EXPECT_FLOAT_EQ(zombie->Health(), 7.0f);
    EXPECT_FALSE(rocketObject.Get());
    ASSERT_TRUE(trail.Get());
    RunFrames(60 * 6);
    EXPECT_FALSE(trail.Get());
}

TEST_F(Projectiles, ASniperBulletLaunchedStraightAheadTurnsOntoATargetOffToTheSide)
{
    engine::GameObject* object = engine::Templates::Instantiate("Weapons/Sniper Riffle");
    ASSERT_NE(object, nullptr);
    auto* rifle = object->GetComponent<game::Weapon>();
    rifle->UpdateWeaponCharacteristics(5.0f, 0.0f, 1.0f, 0.0f);
    TestZombie* zombie = MakeTestZombie("Zombie", {4, 0, 14}, 100.0f);
    rifle->SetTarget(zombie);
    RunFrames(1);
    // With a shot interval of zero the press itself fires, so releasing straight away gives a
    // single shot.
    rifle->FireTrigger(true);
    rifle->FireTrigger(false);
    RunFrames(30);
    // Flown straight, the bullet would pass 4 units wide of it.
    EXPECT_LT(zombie->Health(), 100.0f);
}

TEST_F(Projectiles, AHomingBulletWithoutALiveTargetRetiresAtItsFirstPhysicsStep)
{
    TestZombie* zombie = MakeTestZombie("Zombie", {0, 0, 30}, 10.0f);
    engine::GameObject* object = game::PoolingManager::GetPooledObject("Projectiles/Sniper Bullet");
    ASSERT_NE(object, nullptr);
    auto* bullet = object->GetComponent<game::SelfAimingBullet>();
    object->SetActive(true);
    bullet->SetTarget(zombie);
    // The control flight: with a live target the bullet must still be active, so the later
    // retirement can be put down to the target's death.
    RunFrames(2);
    EXPECT_TRUE(object->ActiveSelf());

    object->SetActive(false);
    zombie->Damage(100.0f); // the target of the last flight is dead now
    object->transform.SetPosition({0, 0, 0});
    // SetTarget is deliberately not called again, so the bullet starts this flight with the dead
    // zombie as its last known target.
    object->SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(object->ActiveSelf());
}

} // namespace
