// The upgrade drawer as a player works it: dragging the strip up or tapping it opens it and picks a
// unit, a tap on a unit button selects it while a slightly longer slide does not, darkeners show only
// in the open drawer, and a drawer that goes leaves the next battle's buttons alone.

#include "DrawerFixture.h"
#include "support/CasePrinting.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

using game::UIUpgradePanel;
using game::UIUpgradePanelToggler;
using testing_support::DrawerFixture;
using testing_support::PrintTo;

// Every notification of the drawer, in order.
struct ToggleLog
{
    std::vector<bool> heard;
    engine::Subscription subscription;

    // Binds a static function, which has no object to write to. It finds the log through
    // Current(), so a new log must be made current before the next notification, as Listen does.
    ToggleLog() { subscription = UIUpgradePanelToggler::onToggle().Add(engine::Action<bool>::Bind<&Hear>()); }
    static ToggleLog*& Current()
    {
        static ToggleLog* current = nullptr;
        return current;
    }
    static void Hear(bool open) { Current()->heard.push_back(open); }
};

class UpgradeDrawer : public DrawerFixture
{
protected:
    void TearDown() override
    {
        // The static pointer outlives the test while the log goes with the fixture, so it is
        // cleared to keep a stale address out of the next test.
        ToggleLog::Current() = nullptr;
        DrawerFixture::TearDown();
    }

    // Call it at the moment from which notifications matter: what came earlier, such as the
    // drawer's start, is not in the log. A second call begins an empty one.
    ToggleLog& Listen()
    {
        log = std::make_unique<ToggleLog>();
        ToggleLog::Current() = log.get();
        return *log;
    }

    std::unique_ptr<ToggleLog> log;
};

TEST_F(UpgradeDrawer, StartsClosedWithTheFirstUnitSelectedAndNoButtonDarkened)
{
    Drawer drawer = StartBattle();
    EXPECT_FALSE(UIUpgradePanelToggler::IsOpen());
    EXPECT_FLOAT_EQ(drawer.panel->anchoredPosition.y, Down);
    EXPECT_FALSE(drawer.openOnly->ActiveSelf());
    EXPECT_EQ(UIUpgradePanel::currentSelectedUnit(), SquadUnit(0));
    EXPECT_EQ(DarkenersShown(), 0) << "the closed strip shows no darkener";
    // Stops the test on a wrong count, because the next check reads the first element. Rows are
    // named from 1 while the list counts from 0.
    ASSERT_EQ(drawer.settings->PanelList().size(), 6u) << "the rows are filled for the first unit";
    EXPECT_EQ(drawer.settings->PanelList()[0]->GetGameObject().name, "Upgrade Row 1");
}

struct DragCase
{
    const char* name;
    // Where the finger goes down: a unit button's index, or -1 for the bare strip.
    int startButton;
    // Index of the unit expected to be selected afterwards. From the bare strip it stays 0, the
    // unit selected at the start.
    int selectedUnit;
};

class DrawerDrag : public UpgradeDrawer, public testing::WithParamInterface<DragCase>
{
};

