// The battle screen on a phone: at the game's 540x960 window and at a 1080x2400 phone shape, every
// element a player needs is wholly on screen in the state that shows it, the closed drawer's strip
// never covers the squad, every label fits its box, and numbers are large enough to read.

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Game.h"
#include "InterfaceTargets.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Helpers/PlayerPreferences.h"
#include "Scripts/UI/Gameplay/UIGameplay.h"
#include "Scripts/UI/Gameplay/UIUnitButton.h"
#include "Scripts/UI/Gameplay/UIUpgradePanel.h"
#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "Simulation/BattleSimulation.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using roadsquad::ScriptElement;

// One screen shape with its interface size. The scale has a default, so a case at normal size can
// leave it out.
struct PhoneCase
{
    const char* name;
    int width;
    int height;
    // The least height of a digit on screen, pixels (0: not checked).
    float minDigitPixels;
    // The player's interface size, percent.
    int interfaceScale = 100;
};

// GoogleTest finds this overload through the argument's type and uses it to print the parameter in
// failure messages.
void PrintTo(const PhoneCase& c, std::ostream* out)
{
    *out << c.width << "x" << c.height << " at " << c.interfaceScale << " %";
}

// Launches the real game and goes through the main menu into a battle, so the layouts measured are
// the authored ones. The helpers below then examine whatever is on screen at the time of the call.
class BattleScreenLayout : public testing_support::GameFixture, public testing::WithParamInterface<PhoneCase>
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Set before the launch, so the first scene is already laid out for this shape.
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        game::Game::Launch();
        // Set before the battle scene is loaded, so that scene is built at the chosen size.
        game::PlayerPreferences::SetInterfaceScalePercent(GetParam().interfaceScale);
        RunUntil("Main Menu");
        // A full squad, the widest strip and the widest formation.
        int picked = 0;
        for (game::UnitSettings* unit : game::UnitManager::UnitDataArray())
        {
            // The counter goes up for each unit looked at, selected or not, so this covers the
            // first four in the array. If the first two are already selected, only the third and
            // fourth are selected here.
            if (picked++ < 4 && !unit->IsSelected())
            {
                unit->Select();
            }
        }
        std::string problem;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the checks never run on
        // the menu by mistake.
        ASSERT_TRUE(game::BattleSimulation::StartLevel(game::BattleSimulation::LevelPath(1), problem))
            << problem;
        RunUntil("Gameplay");
        // RunUntil gives up without a word, so the scene has to be checked here.
        ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Gameplay");
        RunFrames(3);
    }

    static void RunUntil(const char* scene)
    {
        // Waits for the scene to be active and for loading to be over, since the name alone may
        // match too early. The limit of 300 frames at 1/60 s is 5 seconds of game time, after
        // which it simply returns.
        for (int i = 0; i < 300 && (engine::SceneManager::ActiveScene().name != scene ||
                                    game::LevelManager::IsLoading());
             ++i)
        {
            engine::World::Frame(1.0f / 60.0f);
        }
    }

    // A snapshot of the moment: positions do not follow later frames, so take a new one after
    // running any.
    static std::vector<ScriptElement> Elements() { return roadsquad::InterfaceTargets().VisibleElements(); }

    // Every named element is listed and lies wholly on the screen.
    void ExpectWhollyOnScreen(const std::vector<std::string>& names) const
    {
        const std::vector<ScriptElement> elements = Elements();
        for (const std::string& name : names)
        {
            // Several elements may carry the same name; all of them are collected and have to fit,
            // not just the first.
            std::vector<const ScriptElement*> found;
            for (const ScriptElement& element : elements)
            {
                if (element.name == name)
                {
                    found.push_back(&element);
                }
            }
            // Without this a missing element would pass, as the loop below would have nothing to
            // look at.
            EXPECT_FALSE(found.empty()) << "\"" << name << "\" is not shown";
            for (const ScriptElement* e : found)
            {
                const float w = static_cast<float>(GetParam().width);
                const float h = static_cast<float>(GetParam().height);
                // Half a pixel of slack absorbs rounding in the layout. On a screen 540 wide, a
                // right edge at 540.4 passes and one at 540.6 fails.
                EXPECT_TRUE(e->x >= -0.5f && e->y >= -0.5f && e->x + e->width <= w + 0.5f &&
                            e->y + e->height <= h + 0.5f)
                    << e->path << " at " << e->x << " " << e->y << " " << e->width << "x" << e->height;
            }
        }
    }

    // The named elements do not overlap one another.
    static void ExpectApart(const std::vector<std::string>& names)
    {
        std::vector<ScriptElement> found;
        for (const ScriptElement& element : Elements())
        {
            if (std::find(names.begin(), names.end(), element.name) != names.end())
            {
                found.push_back(element);
            }
        }
        // Expects one visible element per name. If one were missing, its pairs would go unchecked
        // and the test would pass without having compared them.
        ASSERT_EQ(found.size(), names.size());
        for (std::size_t i = 0; i < found.size(); ++i)
        {
            // Starting after i compares each pair once and no element with itself: three names
            // give three pairs.
            for (std::size_t j = i + 1; j < found.size(); ++j)
            {
                const ScriptElement& a = found[i];
                const ScriptElement& b = found[j];
                // Two rectangles overlap when they do so on both axes. The comparisons are strict,
                // so touching edges are allowed: a panel ending at x 100 and another starting at
                // 100 are apart.
                const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                                     b.y < a.y + a.height;
                EXPECT_FALSE(overlap) << a.name << " overlaps " << b.name;
            }
        }
    }

    // Every label with text fits its box; digits are at least the case's height.
    void ExpectReadableLabels() const
    {
        const engine::Font* font = engine::Font::Default();
        ASSERT_NE(font, nullptr) << "the game's font (fonts-dejavu-core) is needed to measure labels";
        const engine::Font::Glyph& zero = font->Find('0');
        // The height of a zero as a share of the font's pixel size, taken as the measure for all
        // digits. With a share of 0.75, a label drawn at 32 pixels would have digits 24 pixels
        // high.
        const float digitShare = (zero.bottom - zero.top) / engine::Font::BakedPixelHeight;
        for (engine::Canvas* canvas : engine::Canvas::Enabled())
        {
            std::vector<engine::Text*> texts;
            canvas->GetGameObject().GetComponentsInChildren(texts);
            for (const engine::Text* text : texts)
            {
                // The search returns components whatever their state, so hidden labels are skipped
                // here, and so are empty ones, which have nothing to measure.
                if (!text->IsActiveAndEnabled() || text->text.empty())
                {
                    continue;
                }
                const engine::Text::Placement placed = text->Place();
                // Whether a text fits means something only if it could be measured, so this comes
                // first.
                ASSERT_TRUE(placed.measured);
                EXPECT_TRUE(placed.fits)
                    << "\"" << text->text << "\" on " << text->GetGameObject().name << " overflows its box";
                // The character is taken as unsigned because isdigit is undefined for negative
                // values, which bytes of non-ASCII text can be where char is signed.
                const bool hasDigit = std::any_of(text->text.begin(), text->text.end(),
                                                  [](unsigned char c) { return std::isdigit(c) != 0; });
                if (hasDigit && GetParam().minDigitPixels > 0.0f)
                {
                    EXPECT_GE(placed.pixelSize * digitShare, GetParam().minDigitPixels)
                        << "\"" << text->text << "\" on " << text->GetGameObject().name;
                }
            }
        }
    }

    // The squad's screen rectangle (top-left origin): feet to head of every living unit.
    static engine::Rect SquadOnScreen()
    {
        const engine::Camera* camera = engine::Camera::Main();
        // The edges start inside out, so the first point replaces all four. With no living unit
        // they stay that way and the size comes out negative, so the result describes a squad only
        // while someone is alive.
        float left = 1e9f;
        float top = 1e9f;
        float right = -1e9f;
        float bottom = -1e9f;
        const float height = static_cast<float>(engine::Screen::Height());
        for (const auto& handle : game::UnitManager::Units())
        {
            const game::Unit* unit = handle.Get();
            // A handle may no longer lead to a unit, and a fallen soldier is not one the strip
            // could cover.
            if (!unit || unit->IsDead())
            {
                continue;
            }
            const engine::Vector3 feet = unit->GetTransform().Position();
            // Two points on the unit's vertical axis, at the ground and 1.9 above it. The
            // rectangle's height is therefore meaningful, while its width leaves out the
            // shoulders.
            for (float up : {0.0f, 1.9f})
            {
                const engine::Vector3 p = camera->WorldToScreenPoint(feet + engine::Vector3{0.0f, up, 0.0f});
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                // The camera measures y from the bottom of the screen and the interface from the
                // top, so y is flipped. At a height of 960, a point at 300 becomes 660.
                top = std::min(top, height - p.y);
                bottom = std::max(bottom, height - p.y);
            }
        }
        return {left, top, right - left, bottom - top};
    }
};

