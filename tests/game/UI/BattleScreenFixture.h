/*
 * Puts together a complete battle screen by hand, so that a test can earn coins, win or lose and
 * then read the result from the widgets. SetUp launches the services and registers the coin
 * template; a test then calls Build with a level, and until that call the widget pointers are
 * null. Build creates the widgets first and the switcher last, because the switcher needs
 * references to nearly all of them. Earn, Win and Lose then act on the game's own currency manager
 * and events, not on the widgets, so the reactions run through the real wiring.
 */
#pragma once
// The battle screen built in code over the real resource tree with the game's services launched:
// a canvas with the HUD (coin counter, progress bar), the drawer, the win screen with its claim
// reward, the lose screen with its reward label and exit buttons, and the unlocked-character preview,
// switched by one UIGameplay. Coins are a stand-in template ("Test Coin") with the flight widget.

#include "Corvel/CorvelCore.h"
#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Helpers/GameLaunchTable.h"
#include "Scripts/UI/Gameplay/CurrencyDisplay.h"
#include "Scripts/UI/Gameplay/ExitToMenuButton.h"
#include "Scripts/UI/Gameplay/Reward.h"
#include "Scripts/UI/Gameplay/RewardDisplayText.h"
#include "Scripts/UI/Gameplay/UICharacterUnlocked.h"
#include "Scripts/UI/Gameplay/UIGameplay.h"
#include "Scripts/UI/Widgets/UITargetMovement.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/GameFixture.h"

#include <vector>

namespace testing_support
{

class BattleScreenFixture : public GameFixture
{
protected:
    // One name for both ends: SetUp registers the template under it, and Build hands it to the
    // reward as the coin to spawn.
    static constexpr const char* CoinTemplate = "Test Coin";
    // Enough for every coin to pop up and land (at most 0.5 s + 0.6 s).
    static constexpr int FlightFrames = 75;

    engine::GameObject* hud = nullptr;
    engine::GameObject* progressBar = nullptr;
    engine::GameObject* drawer = nullptr;
    engine::GameObject* winScreen = nullptr;
    engine::GameObject* loseScreen = nullptr;
    engine::GameObject* previewScreen = nullptr;
    engine::GameObject* claimButton = nullptr;
    engine::GameObject* tapToContinue = nullptr;
    engine::Text* coinsText = nullptr;
    engine::Text* rewardText = nullptr;
    engine::Text* rewardLabel = nullptr;
    game::Reward* reward = nullptr;
    game::RewardDisplayText* rewardDisplay = nullptr;
    game::UICharacterUnlocked* unlocked = nullptr;
    game::UIGameplay* screen = nullptr;
    engine::Button* menuButton = nullptr;
    engine::Button* restartButton = nullptr;

    void SetUp() override
    {
        GameFixture::SetUp();
        // Uses the game's own launch table, so a service added there is launched for these tests
        // too.
        game::CorvelCore::Initialize(game::GameLaunchTable::Registrations());
        // The function runs for each copy requested, so coins in flight at the same time are
        // separate objects.
        engine::Templates::Register(CoinTemplate,
                                    []
                                    {
                                        engine::GameObject* coin = engine::GameObject::Create("Coin");
                                        coin->AddComponent<engine::RectTransform>()->sizeDelta = {60, 60};
                                        coin->AddComponent<game::UITargetMovement>();
                                        return coin;
                                    });
    }

    static game::LevelSettings* Level(int index)
    {
        // The lookup is range checked: an index past the last level throws, and so does a negative
        // one, which the cast turns into a huge number.
        return game::LevelManager::levelSettings().at(static_cast<std::size_t>(index));
    }

    // Creates a widget with a fixed rectangle. A null parent makes it a root object. The active
    // flag goes into the creation call, so a hidden screen is not active even for a moment before
    // its components are added.
    static engine::GameObject* Node(const char* name, engine::GameObject* parent,
                                    engine::Vector2 position = {}, engine::Vector2 size = {300, 120},
                                    bool active = true)
    {
        engine::GameObject* object =
            engine::GameObject::Create(name, parent ? &parent->transform : nullptr, active);
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->anchoredPosition = position;
        rect->sizeDelta = size;
        return object;
    }

