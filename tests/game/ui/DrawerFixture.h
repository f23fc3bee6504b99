/*
 * Static builders assemble a unit button and an upgrade row and wire their fields, and the fixture
 * registers those builders under template names that the drawer's components refer to. SetUp
 * writes the unit data and registers the templates; StartBattle then launches, sets the game
 * state, builds the closed drawer and only after that spawns the team, because the panel makes a
 * button when it hears a unit join. The helpers below read static lists shared by every drawer in
 * the world, so an index means a place in the list at that moment. Each touch helper feeds one
 * finger and advances the world by one frame.
 */
#pragma once
// A battle screen's upgrade drawer built in code over a small test roster: a 1080x1920 canvas on a
// 540x960 screen (2 canvas units a pixel), the panel with its strip (the strip and each unit button's
// grab area on the layer "UIScrollToggler"), the unit buttons made from a template as units join, and
// the six upgrade rows made from theirs. Touches go through engine::Input, as a finger's would.

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Generated/LayerIds.h"
#include "Scripts/Game/Abilities/Ability.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSpawner.h"
#include "Scripts/UI/Gameplay/UIUnitButton.h"
#include "Scripts/UI/Gameplay/UIUnitSettings.h"
#include "Scripts/UI/Gameplay/UIUpgradePanel.h"
#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "Scripts/UI/Gameplay/UIUpgradeSettingsPanel.h"
#include "engine/assets/Templates.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/BattleFixture.h"

#include <string>
#include <vector>

namespace testing_support
{

// The pieces of the drawer, built in code: a unit button and an upgrade row as their templates make
// them.
struct DrawerParts
{
    static constexpr float ButtonWidth = 200.0f;

    // An empty reference counts as not shown, so a check on a field that was never set gives false
    // instead of reading through nothing.
    static bool Shown(const engine::ObjectRef<engine::GameObject>& object)
    {
        return object && object->ActiveSelf();
    }

    // Anchors are fractions of the parent's rectangle, and the size is added to the span between
    // them. Anchors {0, 0} to {1, 1} with a zero size therefore fill the parent, while {0, 1} to
    // {1, 1} with size {0, 200} gives a band of the parent's width, 200 units high, at its top
    // edge.
    static engine::RectTransform* Rect(engine::GameObject* object, engine::Vector2 anchorMin,
                                       engine::Vector2 anchorMax, engine::Vector2 pivot,
                                       engine::Vector2 position, engine::Vector2 size)
    {
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchorMin = anchorMin;
        rect->anchorMax = anchorMax;
        rect->pivot = pivot;
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return rect;
    }

    // Passing false creates the object already inactive, which is how the parts that start hidden
    // are made.
    static engine::GameObject* Child(const std::string& name, engine::GameObject* parent, bool active = true)
    {
        return engine::GameObject::Create(name, &parent->transform, active);
    }

