// The authored unit template "Unit Base": its structure with the unit's detectors wired, and its
// numbers read from the asset of the same path.

#include "Generated/LayerIds.h"
#include "Generated/TagIds.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitBaseSettings.h"
#include "Scripts/Game/Characters/Units/UnitBaseTemplate.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "support/GameFixture.h"

#include <string>

namespace
{

// Adds nothing to the game fixture. The test below instantiates the template and compares it with
// the asset's numbers instead of literals, so retuning the asset does not break it.
class UnitBase : public testing_support::GameFixture
{
};

// Looks up a child by name and returns its sphere collider, or null when there is no such child or
// it has no such collider. Callers check the pointer before using it.
const engine::SphereCollider* Detector(const engine::GameObject& unit, std::string_view name)
{
    const engine::Transform* child = unit.transform.Find(name);
    return child ? child->GetGameObject().GetComponent<engine::SphereCollider>() : nullptr;
}

TEST_F(UnitBase, IsAPlayerOnTheUnitLayerWithAKinematicBodyAnAgentAndDetectorsSizedByItsAsset)
{
    // Opened before Init, so the count at the end covers the setup, the asset load and the
    // instantiation.
    engine::Log::Capture capture;
    game::UnitManager::Init();
    ASSERT_EQ(game::UnitManager::unitBase(), "Unit Base");
    // The same name serves two lookups: Templates holds the structure under it and Assets the
    // numbers.
    const auto* numbers = engine::Assets::Load<game::UnitBaseSettings>("Unit Base");
    ASSERT_TRUE(numbers);

    engine::GameObject* copy = engine::Templates::Instantiate(game::UnitManager::unitBase());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->tag, game::TagIds::Player);
    EXPECT_EQ(copy->layer, game::LayerIds::UnitIndex);
    ASSERT_TRUE(copy->GetComponent<engine::CapsuleCollider>());
    EXPECT_FALSE(copy->GetComponent<engine::CapsuleCollider>()->isTrigger);
    ASSERT_TRUE(copy->GetComponent<engine::Rigidbody>());
    EXPECT_TRUE(copy->GetComponent<engine::Rigidbody>()->isKinematic);

    auto* unit = copy->GetComponent<game::Unit>();
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->CharacterType(), game::CharacterType::Unit);
    EXPECT_FLOAT_EQ(unit->Range(), numbers->range);
    // Compares pointers: the unit has to be wired to the agent on its own object, not just to one
    // with equal settings. The assertion also guards the dereference on the next line.
    ASSERT_EQ(unit->Agent(), copy->GetComponent<engine::NavMeshAgent>());
    EXPECT_FLOAT_EQ(unit->Agent()->stoppingDistance, numbers->agentStoppingDistance);

    const engine::SphereCollider* melee = Detector(*copy, game::UnitBaseTemplate::MeleeDetectorName);
    const engine::SphereCollider* shooting = Detector(*copy, game::UnitBaseTemplate::ShootRangeDetectorName);
    // Guards the dereferences below, since Detector may return null for either name.
    ASSERT_TRUE(melee && shooting);
    EXPECT_TRUE(melee->isTrigger && shooting->isTrigger);
    EXPECT_EQ(unit->zombieTrigger.Get(), melee);
    // The melee sphere follows the unit's range, checked against the asset above, while the
    // shooting sphere takes shootStopDistance. Swapping the two children would therefore show up
    // here whenever the two numbers differ.
    EXPECT_FLOAT_EQ(melee->radius, unit->Range());
    EXPECT_FLOAT_EQ(shooting->radius, numbers->shootStopDistance);
    ASSERT_TRUE(unit->ZombieDetector() && unit->ShootRangeDetector());
    // Detector and collider are different components, so they are matched through the object that
    // carries them both.
    EXPECT_EQ(&unit->ZombieDetector()->GetGameObject(), &melee->GetGameObject());
    EXPECT_EQ(&unit->ShootRangeDetector()->GetGameObject(), &shooting->GetGameObject());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

} // namespace