TEST_P(BattleScreenLayout, EveryStateShowsItsControlsOnScreenAndLabelsThatRead)
{
    // Confirms the squad chosen in SetUp: with fewer units, the strip and the formation would be
    // narrower than the case intended.
    ASSERT_EQ(game::UnitManager::Units().size(), 4u);
    ExpectWhollyOnScreen(
        {"HUD", "Coins Text", "Level Text", "Level Progress Bar", "Unit Button", "Ability Button"});
    ExpectReadableLabels();
    ExpectApart({"Coins Panel", "Level Panel", "Exit Button"});

    // While the squad marches with the drawer closed, its strip stays below every soldier.
    ASSERT_NE(engine::Camera::Main(), nullptr);
    // Looks once every 60 frames, twenty times over, because the squad's place on screen can shift
    // while it marches.
    for (int second = 0; second < 20; ++second)
    {
        RunFrames(60);
        const engine::Rect squad = SquadOnScreen();
        const std::vector<ScriptElement> elements = Elements();
        const auto strip = std::find_if(elements.begin(), elements.end(),
                                        [](const ScriptElement& e) { return e.name == "Upgrade Screen"; });
        // Has to stop the test here, since the next line reads through the iterator.
        ASSERT_NE(strip, elements.end());
        // Screen y grows downwards, so the squad's lower edge must be the smaller number.
        EXPECT_LT(squad.y + squad.height, strip->y)
            << "second " << second << ": the squad reaches down to " << squad.y + squad.height
            << ", the strip starts at " << strip->y;
    }

    // Selecting a unit's button opens the drawer, and the frames after it give the drawer time to
    // arrive before positions are measured.
    game::UIUpgradePanel::unitButtons().front()->Select();
    RunFrames(30);
    ASSERT_TRUE(game::UIUpgradePanelToggler::IsOpen());
    ExpectWhollyOnScreen({"Upgrade Screen", "Upgrade Row 1", "Upgrade Row 2", "Upgrade Row 3",
                          "Upgrade Row 4", "Upgrade Row 5", "Upgrade Row 6", "Upgrade Button"});
    ExpectReadableLabels();

    // Ends the level by event while the drawer is still open, so the win screen is checked as it
    // appears over that state.
    game::PubSubManager::Publish(game::EndOfLevelReachedEvent{});
    RunFrames(2);
    ExpectWhollyOnScreen({"Win Screen", "Claim Button", "Coins Text"});
    ExpectReadableLabels();
}

