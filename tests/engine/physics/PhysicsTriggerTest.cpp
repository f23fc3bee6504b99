// Trigger volumes: enter and exit once each, in pair order, between triggers, and what a collider
// leaving while inside reports.

#include "PhysicsTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "support/CasePrinting.h"
#include "support/WorldFixture.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using engine::GameObject;
using engine::Vector3;
using engine::World;
using physics_testing::AddBox;
using physics_testing::AddCapsule;
using physics_testing::AddSphere;
using physics_testing::Listener;
using physics_testing::Make;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::JournalEntries;
using testing_support::PrintTo;

class PhysicsTriggers : public testing_support::WorldFixture
{
protected:
    // A detector sphere of radius 2 at the origin, as units carry them.
    static GameObject* MakeDetector(const std::string& name = "Detector", Vector3 position = {},
                                    engine::Transform* parent = nullptr)
    {
        GameObject* detector = Make(name, position, parent);
        AddSphere(*detector, 2.0f, true);
        detector->AddComponent<Listener>();
        return detector;
    }
    // A zombie: a capsule collider and no Rigidbody (agents move it by its transform).
    static GameObject* MakeZombie(const std::string& name, Vector3 position)
    {
        GameObject* zombie = Make(name, position);
        AddCapsule(*zombie, 0.4f, 1.8f);
        zombie->AddComponent<Listener>();
        return zombie;
    }
};

TEST_F(PhysicsTriggers, EnterAndExitArriveOnceEachInTheOrderTheCollidersBeganTakingPart)
{
    MakeDetector();
    GameObject* first = MakeZombie("First", {10, 0, 0});
    GameObject* second = MakeZombie("Second", {20, 0, 0});
    GameObject* third = MakeZombie("Third", {30, 0, 0});
    RunFrames(1);
    EXPECT_THAT(JournalEntries(), IsEmpty());

    third->transform.SetPosition({0, 0, 1});
    first->transform.SetPosition({1, 0, 0});
    RunFrames(10);
    EXPECT_THAT(JournalEntries(), ElementsAre("Detector.Enter(First)", "First.Enter(Detector)",
                                              "Detector.Enter(Third)", "Third.Enter(Detector)"));

    // In one step: the pool takes First back, Third walks out, Second walks in. Exits come first,
    // whatever ended them, in pair order.
    JournalEntries().clear();
    first->SetActive(false);
    third->transform.SetPosition({0, 0, 10});
    second->transform.SetPosition({-1, 0, 0});
    RunFrames(10);
    EXPECT_THAT(JournalEntries(),
                ElementsAre("Detector.Exit(First)", "Detector.Exit(Third)", "Third.Exit(Detector)",
                            "Detector.Enter(Second)", "Second.Enter(Detector)"));
}

TEST_F(PhysicsTriggers, AnOverlapNeedsTheShapesToInterpenetrateNotJustToBeNear)
{
    MakeDetector();
    // In a corner of the detector's bounding box, outside its sphere: 2.55 away, reach 2.5.
    GameObject* corner = Make("Corner", {1.8f, 0, 1.8f});
    AddSphere(*corner, 0.5f);
    // A hundredth of a unit from the detector's surface, where Bullet already keeps contact points.
    GameObject* close = Make("Close", {2.41f, 0, 0});
    AddCapsule(*close, 0.4f, 1.8f);
    RunFrames(2);
    EXPECT_THAT(JournalEntries(), IsEmpty());

    corner->transform.SetPosition({1.6f, 0, 1.6f}); // 2.26 away
    close->transform.SetPosition({2.3f, 0, 0});
    RunFrames(1);
    EXPECT_THAT(JournalEntries(), ElementsAre("Detector.Enter(Corner)", "Detector.Enter(Close)"));
}

struct ShapePairCase
{
    const char* name;
    std::function<void(GameObject& trigger)> shapeTrigger;
    std::function<void(GameObject& other)> shapeOther;
    Vector3 apart;       // a little outside reach
    Vector3 overlapping; // a little inside
};

