#pragma once
// GameCurrencyManager: the game's one soft currency. Holds the amount (with a fraction inside),
// applies the gain multiplier, counts the battle's earnings, tells listeners about every change and
// formats amounts for display with magnitude suffixes ("1.5K").
//
// Every gain and spending goes through SetCurrencyAmount (read CurrencyAmount, add or subtract, set
// the result) or AddCurrency. The amount is queued for saving under "TMP_CA" inside every change that
// moves it (the save writer batches a burst of kills into one transaction, and a purchase's group
// takes the save with it) and again whenever the app goes offline (loses focus or is paused).
//
// A won battle's reward is owed from the win on: OweSessionReward saves the battle's earnings as owed
// ("TMP_CO") in the win's own save group, a reset that claims them keeps them owed while their coins
// fly, and every payout lowers the debt in the same commit as it raises the amount. Whatever a run
// still owes when it ends (killed, crashed, quit before the coins arrived) is paid at the next launch.

#include "Corvel/Systems/CurrencySystem/CurrencyDisplaySettings.h"
#include "Corvel/Systems/CurrencySystem/GameCurrencySettings.h"
#include "engine/core/Event.h"

#include <span>
#include <string>

namespace game
{

// What a gain is. Earnings are what play brings in: they meet the multiplier and count into the
// battle's earnings, which the end-of-battle reward pays out. A gift is paid as it is and counts into
// nothing: the tutorial's gift and the debug console's money, which would otherwise be paid a second
// time by the reward. A payout is a gift that pays coins a won battle owes (the reward's own coins,
// whose amount was counted when it was earned): it also lowers what is owed.
enum class CurrencyGain
{
    Earning,
    Gift,
    Payout,
};

class GameCurrencyManager
{
public:
    // Launch initializer: loads "Game Currency System/Settings", sets the multiplier to 1, restores the
    // saved amount and saves it on every went-offline notification from then on.
    static void Initialize();

    // The amount truncated toward zero (the fraction is dropped).
    static float CurrencyAmount();
    // Applies a change: the amount never goes below 0; a gain is multiplied by CurrencyMultiplier and
    // counted into SessionCurrencyAmount; listeners hear (new amount, applied change), also when the
    // change is 0. A value that is not finite is refused with a log error and nothing changes.
    static void SetCurrencyAmount(float value);
    // Adds `amount` to the amount as it is held (its fraction kept), as an earning (the same as
    // SetCurrencyAmount of the held amount plus `amount`) or as a gift (no multiplier, not counted).
    // A negative amount spends; the amount still never goes below 0.
    static void AddCurrency(float amount, CurrencyGain gain = CurrencyGain::Earning);

    static float CurrencyMultiplier();
    static void SetCurrencyMultiplier(float multiplier);

    // What was gained (after the multiplier) since the last reset: the battle's earnings.
    static float SessionCurrencyAmount();
    // Sets the battle's earnings to 0. When they were owed (a win), their whole coins stay owed until
    // payouts bring them in: the reward screens reset as they claim, then pay the coins out.
    static void ResetSessionCurrencyAmount();
    // Sets the battle's earnings to 0 and forgives what they owed: a new battle starts without the
    // last one's unclaimed reward, as it always has.
    static void DiscardSessionCurrencyAmount();
    // The battle was won: its earnings (and what the squad earns on behind the win screen, while the
    // state is LevelComplete) are owed until claimed.
    static void OweSessionReward();
    // Whole coins owed and not yet paid.
    static float OwedAmount();

    // (new amount, change applied). Listeners run synchronously inside the setter.
    static engine::Event<float, float>& OnGameCurrencyChange();

    // The display text of an amount with the loaded magnitude table; also kept as DisplayString().
    static std::string GetDisplayString(float number);
    // The same rule with a given table (ascending amounts): below 0.1 or from 1 up no decimals, in
    // between one; from the first threshold up the number divided by the largest threshold it reaches,
    // one decimal and the suffix. The threshold is chosen on the rounded text, so 999 960 shows as
    // "1.0M", never "1000.0K".
    static std::string GetDisplayString(float number, std::span<const CurrencyDisplaySettings> table);
    // The last result of GetDisplayString(number).
    static const std::string& DisplayString();

private:
    static void ApplyCurrencyAmount(float value, CurrencyGain gain);
    static void SaveCurrencyAmount();
    static void SaveOwedAmount();
    static void HandleGoToOffline();
};

} // namespace game
