#pragma once
// Reward: the win screen's claim-with-coins reward. Shown, it offers what this battle has earned
// (times rewardMultiplier); the claim takes the battle's earnings at that moment and pays them with
// ten coins that fly to the coin counter, each adding its whole share as it lands.
//
// Paid exactly once: the earnings are taken (reset) when the claim is pressed, not when the screen
// shows, so a win left without claiming is still there for the world map (and what the squad earns
// after a claim is not the map's to pay either); the coins pay as a gift
// (they are no new earnings); a second press pays nothing; leaving with coins in the air (the screen
// hidden, the scene going, the app quitting or going to the background, or PayAllInFlight before a
// scene load, which stops every tween) pays the rest at once. With A = floor(rewardAmount), what the label
// shows, coin i of n pays floor((i + 1)·A / n) − floor(i·A / n): whole coins that add up to A exactly.
//
// Positions are screen pixels (UIScreenPoint). Templates are resource paths built with
// engine::Templates; the coin's carries UITargetMovement. Without a coin template the coins pay at
// once.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

#include <array>
#include <string>

namespace engine
{
class GameObject;
class Text;
} // namespace engine

namespace game
{

class Reward : public engine::Behaviour
{
public:
    static constexpr int CoinCount = 10;

    // Authored.
    engine::ObjectRef<engine::Text> rewardText;
    // Clicking the claim button's engine::Button claims; it hides once pressed. The tap-to-continue
    // button shows once the last coin has paid.
    engine::ObjectRef<engine::GameObject> claimButton;
    engine::ObjectRef<engine::GameObject> tapToContinueButton;
    float rewardMultiplier = 1.0f;
    engine::ObjectRef<engine::GameObject> coinsHolder;
    engine::ObjectRef<engine::GameObject> fxHolder;
    // Fractions of the screen's width and height the coins spread over around the label.
    engine::Vector2 screenSpawnArea{0.25f, 0.1f};
    // Where the coins fly, normally the coin counter.
    engine::ObjectRef<engine::GameObject> coinsTarget;
    std::string targetMovementPrefab;
    std::string coinSpawnFXPrefab;
    std::string coinCountFXPrefab;

    // What the label offers: the battle's earnings times rewardMultiplier, read when shown and again
    // when claimed.
    float rewardAmount = 0.0f;

    // The spread in pixels: screenSpawnArea times the screen's size.
    engine::Vector2 SpawnArea() const;

    // The claim button: takes the earnings and sends the coins; nothing after the first press.
    void ClaimReward();
    // Sends a coin for every share not paid yet (ClaimReward does it once).
    void SpawnCoins();
    // Pays at once every share still in the air.
    void PayRest();
    // PayRest on every enabled reward of the world: before a scene load, which stops the coins.
    static void PayAllInFlight();

    bool IsClaimed() const { return claimed; }
    // The whole amount the claim pays (A); 0 before the claim.
    float ClaimedAmount() const { return claimedAmount; }
    int PaidCoins() const { return paidCoins; }

    // Coin `index` of `count`'s share of the whole amount `amount`.
    static float CoinShare(float amount, int index, int count);

    // The claim's game logic without its screen: takes the battle's earnings times `multiplier` as
    // whole coins (A), resets the earnings and returns A; and pays an amount taken so as `count` coins
    // pay it, share by share, each a gift.
    static float TakeEarnings(float multiplier);
    static void PayInShares(float amount, int count);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void HandleCoinArrived(int index, engine::ObjectRef<engine::GameObject> coin);
    // Marks a share paid and returns it; 0 when it was paid already.
    float TakeShare(int index);
    void ShowWhenAllPaid();

    engine::Subscription claimClick;
    std::array<bool, CoinCount> paid{};
    int paidCoins = 0;
    float claimedAmount = 0.0f;
    bool claimed = false;
    bool coinsSent = false;
};

} // namespace game