class PhysicsTriggerShapes : public PhysicsTriggers, public testing::WithParamInterface<ShapePairCase>
{
};

TEST_P(PhysicsTriggerShapes, ATriggerSeesAShapeOnlyOnceTheyInterpenetrate)
{
    GameObject* trigger = Make("Trigger", {0, 0, 0});
    GetParam().shapeTrigger(*trigger);
    trigger->GetComponent<engine::Collider>()->isTrigger = true;
    trigger->AddComponent<Listener>();
    GameObject* other = Make("Other", GetParam().apart);
    GetParam().shapeOther(*other);
    RunFrames(1);
    EXPECT_THAT(JournalEntries(), IsEmpty());

    other->transform.SetPosition(GetParam().overlapping);
    RunFrames(1);
    EXPECT_THAT(JournalEntries(), ElementsAre("Trigger.Enter(Other)"));
}

void Sphere(GameObject& object, float radius)
{
    AddSphere(object, radius);
}

void Capsule(GameObject& object, float radius, float height, engine::CapsuleCollider::Axis axis)
{
    AddCapsule(object, radius, height)->direction = axis;
}

void Cube(GameObject& object, Vector3 eulerDegrees)
{
    object.transform.localRotation = engine::Quaternion::Euler(eulerDegrees);
    AddBox(object, {1, 1, 1});
}

using Axis = engine::CapsuleCollider::Axis;

INSTANTIATE_TEST_SUITE_P(
    Pairs, PhysicsTriggerShapes,
    testing::Values(ShapePairCase{"SphereSphere",
                                  [](GameObject& o) { Sphere(o, 1); },
                                  [](GameObject& o) { Sphere(o, 0.5f); },
                                  {1.52f, 0, 0},
                                  {1.48f, 0, 0}},
                    // Against the end cap of an upright capsule (core from y = -0.5 to 0.5 about its centre).
                    ShapePairCase{"SphereCapsuleCap",
                                  [](GameObject& o) { Sphere(o, 1); },
                                  [](GameObject& o) { Capsule(o, 0.5f, 2, Axis::Y); },
                                  {0, 2.02f, 0},
                                  {0, 1.98f, 0}},
                    // A cube's corner reaching into the sphere: at d along each axis the corner is
                    // (d - 0.5) x sqrt(3) away, which is the radius 1 at d = 1.0774.
                    ShapePairCase{"SphereCubeCorner",
                                  [](GameObject& o) { Sphere(o, 1); },
                                  [](GameObject& o) {
                                      Cube(o, {0, 0, 0});
                                  },
                                  {1.09f, 1.09f, 1.09f},
                                  {1.06f, 1.06f, 1.06f}},
                    // A turned cube reaches 0.7071 along x: touching at 1.2071.
                    ShapePairCase{"CubeTurnedCube",
                                  [](GameObject& o) {
                                      Cube(o, {0, 0, 0});
                                  },
                                  [](GameObject& o) {
                                      Cube(o, {0, 45, 0});
                                  },
                                  {1.22f, 0, 0},
                                  {1.19f, 0, 0}},
                    // Two cubes meeting edge to edge (one edge along z, the other along y): no face separates
                    // them until x = 1.914, only the axis across both edges does, from x = 1.4142.
                    ShapePairCase{"CubeEdgeCubeEdge",
                                  [](GameObject& o) {
                                      Cube(o, {0, 0, 45});
                                  },
                                  [](GameObject& o) {
                                      Cube(o, {0, 45, 0});
                                  },
                                  {1.44f, 0, 0},
                                  {1.39f, 0, 0}},
                    // A capsule along z passing a cube's z edge at (0.5, 0.5): a x sqrt(2) from it, its ends
                    // far beyond the cube, so only the edge can be near; radius 0.2 is reached at a = 0.1414.
                    ShapePairCase{"CubeEdgeCapsule",
                                  [](GameObject& o) {
                                      Cube(o, {0, 0, 0});
                                  },
                                  [](GameObject& o) { Capsule(o, 0.2f, 3, Axis::Z); },
                                  {0.65f, 0.65f, 0},
                                  {0.63f, 0.63f, 0}},
                    // Crossing capsules, one upright, one along z: their cores pass at distance x.
                    ShapePairCase{"CapsuleCrossingCapsule",
                                  [](GameObject& o) { Capsule(o, 0.5f, 3, Axis::Y); },
                                  [](GameObject& o) { Capsule(o, 0.5f, 3, Axis::Z); },
                                  {1.02f, 0, 0},
                                  {0.98f, 0, 0}}),
    [](const testing::TestParamInfo<ShapePairCase>& caseInfo) { return caseInfo.param.name; });