TEST_P(DrawerDrag, AnUpwardDragAnnouncesOpenWhileDraggingPicksTheUnitUnderTheFingerAndSnapsOpen)
{
    const DragCase& c = GetParam();
    Drawer drawer = StartBattle();
    ToggleLog& heard = Listen();
    // The closed strip covers the lowest 100 pixels and the buttons end at x = 200, so {400, 50}
    // is on the strip and beside both buttons.
    const engine::Vector2 start = c.startButton >= 0 ? ButtonCentre(c.startButton) : engine::Vector2{400, 50};

    Press(start);
    for (int step = 1; step <= 10; ++step)
    {
        // Each step is 30 pixels, or 60 canvas units. The position check below accepts a travel of
        // 479 to 601 units: the full 600, or up to two steps fewer if the start of the drag does
        // not move the panel.
        MoveTo(start + engine::Vector2{0, 30.0f * static_cast<float>(step)});
    }
    // Exactly one entry, so announcing it again on later moves would fail too.
    EXPECT_EQ(heard.heard, std::vector<bool>{true}) << "open is announced during the drag";
    EXPECT_TRUE(UIUpgradePanelToggler::IsOpen());
    EXPECT_TRUE(drawer.openOnly->ActiveSelf());
    // 300 pixels are 600 canvas units; the panel followed the finger.
    EXPECT_NEAR(drawer.panel->anchoredPosition.y, Down + 540.0f, 61.0f);
    EXPECT_EQ(UIUpgradePanel::currentSelectedUnit(), SquadUnit(c.selectedUnit));
    EXPECT_EQ(DarkenersShown(), 1) << "the other unit is darkened in the open drawer";

    Release(start + engine::Vector2{0, 300});
    // Runs just past the snap animation, so the panel is compared at rest.
    RunSeconds(UIUpgradePanelToggler::AnimationTime + 0.05f);
    EXPECT_FLOAT_EQ(drawer.panel->anchoredPosition.y, Up);
    EXPECT_TRUE(UIUpgradePanelToggler::IsOpen());
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawerDrag,
                         testing::Values(DragCase{"FromTheBareStripKeepsTheSelection", -1, 0},
                                         DragCase{"FromTheSecondUnitSelectsIt", 1, 1}),
                         testing::PrintToStringParamName());

