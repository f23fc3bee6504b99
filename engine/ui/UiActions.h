#pragma once
// UiActions: lists of authored actions on interface objects ("when this page opens, refresh that
// viewer"), so a screen's JSON wires behaviour between components without code per screen.
//
//   "onScreenSelected": [{"target": "Pages/Team Selection Page", "action": "TeamSelectionManager.OnOpen"}]
//
// An action name is registered once per process with what it does to the target object, usually a
// method of a component found on the target or its children:
//
//   UiActions::RegisterMethod<TeamSelectionManager>("TeamSelectionManager.OnOpen",
//   &TeamSelectionManager::OnOpen);
//
// A list item with an unknown action or a target that is not in the screen is logged when the screen
// is read and left out.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class AssetReader;
class ScreenBuild;

using UiActionFunction = std::function<void(GameObject& target)>;

struct UiAction
{
    ObjectRef<GameObject> target;
    std::string name;
    const UiActionFunction* run = nullptr;

    // Runs the action on its target; nothing when the target is gone.
    void Invoke() const;
};

class UiActions
{
public:
    // Process-wide; a second registration of a name replaces the first. Thread-safe.
    static void Register(std::string name, UiActionFunction function);
    template <class T> static void RegisterMethod(std::string name, void (T::*method)())
    {
        Register(std::move(name),
                 [method](GameObject& target)
                 {
                     if (T* component = target.GetComponentInChildren<T>(true))
                     {
                         (component->*method)();
                     }
                 });
    }
    // None when the name was never registered.
    static const UiActionFunction* Find(std::string_view name);

    // Reads the list in `field` (missing is silent) into `out`, resolving targets once the screen is
    // whole.
    static void ReadList(const AssetReader& fields, std::string_view field, ScreenBuild& build,
                         std::vector<UiAction>& out);
    // Runs every action of the list in order.
    static void InvokeAll(const std::vector<UiAction>& actions);
};

} // namespace engine