struct AreaCase
{
    const char* name;
    bool areaHasKinematicBody;
};

class PhysicsTriggersBetweenVolumes : public PhysicsTriggers, public testing::WithParamInterface<AreaCase>
{
};

TEST_P(PhysicsTriggersBetweenVolumes, ACoverSeesTheMovingPlayableAreaArriveAndLeave)
{
    GameObject* tile = Make("Tile", {0, 0, 30});
    GameObject* cover = Make("Cover", {0, 0.5f, 30});
    cover->transform.SetParent(&tile->transform);
    AddBox(*cover, {1, 1, 1}, true);
    cover->AddComponent<Listener>();
    GameObject* area = Make("Area", {0, 0, 0});
    if (GetParam().areaHasKinematicBody)
    {
        area->AddComponent<engine::Rigidbody>()->isKinematic = true;
    }
    AddBox(*area, {10, 4, 10}, true);

    for (int frame = 0; frame < 120; ++frame) // the rig carries the area along +z to z = 60
    {
        area->transform.Translate({0, 0, 0.5f});
        RunFrames(1);
    }

    EXPECT_THAT(JournalEntries(), ElementsAre("Cover.Enter(Area)", "Cover.Exit(Area)"));
}

INSTANTIATE_TEST_SUITE_P(Areas, PhysicsTriggersBetweenVolumes,
                         testing::Values(AreaCase{"KinematicBody", true}, AreaCase{"NoBody", false}),
                         [](const testing::TestParamInfo<AreaCase>& caseInfo)
                         { return caseInfo.param.name; });

TEST_F(PhysicsTriggers, TheObjectOfTheRigidbodyHearsWhatItsChildTriggersHear)
{
    GameObject* unit = Make("Unit", {0, 0, 0});
    unit->AddComponent<engine::Rigidbody>()->isKinematic = true;
    AddCapsule(*unit, 0.4f, 1.8f);
    unit->AddComponent<Listener>();
    MakeDetector("Detector", {}, &unit->transform);
    MakeZombie("Zombie", {1.5f, 0, 0}); // in the detector, clear of the unit's own capsule
    RunFrames(1);

    EXPECT_THAT(JournalEntries(),
                ElementsAre("Detector.Enter(Zombie)", "Unit.Enter(Zombie)", "Zombie.Enter(Detector)"));
}

TEST_F(PhysicsTriggers, AFieldChangedAfterEnablingTakesEffectAtTheNextStep)
{
    GameObject* detector = MakeDetector();
    MakeZombie("Zombie", {3, 0, 0});
    RunFrames(2);
    EXPECT_THAT(JournalEntries(), IsEmpty());

    // Units size their detectors from their stats after they are built.
    detector->GetComponent<engine::SphereCollider>()->radius = 4.0f;
    RunFrames(1);
    EXPECT_THAT(JournalEntries(), ElementsAre("Detector.Enter(Zombie)", "Zombie.Enter(Detector)"));
}

