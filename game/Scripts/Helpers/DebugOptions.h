#pragma once
// DebugOptions: the game's entries in the debug console (engine::DebugConsole). CompleteLevel only
// acts in a battle; ResetGame deletes every saved value and quits.

namespace game
{

class DebugOptions
{
public:
    // Registers the options with the console ("Money Amount", "Add Money", "Complete Level",
    // "Reset Game"); the console shows them only where it is enabled. Called at launch.
    static void Register();

    // Added to the currency by AddMoney.
    static int& MoneyAmount();
    // Adds MoneyAmount to the currency as a gift: listeners hear it, but it meets no multiplier and is
    // no battle earning (the end reward would pay it again).
    static void AddMoney();
    // Publishes "the gates were reached by a zombie" and then "the end of the level was reached",
    // only while the "Gameplay" scene is active.
    static void CompleteLevel();
    // Deletes all saved data and quits with exit code 0. The delete reaches the store before the quit,
    // and every save after it is dropped (the quit's own, coins still in the air), so nothing of the old
    // game comes back.
    static void ResetGame();
};

} // namespace game
