/*
 * Turns the battle's session earnings into a claimed amount and pays it out in ten shares.
 * ClaimReward takes the earnings and SpawnCoins launches a coin per share; each landing comes back
 * through HandleCoinArrived. Hiding, destruction, pausing, quitting and PayAllInFlight go through
 * PayRest instead. All these paths draw on TakeShare, whose paid flags let a share out once, and
 * the continue button appears when all ten are out.
 */
#include "Scripts/UI/Gameplay/Reward.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Scripts/UI/Widgets/UIScreenPoint.h"
#include "Scripts/UI/Widgets/UITargetMovement.h"
#include "engine/assets/Templates.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game
{

namespace
{
// Kept in the world's state, so PayAllInFlight reaches the enabled rewards without a scene search.
struct RewardRegistry
{
    std::vector<engine::ObjectRef<Reward>> enabled;
};

std::vector<engine::ObjectRef<Reward>>& EnabledRewards()
{
    return engine::WorldState<RewardRegistry>::Get().enabled;
}

// The offer as whole coins: what the label shows and the claim pays.
float WholeAmount(float amount)
{
    // Turns 152.75 into 152; negative, infinite and NaN amounts become 0, so no bad number reaches
    // the balance.
    return std::isfinite(amount) && amount > 0.0f ? std::floor(amount) : 0.0f;
}

void SetActive(const engine::ObjectRef<engine::GameObject>& object, bool active)
{
    if (engine::GameObject* target = object.Get())
    {
        target->SetActive(active);
    }
}

constexpr float MinFlightTime = 0.4f;
constexpr float MaxFlightTime = 0.6f;
constexpr float MinAppearTime = 0.3f;
constexpr float MaxAppearTime = 0.5f;
} // namespace

float Reward::CoinShare(float amount, int index, int count)
{
    if (count <= 0 || index < 0 || index >= count)
    {
        return 0.0f;
    }
    // In double, where the products stay exact for any whole amount a float holds up to 2^24 and
    // the floors therefore add up to the amount itself.
    const double whole = std::floor(static_cast<double>(amount));
    // Each share is the step between two running totals, so rounding never loses a coin. For 25
    // over 10 the totals run 0, 2, 5, 7, 10 and the shares 2, 3, 2, 3; for 7 over 10 some shares
    // are 0.
    const double upper = std::floor(static_cast<double>(index + 1) * whole / count);
    const double lower = std::floor(static_cast<double>(index) * whole / count);
    return static_cast<float>(upper - lower);
}

float Reward::TakeEarnings(float multiplier)
{
    // Read before the reset below, which also discards the fraction: earnings of 33 times 1.5 make
    // 49.5 and pay 49.
    const float amount = WholeAmount(GameCurrencyManager::SessionCurrencyAmount() * multiplier);
    GameCurrencyManager::ResetSessionCurrencyAmount();
    return amount;
}

void Reward::PayInShares(float amount, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Small amounts leave some shares at 0; skipping them avoids a currency change that
        // changes nothing.
        if (const float share = CoinShare(amount, i, count); share > 0.0f)
        {
            GameCurrencyManager::AddCurrency(share, CurrencyGain::Gift);
        }
    }
}

engine::Vector2 Reward::SpawnArea() const
{
    return {screenSpawnArea.x * static_cast<float>(engine::Screen::Width()),
            screenSpawnArea.y * static_cast<float>(engine::Screen::Height())};
}

void Reward::Awake()
{
    if (engine::GameObject* button = claimButton.Get())
    {
        if (engine::Button* click = button->GetComponent<engine::Button>())
        {
            claimClick = click->onClick.Add<&Reward::ClaimReward>(this);
        }
    }
}

void Reward::OnEnable()
{
    // Registered even when already claimed, so that each OnDisable has its matching entry to
    // remove.
    EnabledRewards().emplace_back(this);
    // Shown again after the claim, the screen keeps the claimed amount and its buttons; going on
    // would offer later earnings and bring the claim button back.
    if (claimed)
    {
        return;
    }
    // Only read here, not reset, so an unclaimed offer stays in the session earnings.
    rewardAmount = GameCurrencyManager::SessionCurrencyAmount() * rewardMultiplier;
    if (engine::Text* label = rewardText.Get())
    {
        label->text = GameCurrencyManager::GetDisplayString(WholeAmount(rewardAmount));
    }
    SetActive(tapToContinueButton, false);
    SetActive(claimButton, true);
}

void Reward::OnDisable()
{
    PayRest();
    auto& rewards = EnabledRewards();
    rewards.erase(std::remove(rewards.begin(), rewards.end(), engine::ObjectRef<Reward>(this)),
                  rewards.end());
}

void Reward::OnDestroy()
{
    // Repeating this after OnDisable is harmless: once all shares are paid, PayRest returns at
    // once.
    PayRest();
    claimClick.Reset();
    // The squad shoots on behind a claimed win; what it earned since belongs to this win, which its
    // claim paid, so the map does not pay it again.
    if (claimed)
    {
        GameCurrencyManager::ResetSessionCurrencyAmount();
    }
}

// An app sent to the background may be killed there without another word.
void Reward::OnApplicationPause(bool paused)
{
    if (paused)
    {
        PayRest();
    }
}

void Reward::OnApplicationQuit()
{
    PayRest();
}