TEST_F(PhysicsTriggers, LayersThatIgnoreEachOtherEndAnOverlapAndStartNone)
{
    GameObject* detector = MakeDetector();
    detector->layer = 15;
    GameObject* zombie = MakeZombie("Zombie", {1, 0, 0});
    zombie->layer = 12;
    RunFrames(1);
    JournalEntries().clear();

    engine::Physics::IgnoreLayerCollision(12, 15);
    RunFrames(1);
    EXPECT_THAT(JournalEntries(), ElementsAre("Detector.Exit(Zombie)", "Zombie.Exit(Detector)"));
    EXPECT_FALSE(engine::Physics::GetLayerCollision(15, 12));

    JournalEntries().clear();
    MakeZombie("Other", {-1, 0, 0})->layer = 12;
    RunFrames(2);
    EXPECT_THAT(JournalEntries(), IsEmpty());
}

// --- Departures: a collider leaving while inside a volume -------------------------------------

struct DepartureCase
{
    const char* name;
    std::function<void(GameObject& zombie)> act;
    std::vector<std::string> heardAtOnce;
    std::vector<std::string> heardAtNextStep;
};

class PhysicsTriggerDepartures : public PhysicsTriggers, public testing::WithParamInterface<DepartureCase>
{
};

TEST_P(PhysicsTriggerDepartures, EachWayOfLeavingReportsAsTheRuleSays)
{
    MakeDetector();
    GameObject* zombie = MakeZombie("Zombie", {1, 0, 0});
    RunFrames(1);
    ASSERT_THAT(JournalEntries(), ElementsAre("Detector.Enter(Zombie)", "Zombie.Enter(Detector)"));
    JournalEntries().clear();

    GetParam().act(*zombie);
    EXPECT_EQ(JournalEntries(), GetParam().heardAtOnce);

    JournalEntries().clear();
    RunFrames(1);
    EXPECT_EQ(JournalEntries(), GetParam().heardAtNextStep);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsTriggerDepartures,
    testing::Values(
        // The pool takes a zombie back: the detector drops it; the zombie, inactive, hears nothing.
        DepartureCase{"Deactivated",
                      [](GameObject& zombie) { zombie.SetActive(false); },
                      {},
                      {"Detector.Exit(Zombie)"}},
        DepartureCase{"ColliderDisabled",
                      [](GameObject& zombie)
                      { zombie.GetComponent<engine::CapsuleCollider>()->SetEnabled(false); },
                      {},
                      {"Detector.Exit(Zombie)", "Zombie.Exit(Detector)"}},
        // Reused before the step: the old stay ends and a new one begins; the zombie never hears
        // about its last life.
        DepartureCase{"DeactivatedAndReusedInPlace",
                      [](GameObject& zombie)
                      {
                          zombie.SetActive(false);
                          zombie.SetActive(true);
                      },
                      {},
                      {"Detector.Exit(Zombie)", "Detector.Enter(Zombie)", "Zombie.Enter(Detector)"}},
        // Destroyed: told at once, both sides, while the collider can still be named.
        DepartureCase{"DestroyedImmediately",
                      [](GameObject& zombie) { World::DestroyImmediate(&zombie); },
                      {"Detector.Exit(Zombie)", "Zombie.Exit(Detector)"},
                      {}},
        DepartureCase{"DeactivatedThenDestroyedBeforeTheStep",
                      [](GameObject& zombie)
                      {
                          zombie.SetActive(false);
                          World::DestroyImmediate(&zombie);
                      },
                      {"Detector.Exit(Zombie)", "Zombie.Exit(Detector)"},
                      {}},
        DepartureCase{"ColliderDestroyed",
                      [](GameObject& zombie)
                      { World::DestroyImmediate(zombie.GetComponent<engine::CapsuleCollider>()); },
                      {"Detector.Exit(Zombie)", "Zombie.Exit(Detector)"},
                      {}}),
    [](const testing::TestParamInfo<DepartureCase>& caseInfo) { return caseInfo.param.name; });

