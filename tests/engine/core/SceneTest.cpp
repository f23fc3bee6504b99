// Scene loads: what is replaced, what survives, and the order of the notifications.

#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/Probe.h"
#include "support/WorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace
{

using engine::GameObject;
using engine::ObjectRef;
using engine::Scene;
using engine::SceneLoad;
using engine::SceneManager;
using testing::ElementsAre;
using testing_support::JournalEntries;
using testing_support::MakeProbe;
using testing_support::Note;
using testing_support::Probe;

// Writes the scene notifications into the journal.
struct SceneWatcher
{
    // Notifications go into the same journal as the probes' steps, so one list can show how the
    // two interleave.
    void HandleUnloaded(const Scene& scene) { Note("unloaded " + scene.name); }
    void HandleLoaded(const Scene& scene) { Note("loaded " + scene.name); }
};

class Scenes : public testing_support::WorldFixture
{
protected:
    void SetUp() override
    {
        // This override hides the fixture's own SetUp, so it has to be called explicitly.
        WorldFixture::SetUp();
        // The function passed in builds the scene's objects, and it runs when the scene is loaded,
        // not when it is registered. The number is the build index that the active scene reports
        // later.
        SceneManager::Register("Town", 0, [] { MakeProbe("Townsfolk"); });
        SceneManager::Register("Highway", 1,
                               []
                               {
                                   MakeProbe("Zombie");
                                   MakeProbe("Crawler");
                               });
        // Each test therefore starts with Town active and Townsfolk awake, and with their first
        // entries already in the journal.
        ASSERT_TRUE(SceneManager::LoadSceneNow("Town"));
    }
};

TEST_F(Scenes, LoadSceneAsyncReplacesTheSceneAtTheNextFrameBoundary)
{
    ObjectRef<GameObject> townsfolk = GameObject::Find("Townsfolk");
    ASSERT_TRUE(townsfolk);

    // This only files the request. Until the next frame the old object is alive and Town is still
    // the active scene.
    SceneLoad load = SceneManager::LoadSceneAsync("Highway");
    EXPECT_TRUE(load.IsValid());
    EXPECT_FALSE(load.IsDone());
    EXPECT_TRUE(townsfolk);
    EXPECT_EQ(SceneManager::ActiveScene().name, "Town");

    RunFrames(1);

    EXPECT_TRUE(load.IsDone());
    EXPECT_FALSE(townsfolk);
    EXPECT_NE(GameObject::Find("Zombie"), nullptr);
    const Scene& active = SceneManager::ActiveScene();
    EXPECT_EQ(active.name, "Highway");
    EXPECT_EQ(active.buildIndex, 1);
    EXPECT_TRUE(active.isLoaded);
}

TEST_F(Scenes, NotificationsComeAfterTheOldObjectsAreGoneAndEveryNewObjectWakesBeforeAnyStart)
{
    // Declared before the subscriptions that are given its address, so it is destroyed after them.
    SceneWatcher watcher;
    engine::Subscription unloaded =
        SceneManager::SceneUnloaded().Add<&SceneWatcher::HandleUnloaded>(&watcher);
    engine::Subscription loaded = SceneManager::SceneLoaded().Add<&SceneWatcher::HandleLoaded>(&watcher);
    // Town's probe has not started yet. This frame gets Townsfolk.Start out of the way before the
    // journal is cleared.
    RunFrames(1);
    JournalEntries().clear();

    SceneManager::LoadSceneAsync("Highway");
    RunFrames(1);

    // All of this happens within one frame. "loaded Highway" stands between the last OnEnable and
    // the first Start, so a handler finds every new object awake but none started.
    EXPECT_THAT(JournalEntries(),
                ElementsAre("Townsfolk.OnDisable", "Townsfolk.OnDestroy", "unloaded Town", "Zombie.Awake",
                            "Zombie.OnEnable", "Crawler.Awake", "Crawler.OnEnable", "loaded Highway",
                            "Zombie.Start", "Crawler.Start"));
}

TEST_F(Scenes, ObjectsMarkedToSurviveKeepTheirChildrenAcrossLoads)
{
    GameObject* squad = GameObject::Create("Squad");
    ObjectRef<GameObject> gunner = GameObject::Create("Gunner", &squad->transform);
    // Gunner is attached before the mark is set and Medic after it, so the mark has to reach
    // existing children and also be taken on by later ones. Bystander is the unmarked counterpart
    // that must go.
    squad->DontDestroyOnLoad();
    ObjectRef<GameObject> medic = GameObject::Create("Medic", &squad->transform);
    ObjectRef<GameObject> bystander = GameObject::Create("Bystander");

    SceneManager::LoadSceneAsync("Highway");
    RunFrames(1);

    EXPECT_TRUE(gunner);
    EXPECT_TRUE(medic);
    EXPECT_FALSE(bystander);
    EXPECT_TRUE(gunner->SurvivesSceneLoads());
    EXPECT_TRUE(medic->SurvivesSceneLoads());
    EXPECT_EQ(medic->GetScene(), squad->GetScene());
}

TEST_F(Scenes, MarkingAChildMarksItsWholeHierarchy)
{
    GameObject* squad = GameObject::Create("Squad");
    GameObject* gunner = GameObject::Create("Gunner", &squad->transform);
    ObjectRef<GameObject> squadRef = squad;

    // The call is made on the child, but the check is on the root: the mark has to travel up the
    // hierarchy, or the parent would be destroyed with the scene.
    gunner->DontDestroyOnLoad();
    SceneManager::LoadSceneAsync("Highway");
    RunFrames(1);

    EXPECT_TRUE(squadRef);
}

TEST_F(Scenes, ReparentingMovesTheWholeSubtreeIntoTheNewParentsScene)
{
    GameObject* squad = GameObject::Create("Squad");
    squad->DontDestroyOnLoad();
    GameObject* fireteam = GameObject::Create("Fireteam");
    GameObject* gunner = GameObject::Create("Gunner", &fireteam->transform);

    // Only Fireteam is moved, yet the checks look at Gunner below it, so the change of scene must
    // reach the whole subtree.
    fireteam->transform.SetParent(&squad->transform);
    EXPECT_TRUE(gunner->SurvivesSceneLoads());
    EXPECT_EQ(gunner->GetScene(), squad->GetScene());

    GameObject* camp = GameObject::Create("Camp");
    // The move works in both directions: under an unmarked parent the subtree loses its protection
    // again.
    fireteam->transform.SetParent(&camp->transform);
    EXPECT_FALSE(gunner->SurvivesSceneLoads());
    EXPECT_EQ(gunner->GetScene(), camp->GetScene());
}

TEST_F(Scenes, ObjectsSpawnedWhileTheOldSceneIsTornDownDoNotLeakIntoTheNewOne)
{
    // This creates an object in the middle of the teardown, after the load has begun. It has to be
    // removed along with the old scene, even though it did not exist when the teardown started.
    GameObject::Find("Townsfolk")->GetComponent<Probe>()->onDestroy = [](Probe&)
    { GameObject::Create("Corpse"); };

    SceneManager::LoadSceneAsync("Highway");
    RunFrames(1);

    EXPECT_EQ(GameObject::Find("Corpse"), nullptr);
    EXPECT_NE(GameObject::Find("Zombie"), nullptr);
}

TEST_F(Scenes, ASecondRequestBeforeTheBoundaryReplacesTheFirstAndReleasesItsHandle)
{
    SceneManager::Register("Base", 2, [] { MakeProbe("Sergeant"); });

    SceneLoad first = SceneManager::LoadSceneAsync("Highway");
    SceneLoad second = SceneManager::LoadSceneAsync("Base");
    // The replaced request reports done although Highway is never loaded, so code that waits on
    // its handle does not hang. IsDone alone therefore does not prove that the requested scene
    // became active.
    EXPECT_TRUE(first.IsDone());
    EXPECT_FALSE(second.IsDone());
    RunFrames(1);

    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(SceneManager::ActiveScene().name, "Base");
    // The absence of Zombie shows that Highway's objects were not built even for a moment and then
    // left behind.
    EXPECT_EQ(GameObject::Find("Zombie"), nullptr);
}

TEST_F(Scenes, AnUnknownSceneIsLoggedAndGivesAnInvalidHandle)
{
    engine::Log::Capture capture;

    SceneLoad load = SceneManager::LoadSceneAsync("Atlantis");
    RunFrames(1);

    // An invalid handle does not report done either, even after a frame. Code that waits for
    // IsDone has to check IsValid first, or it would wait forever.
    EXPECT_FALSE(load.IsValid());
    EXPECT_FALSE(load.IsDone());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Atlantis"));
    // A failed request must leave the current scene and its objects as they were.
    EXPECT_EQ(SceneManager::ActiveScene().name, "Town");
    EXPECT_NE(GameObject::Find("Townsfolk"), nullptr);
    EXPECT_FALSE(SceneManager::LoadSceneNow("Atlantis"));
}

} // namespace