    static engine::Text* Label(const std::string& name, engine::GameObject* parent)
    {
        engine::GameObject* object = Child(name, parent);
        Rect(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        return object->AddComponent<engine::Text>();
    }

    static engine::Image* Picture(const std::string& name, engine::GameObject* parent)
    {
        engine::GameObject* object = Child(name, parent);
        Rect(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        return object->AddComponent<engine::Image>();
    }

    // Runs both as the registered template and by a direct call. A direct caller holds a
    // ConstructionScope around it, so that the components wake only after all the fields here are
    // wired.
    static engine::GameObject* MakeUnitButton()
    {
        engine::GameObject* root = engine::GameObject::Create("Unit Button");
        // Laid out by its index in the strip: the holder places its children side by side.
        Rect(root, {0, 0}, {0, 1}, {0, 0.5f}, {}, {ButtonWidth, 0});
        auto* button = root->AddComponent<game::UIUnitButton>();
        engine::GameObject* grab = Child("Grab", root);
        Rect(grab, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        grab->AddComponent<engine::Image>();
        // The strip has the same layer, so a drag that begins on a unit button moves the drawer
        // just as one from the bare strip does.
        grab->layer = game::LayerIds::UIScrollTogglerIndex;
        button->currentUnitHealthBar = Picture("Health Bar", root);
        button->currentUnitHealthBarDelay = Picture("Health Bar Delay", root);
        button->unitIcon = Picture("Icon", root);
        button->unitIconDead = Picture("Icon Dead", root);
        // The starting flags describe a living unit in a closed drawer: no darkener, no upgrade
        // mark, the alive state on and the dead state off.
        button->darkener = Child("Darkener", root, false);
        button->upgradeAvailableMark = Child("Upgrade Mark", root, false);
        button->activeState = Child("Alive", root);
        button->deadState = Child("Dead", root, false);
        engine::GameObject* abilityRoot = Child("Ability Button", root);
        auto* ability = abilityRoot->AddComponent<game::Ability>();
        engine::GameObject* press = Child("Press", abilityRoot);
        press->AddComponent<engine::Button>();
        // The field takes the object that carries the Button, not the component, so whoever wants
        // to click it has to fetch the Button from it.
        ability->abilityButton = press;
        ability->cooldownPos = Child("Cooldown Pos", abilityRoot);
        ability->readyPos = Child("Ready Pos", abilityRoot);
        ability->abilityIcon = Picture("Ability Icon", press);
        engine::Image* gauge = Picture("Gauge", press);
        gauge->fillMethod = engine::FillMethod::Radial360;
        ability->abilityCooldownImage = gauge;
        button->ability = ability;
        return root;
    }

    // The row's children in the authored order: the buy button is the fourth (index 3).
    static engine::GameObject* MakeRow()
    {
        engine::GameObject* root = engine::GameObject::Create("Upgrade Row");
        // Hung from the top edge of its parent at the parent's full width, 150 units high.
        Rect(root, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 150});
        auto* row = root->AddComponent<game::UIUpgradeSettingsPanel>();
        row->nameText = Label("Name", root);
        row->levelText = Label("Level", root);
        row->iconImage = Picture("Icon", root);
        // Name, Level and Icon have to be created before this one. Children are numbered in order
        // of creation, so another child added above would push the buy button off index 3.
        engine::GameObject* buy = Child("Upgrade Button", root);
        Rect(buy, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        buy->AddComponent<engine::Image>();
        row->upgradeButton = buy->AddComponent<engine::Button>();
        row->costText = Label("Cost", buy);
        row->upgradesAvailable = Child("Available", root);
        // A new row shows itself as still upgradable: the maxed sign and the quick offer start
        // hidden, and the row's own code has to switch them on.
        row->maxedUpgrades = Child("Maxed", root, false);
        engine::GameObject* offer = Child("Max Upgrade Button", root, false);
        Rect(offer, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        row->maxUpgradeButton = offer->AddComponent<engine::Button>();
        row->maxLevelsText = Label("Levels", offer);
        row->maxCostText = Label("Offer Cost", offer);
        return root;
    }
};

class DrawerFixture : public BattleFixture, public DrawerParts
{
protected:
    // Length of one simulated frame in seconds, used by each helper that runs frames, so a test's
    // timing does not depend on the real clock.
    static constexpr float Step = 1.0f / 60.0f;
    static constexpr const char* UnitButtonTemplate = "Test/Unit Button";
    static constexpr const char* RowTemplate = "Test/Upgrade Row";
    // Canvas units: the closed panel shows only its top 200 units (the strip) at the screen's bottom.
    static constexpr float Down = -700.0f;
    // With the panel's bottom edge on the screen's, all 900 units show, which is 450 pixels.
    static constexpr float Up = 0.0f;
    // Tied to the values around it: 900 - 700 leaves exactly the 200 units of the strip in view
    // when closed. Change one of the three and the others must follow.
    static constexpr float PanelHeight = 900.0f;
    static constexpr float StripHeight = 200.0f;

    // Plain pointers that own nothing. The objects belong to the world, so the pointers are of no
    // use once the canvas has been destroyed.
    struct Drawer
    {
        engine::Canvas* canvas = nullptr;
        engine::RectTransform* panel = nullptr;
        engine::GameObject* strip = nullptr;
        engine::Button* stripButton = nullptr;
        game::UIUpgradePanelToggler* toggler = nullptr;
        game::UIUpgradePanel* upgradePanel = nullptr;
        game::UIUnitSettings* settings = nullptr;
        engine::GameObject* openOnly = nullptr;
    };

    void SetUp() override
    {
        BattleFixture::SetUp();
        WriteStats("Units/Gunner", {100.0f, 20.0f}, {3.0f, 0.5f}, {5.0f, 1.0f}, true);
        WriteStats("Units/Sniper", {80.0f, 10.0f}, {3.0f, 0.5f}, {5.0f, 1.0f}, true);
        // The number in front matches the index a team is picked by: a team of {1} spawns
        // "1_Sniper". Entries have to be written before StartBattle launches.
        WriteRosterEntry("0_Gunner", "Units/Gunner");
        WriteRosterEntry("1_Sniper", "Units/Sniper");
        engine::Screen::SetSize(540, 960);
        RegisterTemplates();
    }

    // Prices of the gunner's weapon damage: base + difference x level.
    void WriteWeaponDamagePrices(float base, float difference) const
    {
        // Levels count from 0, so the first purchase costs the base alone: 72.73 and 19.84 give
        // 72.73, 92.57 and 112.41. Call it before StartBattle, so that the battle starts with
        // these prices.
        Write(
            "Upgrade Settings/Price Progressions/Price Progression Units/Gunner Weapon Damage",
            nlohmann::json{{"type", "ArithmeticProgression"}, {"baseValue", base}, {"difference", difference}}
                .dump());
    }

    // The drawer's prefab fields hold these names rather than objects, so the names must be
    // registered before the first unit joins and the first row is made.
    static void RegisterTemplates()
    {
        engine::Templates::Register(UnitButtonTemplate, [] { return MakeUnitButton(); });
        engine::Templates::Register(RowTemplate, [] { return MakeRow(); });
    }

    // The drawer of a battle screen, wired before anything of it wakes.
    static Drawer BuildDrawer()
    {
        Drawer drawer;
        // Lives until the function returns, which holds back waking while the fields below are
        // still empty. It has to stand before the first object is created.
        engine::ConstructionScope scope;
        engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
        drawer.canvas = canvasObject->AddComponent<engine::Canvas>();
        engine::GameObject* panel = Child("Upgrade Screen", canvasObject);
        // Anchor and pivot are both at the bottom, so anchoredPosition.y is the height of the
        // panel's lower edge above the screen's. Starting at Down, the drawer begins closed.
        drawer.panel = Rect(panel, {0, 0}, {1, 0}, {0.5f, 0}, {0, Down}, {0, PanelHeight});
        drawer.strip = Child("Strip", panel);
        Rect(drawer.strip, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, StripHeight});
        drawer.strip->AddComponent<engine::Image>();
        drawer.strip->layer = game::LayerIds::UIScrollTogglerIndex;
        drawer.stripButton = drawer.strip->AddComponent<engine::Button>();
        engine::GameObject* holder = Child("Unit Buttons", drawer.strip);
        Rect(holder, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        engine::GameObject* rows = Child("Rows", panel);
        // Fills the panel below the strip: the height is 900 - 200 = 700, and moving the centre
        // down by 100 puts the top edge exactly at the strip's lower edge.
        Rect(rows, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -StripHeight / 2}, {0, -StripHeight});
        auto* scroll = rows->AddComponent<engine::ScrollRect>();
        engine::GameObject* content = Child("Content", rows);
        // Six rows of 150 units make 900, more than the 700 units of the window, so there is
        // something to scroll.
        auto* contentRect = Rect(content, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 900});
        scroll->content = contentRect;
        // Created active on purpose: the toggler has to hide it while the drawer is closed, and
        // the tests check that it does.
        drawer.openOnly = Child("Open Only", panel);
        engine::GameObject* background = Child("Selected Unit Bg", drawer.strip);
        // Same anchors, pivot and width as a unit button, so giving it a button's x lays it
        // exactly over that button.
        auto* backgroundRect = Rect(background, {0, 0}, {0, 1}, {0, 0.5f}, {}, {ButtonWidth, 0});

        drawer.toggler = panel->AddComponent<game::UIUpgradePanelToggler>();
        drawer.toggler->upPosition = Up;
        drawer.toggler->downPosition = Down;
        drawer.toggler->panel = drawer.panel;
        drawer.toggler->mainCanvas = drawer.canvas;
        drawer.toggler->panelOpenObjects = {drawer.openOnly};
        drawer.toggler->upgradePanelBgButton = drawer.stripButton;

        drawer.settings = rows->AddComponent<game::UIUnitSettings>();
        drawer.settings->upgradeSettingsPanelPrefab = RowTemplate;
        drawer.settings->panelHolder = content;
        drawer.settings->iconSprites = {"heart", "-", "-", "bullet", "clock", "flame", "crosshair", "bolt"};

        // Comes last because it refers to the scroll rect, the highlight, the settings and the
        // toggler made above.
        drawer.upgradePanel = panel->AddComponent<game::UIUpgradePanel>();
        drawer.upgradePanel->scrollRect = scroll;
        drawer.upgradePanel->panelContent = contentRect;
        drawer.upgradePanel->selectedUnitBg = backgroundRect;
        drawer.upgradePanel->unitSettingsPanel = drawer.settings;
        drawer.upgradePanel->upgradePanelToggler = drawer.toggler;
        drawer.upgradePanel->unitButtonPrefab = UnitButtonTemplate;
        drawer.upgradePanel->unitButtonHolder = holder;
        return drawer;
    }

    // The squad spawner places the selected roster entries in its Start; the buttons come with them,
    // side by side from the strip's left edge.
    static void PlaceTeam(std::initializer_list<int> team)
    {
        SelectTeam(team);
        engine::GameObject::Create("Unit Spawner")->AddComponent<game::UnitSpawner>()->spawnRange = 2.0f;
        // This frame runs the spawner's Start. Without it the team's buttons would not exist yet
        // and the loop below would have nothing to place.
        RunFrames(1, Step);
        float x = 0.0f;
        for (const auto& button : game::UIUpgradePanel::unitButtons())
        {
            // At 2 units a pixel two buttons cover 0 to 100 and 100 to 200 pixels, so a touch at x
            // = 400 hits the bare strip. The list holds the buttons of every living drawer, so
            // with two drawers the positions run on across both.
            button->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition.x = x;
            x += ButtonWidth;
        }
    }

    // A battle-start drawer with the team on its strip, closed and settled.
    Drawer StartBattle(std::initializer_list<int> team = {0, 1})
    {
        Launch();
        game::GameStateManager::SetCurrentState(game::GameState::Game);
        // The drawer has to be there before the team is placed; it would otherwise miss the units
        // joining and have no buttons.
        Drawer drawer = BuildDrawer();
        PlaceTeam(team);
        RunSeconds(0.5f);
        return drawer;
    }

    // The added 0.5 rounds to the nearest frame: 0.5 seconds give 30 frames, and a quotient that
    // lands a hair under a whole number does not lose one.
    static void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / Step + 0.5f), Step); }

