#pragma once
// DebugConsole: a developer's panel of named options over whatever scene is shown.
//
// Options are registered by name, once at launch: an action (a button that runs it) or an integer
// (its value with - and + buttons that step it inside its bounds). An action may show an integer's
// value on its button ("Add Money (1000)"). Registering a name again replaces that option.
//
// The console is off by default; only a world that enables it has one (the game's `--debug` flag).
// Enabled, F1 or a tap of three fingers at once opens the panel "Debug Console", and the same again
// (or its close button) closes it. The panel lives on a persistent canvas drawn above every other
// canvas (a higher sorting order), so it survives scene loads and stays in front of screens made
// later; while it is open a backdrop over the whole screen takes every tap, so nothing under it is
// pressed. Closed, the panel's objects are gone; only the console's canvas object stays, and it does
// nothing per frame but look at two inputs.
//
// Everything is per world: World::Reset drops the options and the console.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class GameObject;

struct DebugOption
{
    enum class Kind
    {
        Action,
        Integer,
    };
    Kind kind = Kind::Action;
    std::string name;
    // Action: what its button runs.
    std::function<void()> action;
    // Action: the integer option whose value its button shows; empty for none.
    std::string shows;
    // Integer: where the value lives (it outlives the option: the same world's state), the step of
    // one - or + press, and the bounds it is kept in.
    std::function<int&()> value;
    int step = 1;
    int minimum = 0;
    int maximum = 0;
};

class DebugConsole
{
public:
    // The sorting order of the console's canvas: above any screen the game authors.
    static constexpr int SortingOrder = 1000;

    static void AddAction(std::string name, std::function<void()> action, std::string shows = {});
    static void AddInteger(std::string name, std::function<int&()> value, int step, int minimum, int maximum);
    // In the order they were first registered (the panel's order).
    static const std::vector<DebugOption>& Options();

    // What the panel's buttons do, for code and tests: runs an action / steps an integer by `steps`
    // presses (negative for -), kept inside its bounds. False when there is no such option.
    static bool Run(std::string_view name);
    static bool Step(std::string_view name, int steps);
    // The label of an option as the panel shows it: the name, with the value of an integer or of the
    // integer an action shows.
    static std::string Caption(std::string_view name);

    // Turning it on makes the console's persistent canvas object; off closes the panel and removes
    // the object.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static bool IsOpen();
    // Opens or closes the panel as F1 does; nothing while the console is not enabled.
    static void Open();
    static void Close();
    static void Toggle();
    // The panel's object ("Debug Console") while open; none otherwise.
    static GameObject* Panel();
};

} // namespace engine
