// Template copies: built whole and placed before any of their creation steps run.

#include "engine/assets/Templates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/ExpectNear.h"
#include "support/Probe.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using engine::GameObject;
using engine::Quaternion;
using engine::Templates;
using engine::Transform;
using engine::Vector3;
using engine::World;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::ExpectNear;
using testing_support::JournalEntries;
using testing_support::MakeProbe;
using testing_support::Probe;

// Where a soldier found itself when it woke.
struct Placement
{
    Vector3 position;
    Transform* parent = nullptr;
    // -1 is neither the authored 3 nor a plain zero, so a test can tell that no Awake filled this
    // in.
    int authoredValue = -1;
};

class TemplateCopies : public testing_support::WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // The build function captures this fixture to write into seen, so it is registered anew in
        // SetUp for the fixture of the running test.
        Templates::Register("Units/Soldier",
                            [this]
                            {
                                GameObject* soldier = GameObject::Create("Soldier");
                                Probe* probe = soldier->AddComponent<Probe>();
                                // The value and the callback are set after AddComponent. They can
                                // reach Awake only because creation steps wait until the whole
                                // copy is built.
                                probe->authoredValue = 3;
                                probe->onAwake = [this](Probe& self) {
                                    seen = {self.GetTransform().Position(), self.GetTransform().Parent(),
                                            self.valueSeenInAwake};
                                };
                                MakeProbe("Rifle", &soldier->transform);
                                return soldier;
                            });
        Templates::Register("Units/Reserve",
                            []
                            {
                                // The false creates the root inactive. Its child is not made
                                // inactive itself, but is held back by its parent.
                                GameObject* reserve = GameObject::Create("Reserve", nullptr, false);
                                reserve->AddComponent<Probe>();
                                MakeProbe("Medic", &reserve->transform);
                                return reserve;
                            });
    }

    Placement seen;
};

TEST_F(TemplateCopies, ACopyWakesOnlyOnceItIsWholeAndPlacedUnderItsParent)
{
    GameObject* squad = GameObject::Create("Squad");
    squad->transform.localPosition = {10.0f, 0.0f, 0.0f};

    // The position is meant in world space. The squad stands at x = 10, so reading it as local
    // would put the soldier at x = 11 instead of 1.
    GameObject* copy = Templates::Instantiate("Units/Soldier", Vector3{1.0f, 2.0f, 3.0f},
                                              Quaternion::Identity(), &squad->transform);

    ASSERT_NE(copy, nullptr);
    // Awake and OnEnable run as a pair for one object before the next has its turn, parent ahead
    // of child. The squad carries no probe and so leaves no entry.
    EXPECT_THAT(JournalEntries(),
                ElementsAre("Soldier.Awake", "Soldier.OnEnable", "Rifle.Awake", "Rifle.OnEnable"));
    EXPECT_EQ(seen.parent, &squad->transform);
    ExpectNear(seen.position, {1.0f, 2.0f, 3.0f}, 1e-5f);
    EXPECT_EQ(seen.authoredValue, 3);
    EXPECT_EQ(copy->GetScene(), squad->GetScene());
}

TEST_F(TemplateCopies, EachInstantiateBuildsANewCopy)
{
    GameObject* first = Templates::Instantiate("Units/Soldier");
    GameObject* second = Templates::Instantiate("Units/Soldier");

    EXPECT_NE(first, second);
    EXPECT_EQ(first->transform.ChildCount(), 1);
    EXPECT_EQ(second->transform.ChildCount(), 1);
    // Two copies of a soldier with a rifle make four objects; a shared or leftover prototype would
    // change the number.
    EXPECT_EQ(World::AllGameObjects().size(), 4u);
}

TEST_F(TemplateCopies, ACopyWhoseRootIsBuiltInactiveRunsNoCreationStepUntilActivated)
{
    GameObject* copy = Templates::Instantiate("Units/Reserve");
    ASSERT_NE(copy, nullptr);
    // Frames passing must not wake the copy, so it is the activation below that sets off the
    // steps.
    RunFrames(2);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_THAT(JournalEntries(), IsEmpty());

    copy->SetActive(true);
    RunFrames(1);

    // Start comes after both objects have had Awake and OnEnable, so the medic is awake by the
    // time the reserve starts.
    EXPECT_THAT(JournalEntries(), ElementsAre("Reserve.Awake", "Reserve.OnEnable", "Medic.Awake",
                                              "Medic.OnEnable", "Reserve.Start", "Medic.Start"));
}

TEST_F(TemplateCopies, ACopyMadeDuringAnotherBuildWakesWithThatBuild)
{
    {
        // While this scope is open the creation steps are held back, including those of a template
        // instantiated inside it. Leaving the block releases them, so the journal must be empty
        // before the brace and full after it.
        engine::ConstructionScope sceneBuild;
        MakeProbe("Level");
        Templates::Instantiate("Units/Soldier");
        MakeProbe("Exit");
        EXPECT_THAT(JournalEntries(), IsEmpty());
    }

    // Steps run in the order of creation, which puts the soldier and its rifle between Level and
    // Exit.
    EXPECT_THAT(JournalEntries(),
                ElementsAre("Level.Awake", "Level.OnEnable", "Soldier.Awake", "Soldier.OnEnable",
                            "Rifle.Awake", "Rifle.OnEnable", "Exit.Awake", "Exit.OnEnable"));
}

TEST_F(TemplateCopies, AnUnknownTemplateIsLoggedAndGivesNone)
{
    engine::Log::Capture capture;

    EXPECT_EQ(Templates::Instantiate("Units/Nobody"), nullptr);

    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Units/Nobody"));
    // The failed call must not leave an empty object behind in the world.
    EXPECT_THAT(World::AllGameObjects(), IsEmpty());
}

} // namespace