    // One frame with the finger fed first, as the window backend does. Pixels, origin bottom-left.
    static void Press(engine::Vector2 pixels)
    {
        engine::Input::BeginFrame();
        // Press, MoveTo and Release share touch id 1, so together they describe one finger: press
        // first, then any moves, then one release.
        engine::Input::TouchDown(1, pixels);
        engine::World::Frame(Step);
    }
    static void MoveTo(engine::Vector2 pixels)
    {
        engine::Input::BeginFrame();
        engine::Input::TouchMove(1, pixels);
        engine::World::Frame(Step);
    }
    static void Release(engine::Vector2 pixels)
    {
        engine::Input::BeginFrame();
        engine::Input::TouchUp(1, pixels);
        engine::World::Frame(Step);
        // Opens a fresh input frame, so the lifted finger is not still the current event when a
        // test goes on to run more frames.
        engine::Input::BeginFrame();
    }
    // Press, move in `steps` frames, release where it ended.
    static void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 10)
    {
        Press(from);
        // Starts at 1 because Press has already used the starting point, and ends with t = 1,
        // exactly on the target. From y = 50 to 350 in 10 steps the finger visits 80, 110 and so
        // on up to 350.
        for (int step = 1; step <= steps; ++step)
        {
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            MoveTo(from + (to - from) * t);
        }
        Release(to);
    }

    // The centre of a unit button's grab area, screen pixels.
    static engine::Vector2 ButtonCentre(int index)
    {
        // Using at() makes a wrong index throw instead of reading past the end of the list.
        const auto& button = game::UIUpgradePanel::unitButtons().at(static_cast<std::size_t>(index));
        // Measures the button's root, which the grab area fills completely, so both have the same
        // centre.
        return button->GetGameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }

    // Counts through the units registered now. After ClearUnits the next team starts again at 0,
    // whatever its roster numbers are.
    static game::Unit* SquadUnit(int index)
    {
        return game::UnitManager::Units().at(static_cast<std::size_t>(index)).Get();
    }

    // Goes through the shared list, so with two units and one selected an open drawer gives 1 and
    // a closed one 0.
    static int DarkenersShown()
    {
        int shown = 0;
        for (const auto& button : game::UIUpgradePanel::unitButtons())
        {
            shown += Shown(button->darkener) ? 1 : 0;
        }
        return shown;
    }

    static void SetCoins(float coins)
    {
        // Going through zero makes the second call a change of amount for any nonzero number of
        // coins, even when that many are already held.
        game::GameCurrencyManager::SetCurrencyAmount(0.0f);
        game::GameCurrencyManager::SetCurrencyAmount(coins);
    }
};

} // namespace testing_support