TEST_P(BattleScreenLayout, TheLoseAndNewUnitScreensFitTheScreen)
{
    game::UIGameplay* screen = nullptr;
    for (engine::Canvas* canvas : engine::Canvas::Enabled())
    {
        // Keeps the first match and ignores later canvases. The component is looked for on the
        // canvas object itself, not on its children.
        screen = screen ? screen : canvas->GetGameObject().GetComponent<game::UIGameplay>();
    }
    ASSERT_NE(screen, nullptr);
    // Called directly, so the squad need not be defeated first.
    screen->ShowLoseScreen();
    RunFrames(2);
    ExpectWhollyOnScreen({"Lose Screen", "Restart Button", "Menu Button"});
    ExpectReadableLabels();

    // The screens are swapped by hand. The lose screen has to go first, or its labels would be
    // measured again along with the preview's.
    screen->loseScreen->SetActive(false);
    screen->previewUnlockedScreen->SetActive(true);
    RunFrames(2);
    ExpectWhollyOnScreen({"Preview Unlocked Screen", "Preview Continue Button"});
    ExpectReadableLabels();
}

// Both tests run for all three cases, six runs in total. The digit height is checked on the tall
// phone alone, and the last case repeats the small window at 130 percent, where labels are most
// likely to outgrow their boxes. The names become part of the test names, so they must be unique
// and hold nothing but letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Phones, BattleScreenLayout,
                         testing::Values(PhoneCase{"Window540x960", 540, 960, 0.0f},
                                         PhoneCase{"Phone1080x2400", 1080, 2400, 24.0f},
                                         PhoneCase{"Window540x960Largest", 540, 960, 0.0f, 130}),
                         [](const testing::TestParamInfo<PhoneCase>& param) { return param.param.name; });

} // namespace
