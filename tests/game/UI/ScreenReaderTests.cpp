// The game's components read from authored screens: a drawer whose open place is not above its
// closed place would make the drag's clamp meaningless, so such a screen keeps the defaults and says so.

#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "Scripts/UI/ScreenReaders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/ScreenTemplates.h"
#include "support/MemoryAssets.h"

#include <gtest/gtest.h>

namespace
{

// One row of the test. The name becomes the suffix of the generated test, so it has to be unique
// and made of letters, digits or underscores.
struct DrawerPlaces
{
    const char* name;
    float up;
    float down;
    bool accepted;
};

class DrawerScreen : public testing::TestWithParam<DrawerPlaces>
{
protected:
    void SetUp() override
    {
        engine::World::Reset();
        game::ScreenReaders::Register();
    }
    // The test never destroys the drawer it builds, so this reset is what clears it away.
    void TearDown() override { engine::World::Reset(); }
};

TEST_P(DrawerScreen, TakesItsPlacesOnlyWhenOpenLiesAboveClosed)
{
    testing_support::MemoryAssets assets;
    assets.Write("UI/Drawer",
                 "{\"type\": \"UiScreen\", \"root\": {\"name\": \"Drawer\", \"components\": [{\"type\": "
                 "\"UIUpgradePanelToggler\", \"upPosition\": " +
                     std::to_string(GetParam().up) +
                     ", \"downPosition\": " + std::to_string(GetParam().down) + "}]}}");
    // The capture has to be in place before the build, because the refusal is logged while the
    // screen is being read.
    engine::Log::Capture capture;
    engine::GameObject* drawer = engine::ScreenTemplates::Build("UI/Drawer");
    ASSERT_NE(drawer, nullptr);
    const auto* toggler = drawer->GetComponent<game::UIUpgradePanelToggler>();
    ASSERT_NE(toggler, nullptr);
    // The expected fallback comes from a freshly constructed toggler, so changing the component's
    // defaults needs no change here.
    const game::UIUpgradePanelToggler defaults;
    EXPECT_FLOAT_EQ(toggler->upPosition, GetParam().accepted ? GetParam().up : defaults.upPosition);
    EXPECT_FLOAT_EQ(toggler->downPosition, GetParam().accepted ? GetParam().down : defaults.downPosition);
    // Checked both ways: a refused pair must log the error, and an accepted pair must not.
    EXPECT_EQ(capture.Contains(engine::LogLevel::Error, "not above downPosition"), !GetParam().accepted);
}

// The first row is a proper drawer, 1300 above 330. "Equal" fixes the comparison as strict: 500 is
// not above 500, so the pair is refused just as the swapped one is.
INSTANTIATE_TEST_SUITE_P(Places, DrawerScreen,
                         testing::Values(DrawerPlaces{"OpenAboveClosed", 1300.0f, 330.0f, true},
                                         DrawerPlaces{"Swapped", 330.0f, 1300.0f, false},
                                         DrawerPlaces{"Equal", 500.0f, 500.0f, false}),
                         [](const testing::TestParamInfo<DrawerPlaces>& param) { return param.param.name; });

} // namespace
