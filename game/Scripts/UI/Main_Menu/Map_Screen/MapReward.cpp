/*
 * Turns the session's leftover earnings into coins that fly across the menu, paying them share by
 * share. GetReward appends a Shower, SpawnCoins makes its coins over time, and HandleCoinArrived
 * pays a share as its coin lands. PayRest can cut in at any moment, on disable, destroy, pause or
 * quit. Both ways go through TakeShare, whose paid marks keep a share from being paid twice, and
 * end in SettleWhenPaid, which lets the spot go.
 */
#include "Scripts/UI/Main_Menu/Map_Screen/MapReward.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Scripts/Game/World_Map/LevelSpot.h"
#include "Scripts/UI/Gameplay/Reward.h"
#include "Scripts/UI/Widgets/UIScreenPoint.h"
#include "Scripts/UI/Widgets/UITargetMovement.h"
#include "engine/assets/Templates.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <cmath>

namespace game
{

namespace
{
constexpr float MinFlightTime = 0.4f;
constexpr float MaxFlightTime = 0.6f;
constexpr float MinAppearTime = 0.3f;
constexpr float MaxAppearTime = 0.5f;

// Rounds down to whole coins: 12.7 gives 12, while negative, NaN and infinite amounts give 0 and
// so no coins.
float WholeAmount(float amount)
{
    return std::isfinite(amount) && amount > 0.0f ? std::floor(amount) : 0.0f;
}
} // namespace

float MapReward::TakeEarnings()
{
    const float amount = WholeAmount(GameCurrencyManager::SessionCurrencyAmount());
    GameCurrencyManager::ResetSessionCurrencyAmount();
    return amount;
}

void MapReward::GetReward(LevelSpot& spot)
{
    // Taken now: whatever happens from here on, this amount is paid once and nothing else pays it.
    const float amount = TakeEarnings();
    Shower shower;
    shower.spot = &spot;
    shower.amount = amount;
    shower.count = amount > 0.0f ? std::max(coinCount, 1) : 0;
    shower.paid.assign(static_cast<std::size_t>(shower.count), false);
    // Held before any path can settle the shower, because SettleWhenPaid releases this hold, at
    // once when there is nothing to pay.
    spot.HoldShownState();
    showers.push_back(std::move(shower));
    const std::size_t index = showers.size() - 1;
    if (amount <= 0.0f)
    {
        SettleWhenPaid(showers[index]);
        return;
    }
    if (coinCount < 1)
    {
        // The count was raised to 1 above, so the amount is a single share. PayRest also pays
        // whatever earlier showers still owe.
        PayRest();
        return;
    }
    StartRoutine(SpawnCoins(index));
}

// Works by index, not by reference: another GetReward during a wait may grow the vector and move
// the showers.
engine::Routine MapReward::SpawnCoins(std::size_t index)
{
    co_await engine::WaitForSecondsRealtime{SpawnDelay};
    // The screen's centre stands in when the spot or the main camera is gone after the delay.
    engine::Vector2 origin{static_cast<float>(engine::Screen::Width()) * 0.5f,
                           static_cast<float>(engine::Screen::Height()) * 0.5f};
    if (LevelSpot* spot = showers[index].spot.Get())
    {
        if (engine::Camera* camera = engine::Camera::Main())
        {
            const engine::Vector3 point = camera->WorldToScreenPoint(spot->GetTransform().Position());
            origin = {point.x, point.y};
        }
    }
    const float width = static_cast<float>(engine::Screen::Width());
    origin =
        origin + engine::Vector2{offset.x * width, offset.y * static_cast<float>(engine::Screen::Height())};
    coinSpawnSfx.Play();
    engine::Random& random = engine::Random::Shared();
    const engine::ObjectRef<MapReward> self(this);
    for (int i = 0; i < showers[index].count; ++i)
    {
        // The wait comes before the first coin too, so ten coins leave from about 0.94 to 1.3 s
        // after GetReward.
        co_await engine::WaitForSecondsRealtime{CoinInterval};
        if (showers[index].paid[static_cast<std::size_t>(i)])
        {
            continue; // paid already (PayRest)
        }
        engine::Transform* holder = coinsHolder ? &coinsHolder->transform : nullptr;
        engine::GameObject* coin =
            coinPrefab.empty() ? nullptr
                               : engine::Templates::Instantiate(coinPrefab, {origin.x, origin.y, 0.0f},
                                                                engine::Quaternion::Identity(), holder);
        UITargetMovement* movement = coin ? coin->GetComponent<UITargetMovement>() : nullptr;
        // Without a coin that can fly, the share is paid right here; the empty reference skips the
        // landing effect and sound.
        if (!movement)
        {
            if (coin)
            {
                engine::World::Destroy(coin);
            }
            HandleCoinArrived(index, i, {});
            continue;
        }
        ++spawnedCoins;
        UIScreenPoint::Set(*coin, origin);
        // Both axes scale with the width, so the scatter stays a circle: radius 0.1 on a screen
        // 1080 pixels wide reaches 108 pixels.
        const engine::Vector2 scatter = random.InsideUnitCircle() * (radius * width);
        const engine::Vector3 stop{origin.x + scatter.x, origin.y + scatter.y, 0.0f};
        const float time = random.Range(MinFlightTime, MaxFlightTime);
        const float appearTime = random.Range(MinAppearTime, MaxAppearTime);
        const engine::ObjectRef<engine::GameObject> coinRef(coin);
        movement->Init(coinsDestination ? &coinsDestination->transform : nullptr, stop, time, appearTime,
                       [self, index, i, coinRef]
                       {
                           // A coin can outlive this component. OnDestroy has paid its share by
                           // then, so the coin only has to be removed.
                           if (MapReward* reward = self.Get())
                           {
                               reward->HandleCoinArrived(index, i, coinRef);
                           }
                           else if (engine::GameObject* orphan = coinRef.Get())
                           {
                               engine::World::Destroy(orphan);
                           }
                       });
    }
}

void MapReward::HandleCoinArrived(std::size_t index, int coinIndex,
                                  engine::ObjectRef<engine::GameObject> coin)
{
    Shower& shower = showers[index];
    // A coin landing after PayRest gets 0 here, but still shows its effect and is destroyed.
    const float share = TakeShare(shower, coinIndex);
    if (engine::GameObject* coinObject = coin.Get())
    {
        UIScreenPoint::Spawn(coinCountFXPrefab, UIScreenPoint::Get(*coinObject), fxHolder.Get());
        engine::World::Destroy(coinObject);
        coinCountSfx.Play();
    }
    // A share can be 0: 3 over 10 coins pays 1 on coins 3, 6 and 9, counted from 0, and nothing on
    // the others.
    if (share > 0.0f)
    {
        // A gift: the amount was counted into the earnings when it was earned.
        GameCurrencyManager::AddCurrency(share, CurrencyGain::Gift);
    }
    SettleWhenPaid(shower);
}

float MapReward::TakeShare(Shower& shower, int index)
{
    if (shower.count < 1)
    {
        // No coins: the whole amount is one share.
        if (shower.settled || shower.paidCount > 0)
        {
            return 0.0f;
        }
        shower.paidCount = 1;
        return shower.amount;
    }
    if (index < 0 || index >= shower.count || shower.paid[static_cast<std::size_t>(index)])
    {
        return 0.0f;
    }
    shower.paid[static_cast<std::size_t>(index)] = true;
    ++shower.paidCount;
    return Reward::CoinShare(shower.amount, index, shower.count);
}

// Sums the open shares of unsettled showers, adds them, and only then settles, so a spot is
// released after its money is in. A second call finds nothing left, so a disable followed by a
// destroy pays once.
void MapReward::PayRest()
{
    float rest = 0.0f;
    for (Shower& shower : showers)
    {
        if (shower.settled)
        {
            continue;
        }
        // The lower bound of 1 gives a shower without coins one pass, for TakeShare's single
        // share.
        for (int i = 0; i < std::max(shower.count, 1); ++i)
        {
            rest += TakeShare(shower, i);
        }
    }
    // One change for all of it: one notification and one save.
    if (rest > 0.0f)
    {
        GameCurrencyManager::AddCurrency(rest, CurrencyGain::Gift);
    }
    for (Shower& shower : showers)
    {
        SettleWhenPaid(shower);
    }
}

void MapReward::SettleWhenPaid(Shower& shower)
{
    // Counts shares rather than money, since a share of 0 has to be taken as well.
    const bool whole = shower.amount <= 0.0f || shower.paidCount >= std::max(shower.count, 1);
    if (shower.settled || !whole)
    {
        return;
    }
    // Set before the release, so one hold gets one release however often this is called.
    shower.settled = true;
    if (LevelSpot* spot = shower.spot.Get())
    {
        spot->ReleaseShownState();
    }
}

// Adds up what TakeShare would still hand out, without marking anything as paid.
float MapReward::UnpaidAmount() const
{
    float unpaid = 0.0f;
    for (const Shower& shower : showers)
    {
        if (shower.settled)
        {
            continue;
        }
        if (shower.count < 1)
        {
            unpaid += shower.paidCount > 0 ? 0.0f : shower.amount;
            continue;
        }
        for (int i = 0; i < shower.count; ++i)
        {
            unpaid += shower.paid[static_cast<std::size_t>(i)]
                          ? 0.0f
                          : Reward::CoinShare(shower.amount, i, shower.count);
        }
    }
    return unpaid;
}

void MapReward::OnDisable()
{
    PayRest();
}

void MapReward::OnDestroy()
{
    PayRest();
}

// An app sent to the background may be killed there without another word.
void MapReward::OnApplicationPause(bool paused)
{
    // Coming back needs no work: SpawnCoins skips the coins marked paid in the meantime.
    if (paused)
    {
        PayRest();
    }
}

void MapReward::OnApplicationQuit()
{
    PayRest();
}

} // namespace game
