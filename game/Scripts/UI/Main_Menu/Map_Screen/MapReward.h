#pragma once
// MapReward: pays a first win that no end screen paid, with a shower of coins from the level's spot
// on the map to the menu's coin counter.
//
// Paid exactly once: the win screen's claim takes (resets) the battle's earnings, so what is still
// there when the map shows a first win was never paid. GetReward takes it at once (whole coins, A)
// and resets it, so nothing pays it twice; after 0.9 s of real time coinCount coins leave the spot 40
// ms apart, and coin i of n pays floor((i + 1)·A / n) − floor(i·A / n) as it lands (n below 1 pays A
// at once; no earnings, no coins). The routine and the coins belong to the menu: this component
// disabled or destroyed (the menu left, a scene load stopping every tween), the app paused or
// quitting, pays what is still unpaid at once. The spot's shown state is held until its reward is
// paid whole.
//
// Positions are screen pixels (UIScreenPoint); the spawn point is the spot projected by the main
// camera plus offset × the screen's size. Templates are resource paths (the coin's carries
// UITargetMovement); without a coin template the coins pay as they would have left.

#include "Scripts/Game/SFX/SFX.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{

class LevelSpot;

class MapReward : public engine::Behaviour
{
public:
    static constexpr float SpawnDelay = 0.9f;
    static constexpr float CoinInterval = 0.04f;

    // Authored.
    int coinCount = 10;
    // Fraction of the screen's width the coins scatter over before they fly.
    float radius = 0.1f;
    // Fractions of the screen's width and height from the spot.
    engine::Vector2 offset;
    engine::ObjectRef<engine::GameObject> coinsDestination;
    SFX coinSpawnSfx;
    SFX coinCountSfx;
    std::string coinPrefab;
    std::string coinCountFXPrefab;
    engine::ObjectRef<engine::GameObject> coinsHolder;
    engine::ObjectRef<engine::GameObject> fxHolder;

    // Takes the battle's unpaid earnings and pays them in coins from `spot`.
    void GetReward(LevelSpot& spot);
    // The taking without the screen: the battle's earnings as whole coins (A), reset; returns A.
    static float TakeEarnings();
    // Pays at once every share not paid yet.
    void PayRest();

    // Whole coins taken by rewards and not paid yet.
    float UnpaidAmount() const;
    // Coins made so far by every reward of this component.
    int SpawnedCoins() const { return spawnedCoins; }

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct Shower
    {
        engine::ObjectRef<LevelSpot> spot;
        float amount = 0.0f;
        int count = 0;
        std::vector<bool> paid;
        int paidCount = 0;
        bool settled = false;
    };

    engine::Routine SpawnCoins(std::size_t shower);
    void HandleCoinArrived(std::size_t shower, int index, engine::ObjectRef<engine::GameObject> coin);
    // Marks a share paid and returns it; 0 when it was paid already.
    float TakeShare(Shower& shower, int index);
    // Lets the spot save its shown state once the whole amount is paid.
    void SettleWhenPaid(Shower& shower);

    std::vector<Shower> showers;
    int spawnedCoins = 0;
};

} // namespace game