    // The screen for a battle of level `levelIndex` (0-based), which it selects.
    void Build(int levelIndex)
    {
        // Done before any widget exists, so a widget that asks for the current level while being
        // set up already gets this one.
        game::LevelManager::SelectLevel(Level(levelIndex));
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();

        hud = Node("HUD", canvas, {}, {1080, 1920});
        // This object has two roles: it shows the balance, and it is the target the reward's coins
        // fly to.
        engine::GameObject* coins = Node("Coins Text", hud, {300, 850});
        coinsText = coins->AddComponent<engine::Text>();
        coins->AddComponent<game::CurrencyDisplay>();
        // A child of the canvas, not of the HUD, so hiding the HUD does not hide the bar and the
        // switcher is given both.
        progressBar = Node("Level Progress Bar", canvas, {0, 780});
        engine::GameObject* menu = Node("Menu Button", hud, {-400, 850}, {120, 120});
        menuButton = menu->AddComponent<engine::Button>();
        menu->AddComponent<game::ExitToMenuButton>();
        // A bare rectangle with no drawer logic; what can be observed on it is whether it is
        // shown.
        drawer = Node("Upgrade Screen", canvas, {0, -700}, {1080, 500});

        // Starts hidden. Its children are created active, so they appear together with it and need
        // no switching of their own.
        winScreen = Node("Win Screen", canvas, {}, {1080, 1920}, false);
        rewardText = Node("Reward Text", winScreen, {0, 200})->AddComponent<engine::Text>();
        claimButton = Node("Claim Button", winScreen, {0, -200});
        claimButton->AddComponent<engine::Button>();
        tapToContinue = Node("Tap To Continue Button", winScreen, {0, -400});
        tapToContinue->AddComponent<engine::Button>();
        // Added while the win screen is still inactive, which leaves time to set the references
        // below before the screen is first shown.
        reward = winScreen->AddComponent<game::Reward>();
        reward->rewardText = rewardText;
        reward->claimButton = claimButton;
        reward->tapToContinueButton = tapToContinue;
        reward->coinsHolder = Node("Coins Holder", winScreen, {}, {1080, 1920});
        reward->fxHolder = Node("FX Holder", winScreen, {}, {1080, 1920});
        reward->coinsTarget = coins;
        // A template name, not an object: the coin is looked up under the name registered in
        // SetUp.
        reward->targetMovementPrefab = CoinTemplate;

        loseScreen = Node("Lose Screen", canvas, {}, {1080, 1920}, false);
        engine::GameObject* label = Node("Reward Label", loseScreen, {0, 200});
        rewardLabel = label->AddComponent<engine::Text>();
        rewardDisplay = label->AddComponent<game::RewardDisplayText>();
        engine::GameObject* restart = Node("Restart Button", loseScreen, {0, -200});
        // Has no script of its own, unlike the menu button; it is passed to the switcher below.
        restartButton = restart->AddComponent<engine::Button>();

        previewScreen = Node("Preview Unlocked Screen", canvas, {}, {1080, 1920}, false);
        unlocked = previewScreen->AddComponent<game::UICharacterUnlocked>();
        // Inactive in its own right, so showing the preview screen is not enough to reveal the
        // holder.
        unlocked->previewHolder = Node("Preview Holder", previewScreen, {}, {600, 600}, false);
        unlocked->unitPreviewSpawnPoint =
            engine::GameObject::Create("Unit Preview Spawn Point", &previewScreen->transform);

        // Inactive until wired: it subscribes when it is enabled.
        engine::GameObject* switcher = engine::GameObject::Create("Gameplay Screen", nullptr, false);
        screen = switcher->AddComponent<game::UIGameplay>();
        screen->winScreen = winScreen;
        screen->loseScreen = loseScreen;
        screen->upgradeScreen = drawer;
        screen->previewUnlockedScreen = previewScreen;
        screen->levelProgressBar = progressBar;
        screen->HUD = hud;
        screen->uiCharacterUnlocked = unlocked;
        screen->restartButton = restartButton;
        // Has to stay the last step: any reference set after this line would be missing when the
        // component is enabled.
        switcher->SetActive(true);
    }

    static void Earn(float amount)
    {
        // Booked as an earning, the kind of gain a battle brings in, so listeners that tell gains
        // apart treat it as such.
        game::GameCurrencyManager::AddCurrency(amount, game::CurrencyGain::Earning);
    }
    // Publishes the end-of-level event directly, so no gates and no walking unit are needed.
    static void Win() { game::PubSubManager::Publish(game::EndOfLevelReachedEvent{}); }
    // Raises the signal without killing anyone; units that exist at that point stay as they are.
    static void Lose() { game::UnitManager::onAllUnitsDead().Invoke(); }
    static float Balance() { return game::GameCurrencyManager::CurrencyAmount(); }
};

} // namespace testing_support