void Reward::ClaimReward()
{
    if (claimed)
    {
        return;
    }
    // Set before the coins go out, since SpawnCoins, TakeShare and PayRest all refuse to work on
    // an unclaimed reward.
    claimed = true;
    // Taken now, not when the screen showed: earnings counted since then belong to this claim too.
    rewardAmount = GameCurrencyManager::SessionCurrencyAmount() * rewardMultiplier;
    // Must follow the line above, because it resets the earnings that line reads. The shares are
    // cut from this whole amount, while rewardAmount keeps its fraction.
    claimedAmount = TakeEarnings(rewardMultiplier);
    if (engine::Text* label = rewardText.Get())
    {
        label->text = GameCurrencyManager::GetDisplayString(claimedAmount);
    }
    SetActive(claimButton, false);
    SpawnCoins();
}

void Reward::SpawnCoins()
{
    if (!claimed || coinsSent)
    {
        return;
    }
    coinsSent = true;
    const engine::GameObject* label = rewardText ? &rewardText->GetGameObject() : nullptr;
    const engine::Vector2 origin = label ? UIScreenPoint::Get(*label) : engine::Vector2{};
    const engine::Vector2 area = SpawnArea();
    engine::Transform* holder = coinsHolder ? &coinsHolder->transform : nullptr;
    engine::Transform* target = coinsTarget ? &coinsTarget->transform : nullptr;
    engine::Random& random = engine::Random::Shared();
    // The landing callback can outlive this reward, so it holds a reference it can test rather
    // than a bare pointer.
    const engine::ObjectRef<Reward> self(this);

    for (int i = 0; i < CoinCount; ++i)
    {
        engine::GameObject* coin = nullptr;
        UITargetMovement* movement = nullptr;
        if (!targetMovementPrefab.empty())
        {
            coin = engine::Templates::Instantiate(targetMovementPrefab, {origin.x, origin.y, 0.0f},
                                                  engine::Quaternion::Identity(), holder);
            movement = coin ? coin->GetComponent<UITargetMovement>() : nullptr;
        }
        if (!movement)
        {
            if (coin)
            {
                engine::World::Destroy(coin);
            }
            // A coin that cannot fly pays its share on the spot, so the total stays whole even if
            // only some coins fail.
            GameCurrencyManager::AddCurrency(TakeShare(i), CurrencyGain::Gift);
            continue;
        }
        UIScreenPoint::Set(*coin, origin);
        const float x = random.Range(-area.x, area.x);
        const float y = random.Range(-area.y, area.y);
        // The vertical spread is halved: on a screen 1000 pixels high, a fraction of 0.1 gives an
        // area of 100 and stops within 50 pixels of the label.
        const engine::Vector3 stop{origin.x + x, origin.y + y * 0.5f, 0.0f};
        // Separate random times per coin make the landings, and so the counter's steps, come one
        // after another.
        const float time = random.Range(MinFlightTime, MaxFlightTime);
        const float appearTime = random.Range(MinAppearTime, MaxAppearTime);
        const engine::ObjectRef<engine::GameObject> coinRef(coin);
        movement->Init(target, stop, time, appearTime,
                       [self, i, coinRef]
                       {
                           if (Reward* reward = self.Get())
                           {
                               reward->HandleCoinArrived(i, coinRef);
                           }
                           else if (engine::GameObject* orphan = coinRef.Get())
                           {
                               // With the reward gone there is nothing left to pay, since
                               // OnDestroy has settled the shares; only the coin is removed.
                               engine::World::Destroy(orphan);
                           }
                       });
    }
    UIScreenPoint::Spawn(coinSpawnFXPrefab, origin, fxHolder.Get());
    // Needed when every coin paid on the spot: no landing will follow to show the continue button.
    ShowWhenAllPaid();
}

void Reward::HandleCoinArrived(int index, engine::ObjectRef<engine::GameObject> coin)
{
    // Gives 0 if PayRest paid this share while the coin was in the air; the coin still plays its
    // effect and is destroyed, but adds nothing.
    const float share = TakeShare(index);
    engine::GameObject* coinObject = coin.Get();
    if (coinObject)
    {
        UIScreenPoint::Spawn(coinCountFXPrefab, UIScreenPoint::Get(*coinObject), fxHolder.Get());
        engine::World::Destroy(coinObject);
    }
    if (share > 0.0f)
    {
        GameCurrencyManager::AddCurrency(share, CurrencyGain::Gift);
    }
    ShowWhenAllPaid();
}

void Reward::PayRest()
{
    if (!claimed || paidCoins == CoinCount)
    {
        return;
    }
    float rest = 0.0f;
    for (int i = 0; i < CoinCount; ++i)
    {
        // Shares already landed add 0. With 25 claimed and the first four coins in (2 + 3 + 2 +
        // 3), the rest comes to 15.
        rest += TakeShare(i);
    }
    // One change for the whole rest: one notification and one save.
    if (rest > 0.0f)
    {
        GameCurrencyManager::AddCurrency(rest, CurrencyGain::Gift);
    }
    ShowWhenAllPaid();
}

void Reward::PayAllInFlight()
{
    // PayRest changes no registration, so the list can be walked as it is.
    for (const engine::ObjectRef<Reward>& reward : EnabledRewards())
    {
        if (Reward* live = reward.Get())
        {
            live->PayRest();
        }
    }
}

float Reward::TakeShare(int index)
{
    if (!claimed || index < 0 || index >= CoinCount || paid[static_cast<std::size_t>(index)])
    {
        return 0.0f;
    }
    // Marked before the caller adds the money, so a currency listener that leads back here cannot
    // draw the same share twice.
    paid[static_cast<std::size_t>(index)] = true;
    ++paidCoins;
    return CoinShare(claimedAmount, index, CoinCount);
}

void Reward::ShowWhenAllPaid()
{
    if (claimed && paidCoins == CoinCount)
    {
        SetActive(tapToContinueButton, true);
    }
}

} // namespace game