TEST_F(PhysicsTriggers, ADestroyAtTheEndOfTheFrameReportsDuringThatFrame)
{
    MakeDetector();
    GameObject* zombie = MakeZombie("Zombie", {1, 0, 0});
    RunFrames(1);
    JournalEntries().clear();

    World::Destroy(zombie);
    EXPECT_THAT(JournalEntries(), IsEmpty());
    RunFrames(1);
    EXPECT_THAT(JournalEntries(), ElementsAre("Detector.Exit(Zombie)", "Zombie.Exit(Detector)"));
}

class PhysicsTriggerTileRemoval : public PhysicsTriggers, public testing::WithParamInterface<bool>
{
};

TEST_P(PhysicsTriggerTileRemoval, ACoverOnARemovedTileStillHearsThatItLeftTheArea)
{
    GameObject* tile = Make("Tile", {0, 0, 0});
    AddBox(*tile, {10, 0.2f, 30});
    GameObject* cover = Make("Cover", {0, 1, 0}, &tile->transform);
    // Either way round: the destruction switches behaviours off in component order.
    bool listenerFirst = GetParam();
    if (listenerFirst)
    {
        cover->AddComponent<Listener>();
    }
    AddBox(*cover, {1, 1, 1}, true);
    if (!listenerFirst)
    {
        cover->AddComponent<Listener>();
    }
    GameObject* area = Make("Area", {0, 1, 0});
    area->AddComponent<engine::Rigidbody>()->isKinematic = true;
    AddBox(*area, {10, 1, 10}, true);
    area->AddComponent<Listener>();
    RunFrames(1);
    ASSERT_THAT(JournalEntries(), ElementsAre("Cover.Enter(Area)", "Area.Enter(Cover)"));
    JournalEntries().clear();

    World::Destroy(tile);
    RunFrames(1);

    EXPECT_THAT(JournalEntries(), ElementsAre("Cover.Exit(Area)", "Area.Exit(Cover)"));
}

INSTANTIATE_TEST_SUITE_P(ComponentOrders, PhysicsTriggerTileRemoval, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& caseInfo)
                         { return caseInfo.param ? "ListenerBeforeCollider" : "ColliderBeforeListener"; });

TEST_F(PhysicsTriggers, ASceneUnloadTellsOnlyTheObjectsThatSurviveIt)
{
    engine::SceneManager::Register("Battle", 2,
                                   []
                                   {
                                       MakeDetector("Detector");
                                       MakeZombie("Zombie", {1, 0, 0});
                                   });
    engine::SceneManager::Register("Menu", 1, [] {});
    engine::SceneManager::LoadSceneNow("Battle");
    GameObject* rocket = Make("Rocket", {0, 1, 0});
    AddSphere(*rocket, 0.2f, true);
    rocket->AddComponent<Listener>();
    rocket->DontDestroyOnLoad();
    RunFrames(1);
    JournalEntries().clear();

    engine::SceneManager::LoadSceneNow("Menu");

    EXPECT_THAT(JournalEntries(), ElementsAre("Rocket.Exit(Detector)"));
    JournalEntries().clear();
    RunFrames(1);
    EXPECT_THAT(JournalEntries(), IsEmpty());
}

TEST_F(PhysicsTriggers, AListenerThatRemovesTheOtherSideStopsThePairAtOnce)
{
    GameObject* detector = MakeDetector();
    // A bullet-like reaction: the first thing the detector hears, it takes out of play.
    struct Remover : engine::Behaviour
    {
        void OnTriggerEnter(engine::Collider& other) override { other.GetGameObject().SetActive(false); }
    };
    detector->AddComponent<Remover>();
    MakeZombie("Zombie", {1, 0, 0});
    RunFrames(1);
    // The zombie went inactive before its turn: it is not told of the enter, nor later of the exit.
    EXPECT_THAT(JournalEntries(), ElementsAre("Detector.Enter(Zombie)"));

    JournalEntries().clear();
    RunFrames(1);
    EXPECT_THAT(JournalEntries(), ElementsAre("Detector.Exit(Zombie)"));
}

} // namespace