TEST_F(UpgradeDrawer, ADownwardDragOfTheOpenDrawerSnapsItClosedAndHidesEveryDarkener)
{
    Drawer drawer = StartBattle();
    Drag({400, 50}, {400, 350});
    RunSeconds(0.3f);
    ASSERT_EQ(DarkenersShown(), 1);
    // Listens only after the drawer has opened and settled, so the log holds the second drag
    // alone.
    ToggleLog& heard = Listen();

    // The open strip's top edge is at 450 pixels.
    Drag({400, 400}, {400, 300}, 5);
    // The drag covered 100 pixels, which is 200 of the 700 units between open and closed. The
    // panel was still nearer to open when released, so the snap does not simply go to the nearer
    // end.
    RunSeconds(UIUpgradePanelToggler::AnimationTime + 0.05f);
    EXPECT_FLOAT_EQ(drawer.panel->anchoredPosition.y, Down);
    EXPECT_FALSE(UIUpgradePanelToggler::IsOpen());
    // Grabbing the open panel re-announces it as open; closing is announced once it has ended.
    EXPECT_EQ(heard.heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(DarkenersShown(), 0);
}

TEST_F(UpgradeDrawer, ATapOnTheClosedStripOpensWithTheSelectedUnitButNotOnceItIsOpen)
{
    Drawer drawer = StartBattle();
    ToggleLog& heard = Listen();
    ASSERT_TRUE(drawer.stripButton->Click());
    EXPECT_TRUE(UIUpgradePanelToggler::IsOpen());
    RunSeconds(UIUpgradePanelToggler::AnimationTime + 0.05f);
    EXPECT_FLOAT_EQ(drawer.panel->anchoredPosition.y, Up);
    EXPECT_EQ(UIUpgradePanel::currentSelectedUnit(), SquadUnit(0));
    EXPECT_EQ(DarkenersShown(), 1);

    // A copy of what the opening announced. The check below asks only that the second tap adds
    // nothing to it, however many entries that was.
    const std::vector<bool> opened = heard.heard;
    ASSERT_FALSE(opened.empty());
    drawer.stripButton->Click();
    EXPECT_EQ(heard.heard, opened) << "an open drawer ignores the strip's tap";
}

struct TapCase
{
    const char* name;
    // Straight-line distance between press and release, in screen pixels.
    float movedPixels;
    bool selects;
};

class UnitButtonTap : public UpgradeDrawer, public testing::WithParamInterface<TapCase>
{
};

// The screen's diagonal is 1101.45 pixels, so 1 % of it is 11.01 pixels.
TEST_P(UnitButtonTap, SelectsAndOpensOnlyWhenTheFingerMovedAtMostOnePercentOfTheDiagonal)
{
    const TapCase& c = GetParam();
    StartBattle();
    game::UIUnitButton* button = UIUpgradePanel::unitButtons().at(1).Get();
    // The events go straight to the button instead of through the touch input, so the distance
    // moved is exactly the one in the case.
    engine::PointerEventData event;
    event.position = ButtonCentre(1);
    button->OnPointerDown(event);
    // Since 0.6 and 0.8 are the sides of a right triangle with hypotenuse 1, the slide is exactly
    // movedPixels long: 11 gives {6.6, 8.8}, and the root of 43.56 + 77.44 is 11. A test on x or y
    // alone would let the 11.05 case through.
    event.position = event.position + engine::Vector2{c.movedPixels * 0.6f, c.movedPixels * 0.8f};
    button->OnPointerUp(event);

    // A slide that is too long must change neither thing: the first unit stays selected and the
    // drawer stays closed.
    EXPECT_EQ(UIUpgradePanel::currentSelectedUnit(), SquadUnit(c.selects ? 1 : 0));
    EXPECT_EQ(UIUpgradePanelToggler::IsOpen(), c.selects);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnitButtonTap,
                         testing::Values(TapCase{"StillFinger", 0.0f, true},
                                         TapCase{"JustUnderOnePercent", 11.0f, true},
                                         TapCase{"JustOverOnePercent", 11.05f, false},
                                         TapCase{"Slide", 60.0f, false}),
                         testing::PrintToStringParamName());

TEST_F(UpgradeDrawer, TappingAnotherUnitInTheOpenDrawerMovesTheHighlightAndRefillsTheRows)
{
    Drawer drawer = StartBattle();
    ASSERT_TRUE(drawer.stripButton->Click());
    // The same row object is read before and after the change of unit, so this also shows that the
    // rows are refilled in place and not made anew.
    game::UIUpgradeSettingsPanel* health = drawer.settings->PanelList()[0].Get();
    const game::UpgradeSettings* gunnerHealth = health->Settings();

    UIUpgradePanel::unitButtons().at(1)->Select();
    EXPECT_EQ(UIUpgradePanel::currentSelectedUnit(), SquadUnit(1));
    EXPECT_NE(health->Settings(), gunnerHealth) << "the rows show the sniper's records now";
    // The second button stands one button width from the strip's left edge, and the highlight must
    // have the same x.
    EXPECT_FLOAT_EQ(drawer.upgradePanel->selectedUnitBg->anchoredPosition.x, ButtonWidth);
    EXPECT_TRUE(Shown(UIUpgradePanel::unitButtons().at(0)->darkener));
    EXPECT_FALSE(Shown(UIUpgradePanel::unitButtons().at(1)->darkener));
}

TEST_F(UpgradeDrawer, AnOldDrawerThatGoesAfterTheNextOneMadeItsButtonsTakesOnlyItsOwnFromTheList)
{
    Drawer old = StartBattle({0});
    // Empties the unit list but leaves the old drawer and its button alive, as when one battle's
    // screen is still there while the next one starts.
    game::UnitManager::ClearUnits();
    Drawer next = BuildDrawer();
    PlaceTeam({1});
    // Both drawers heard the new unit join.
    ASSERT_EQ(UIUpgradePanel::unitButtons().size(), 3u);

    // Takes the old panel with it, and so two of the three buttons: the one for its first unit and
    // the one it made when the new unit joined.
    engine::World::Destroy(&old.canvas->GetGameObject());
    RunFrames(1, Step);
    ASSERT_EQ(UIUpgradePanel::unitButtons().size(), 1u);
    const game::UIUnitButton* left = UIUpgradePanel::unitButtons().front().Get();
    // Index 0 is the sniper here, because the gunner was cleared before the second team was
    // placed.
    EXPECT_EQ(left->GetUnit(), SquadUnit(0));
    EXPECT_EQ(left->GetUnit()->UnitData()->name, "1_Sniper");
    // Both drawers had made a button for the sniper, so only the parent tells that the one left
    // belongs to the new drawer.
    EXPECT_EQ(left->GetTransform().Parent(), &next.upgradePanel->unitButtonHolder->transform);
}

} // namespace
