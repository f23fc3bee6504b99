#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"

#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Corvel/Systems/OfflineSystem/OfflineManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Utilities/CorvelSaveKeys.h"
#include "Corvel/Utilities/NumberFormat.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace game
{

namespace
{
constexpr const char* SettingsPath = "Game Currency System/Settings";

struct CurrencyState
{
    GameCurrencySettings* settings = nullptr;
    float currencyAmount = 0.0f;
    float currencyMultiplier = 1.0f;
    float sessionCurrencyAmount = 0.0f;
    // Whether the earnings are owed (a won battle's, not yet claimed) and their whole coins as owed,
    // and the claimed coins still on their way into the counter.
    bool sessionOwed = false;
    float owedReward = 0.0f;
    float inFlight = 0.0f;
    std::string displayString;
    engine::Event<float, float> onGameCurrencyChange;
    engine::Subscription goToOffline;
};

CurrencyState& State()
{
    return engine::WorldState<CurrencyState>::Get();
}

// The plain patterns: "0" below 0.1 and from 1 up, "0.0" in between.
float Whole(float amount)
{
    return std::isfinite(amount) && amount > 0.0f ? std::floor(amount) : 0.0f;
}

RoundedNumber PlainText(float number)
{
    if (number < 0.1f || std::fabs(number) >= 1.0f)
    {
        return NumberFormat::Fixed(number, 0, 0);
    }
    return NumberFormat::Fixed(number, 1, 1);
}
} // namespace

void GameCurrencyManager::Initialize()
{
    CurrencyState& state = State();
    state.settings = engine::Assets::Load<GameCurrencySettings>(SettingsPath);
    state.currencyMultiplier = 1.0f;

    // The saved amount is the balance the player already had, not a gain: it neither meets the
    // multiplier nor counts into the session's earnings (which the reward screen would pay out again).
    float saved = SaveManager::Load<float>(CorvelSaveKeys::CurrencyAmount, 0.0f);
    if (!std::isfinite(saved) || saved < 0.0f)
    {
        engine::Log::Error("currency", "saved amount under \"{}\" is {}; starting from 0",
                           CorvelSaveKeys::CurrencyAmount, saved);
        saved = 0.0f;
    }
    float delta = saved - state.currencyAmount;
    state.currencyAmount = saved;
    state.onGameCurrencyChange.Invoke(state.currencyAmount, delta);

    state.sessionOwed = false;
    state.owedReward = 0.0f;
    state.inFlight = 0.0f;

    state.goToOffline.Reset();
    state.goToOffline = OfflineManager::OnGoToOffline().Add(
        engine::Action<>::Bind<&GameCurrencyManager::HandleGoToOffline>());

    // A run that ended before its reward's coins arrived left them owed: they are paid now, in one
    // commit with the debt cleared.
    const float owed = Whole(SaveManager::Load<float>(CorvelSaveKeys::CurrencyOwed, 0.0f));
    if (owed > 0.0f)
    {
        engine::Log::Info("currency", "paying {} coins the last run's reward still owed", owed);
        SaveManager::Group payment;
        state.inFlight = owed;
        AddCurrency(owed, CurrencyGain::Payout);
    }
}

float GameCurrencyManager::CurrencyAmount()
{
    return std::trunc(State().currencyAmount);
}

void GameCurrencyManager::SetCurrencyAmount(float value)
{
    ApplyCurrencyAmount(value, CurrencyGain::Earning);
}

void GameCurrencyManager::AddCurrency(float amount, CurrencyGain gain)
{
    if (!std::isfinite(amount))
    {
        engine::Log::Error("currency", "refused to add {}; the amount stays {}", amount,
                           State().currencyAmount);
        return;
    }
    ApplyCurrencyAmount(State().currencyAmount + amount, gain);
}

void GameCurrencyManager::ApplyCurrencyAmount(float value, CurrencyGain gain)
{
    CurrencyState& state = State();
    if (!std::isfinite(value))
    {
        engine::Log::Error("currency", "refused to set the amount to {}; it stays {}", value,
                           state.currencyAmount);
        return;
    }
    const bool earning = gain == CurrencyGain::Earning;
    float target = std::max(value, 0.0f);
    float delta = target - state.currencyAmount;
    float next = target;
    if (delta > 0.0f && earning)
    {
        delta *= state.currencyMultiplier;
        next = state.currencyAmount + delta;
    }
    if (!std::isfinite(next))
    {
        engine::Log::Error("currency", "refused a gain of {} that overflows the amount {}", delta,
                           state.currencyAmount);
        return;
    }
    if (delta > 0.0f && earning)
    {
        state.sessionCurrencyAmount += delta;
    }
    // Without a multiplied gain the amount lands exactly on the value asked for (adding the delta
    // back could round it off by a bit).
    const bool changed = next != state.currencyAmount;
    state.currencyAmount = next;
    const bool settles = gain == CurrencyGain::Payout && state.inFlight > 0.0f;
    // Behind the win screen the squad shoots on, and what it earns there belongs to the reward.
    const bool owedGrows = earning && delta > 0.0f && state.sessionOwed &&
                           GameStateManager::CurrentState() == GameState::LevelComplete;
    // The amount and the debt change in one commit: a crash between them pays twice or not at all.
    std::optional<SaveManager::Group> both;
    if (changed && (settles || owedGrows))
    {
        both.emplace();
    }
    // Saved here, synchronously, so a purchase that groups its saves gets this one inside its group.
    if (changed)
    {
        SaveCurrencyAmount();
    }
    if (settles)
    {
        state.inFlight = std::max(0.0f, state.inFlight - std::max(delta, 0.0f));
        SaveOwedAmount();
    }
    else if (owedGrows)
    {
        state.owedReward = Whole(state.sessionCurrencyAmount);
        SaveOwedAmount();
    }
    state.onGameCurrencyChange.Invoke(state.currencyAmount, delta);
}

float GameCurrencyManager::CurrencyMultiplier()
{
    return State().currencyMultiplier;
}

void GameCurrencyManager::SetCurrencyMultiplier(float multiplier)
{
    State().currencyMultiplier = multiplier;
}

float GameCurrencyManager::SessionCurrencyAmount()
{
    return State().sessionCurrencyAmount;
}

void GameCurrencyManager::ResetSessionCurrencyAmount()
{
    CurrencyState& state = State();
    const bool owed = state.sessionOwed;
    if (owed)
    {
        state.inFlight += state.owedReward;
        state.owedReward = 0.0f;
        state.sessionOwed = false;
    }
    state.sessionCurrencyAmount = 0.0f;
    if (owed)
    {
        SaveOwedAmount();
    }
}

void GameCurrencyManager::DiscardSessionCurrencyAmount()
{
    CurrencyState& state = State();
    const bool owed = state.sessionOwed;
    state.sessionOwed = false;
    state.owedReward = 0.0f;
    state.sessionCurrencyAmount = 0.0f;
    if (owed)
    {
        SaveOwedAmount();
    }
}

void GameCurrencyManager::OweSessionReward()
{
    CurrencyState& state = State();
    state.sessionOwed = true;
    state.owedReward = Whole(state.sessionCurrencyAmount);
    SaveOwedAmount();
}

float GameCurrencyManager::OwedAmount()
{
    const CurrencyState& state = State();
    return state.inFlight + state.owedReward;
}

engine::Event<float, float>& GameCurrencyManager::OnGameCurrencyChange()
{
    return State().onGameCurrencyChange;
}

std::string GameCurrencyManager::GetDisplayString(float number)
{
    CurrencyState& state = State();
    std::span<const CurrencyDisplaySettings> table;
    if (state.settings)
    {
        table = state.settings->currencyDisplaySettings;
    }
    state.displayString = GetDisplayString(number, table);
    return state.displayString;
}

std::string GameCurrencyManager::GetDisplayString(float number,
                                                  std::span<const CurrencyDisplaySettings> table)
{
    if (!std::isfinite(number))
    {
        number = 0.0f;
    }
    int entry = -1;
    for (int i = static_cast<int>(table.size()) - 1; i >= 0; --i)
    {
        if (table[static_cast<std::size_t>(i)].amount <= number)
        {
            entry = i;
            break;
        }
    }
    // The threshold is picked before rounding; when the rounded text reaches the next threshold
    // (999.6 -> "1000", 999 960 -> "1000.0K") the next entry shows it instead. "Reaches" compares
    // texts in the same unit: the float thresholds are not exact powers of ten (1e21f / 1e18f is
    // 1000.00006), so comparing the raw numbers would miss some.
    auto text = [&](int index, float value)
    {
        return index < 0 ? PlainText(value)
                         : NumberFormat::Fixed(value / table[static_cast<std::size_t>(index)].amount, 1, 1);
    };
    RoundedNumber shown = text(entry, number);
    for (std::size_t next = static_cast<std::size_t>(entry + 1); next < table.size(); ++next)
    {
        if (shown.value < text(entry, table[next].amount).value)
        {
            break;
        }
        entry = static_cast<int>(next);
        shown = text(entry, number);
    }
    return entry < 0 ? shown.text : shown.text + table[static_cast<std::size_t>(entry)].suffix;
}

const std::string& GameCurrencyManager::DisplayString()
{
    return State().displayString;
}

void GameCurrencyManager::SaveCurrencyAmount()
{
    SaveManager::Save<float>(CorvelSaveKeys::CurrencyAmount, State().currencyAmount);
}

void GameCurrencyManager::HandleGoToOffline()
{
    SaveCurrencyAmount();
    // An app in the background may be killed there: fold the journal into the file while it can.
    SaveManager::Checkpoint();
}

void GameCurrencyManager::SaveOwedAmount()
{
    SaveManager::Save<float>(CorvelSaveKeys::CurrencyOwed, OwedAmount());
}

} // namespace game
