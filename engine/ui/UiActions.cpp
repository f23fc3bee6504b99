/*
 * Keeps a process-wide table from action names to functions and turns authored JSON lists into
 * UiAction entries that run them. ReadList looks each name up once and stores the function
 * pointer, so InvokeAll needs neither the table nor its lock. Names must therefore be registered
 * before a list that uses them is read.
 */
#include "engine/ui/UiActions.h"

#include "engine/assets/Assets.h"
#include "engine/ui/ScreenTemplates.h"

#include <fmt/format.h>
#include <map>
#include <memory>
#include <mutex>

namespace engine
{

namespace
{
struct Registry
{
    std::mutex lock;
    // Stable addresses: actions keep pointers to the functions.
    std::map<std::string, std::unique_ptr<UiActionFunction>, std::less<>> functions;
};

Registry& Actions()
{
    // Built on first use, so Register can be called during static initialisation.
    static Registry registry;
    return registry;
}
} // namespace

void UiAction::Invoke() const
{
    if (GameObject* object = target.Get(); object && run)
    {
        (*run)(*object);
    }
}

void UiActions::Register(std::string name, UiActionFunction function)
{
    Registry& registry = Actions();
    std::lock_guard guard(registry.lock);
    auto& slot = registry.functions[std::move(name)];
    // Assigning into the existing function keeps its address, so actions already read run the new
    // one.
    if (slot)
    {
        *slot = std::move(function);
    }
    else
    {
        slot = std::make_unique<UiActionFunction>(std::move(function));
    }
}

const UiActionFunction* UiActions::Find(std::string_view name)
{
    Registry& registry = Actions();
    std::lock_guard guard(registry.lock);
    // The map's transparent std::less<> lets a string_view be looked up without building a string.
    auto found = registry.functions.find(name);
    return found == registry.functions.end() ? nullptr : found->second.get();
}

void UiActions::ReadList(const AssetReader& fields, std::string_view field, ScreenBuild& build,
                         std::vector<UiAction>& out)
{
    out.clear();
    if (!fields.Has(field))
    {
        return;
    }
    const std::optional<AssetReader> list = fields.Array(field);
    if (!list)
    {
        return;
    }
    // Targets resolve after the whole tree exists, so the list is sized first and filled by index.
    out.reserve(list->Size());
    for (std::size_t i = 0; i < list->Size(); ++i)
    {
        const AssetReader item = list->Item(i);
        std::string name;
        if (!item.Read("action", name))
        {
            continue;
        }
        const UiActionFunction* run = Find(name);
        if (!run)
        {
            fields.Error(field, fmt::format("item {}: no action is called \"{}\"", i, name));
            continue;
        }
        out.push_back(UiAction{{}, name, run});
        // The callback holds a reference to `out`, so the vector must outlive the build and keep
        // its order until targets are resolved; the index stays right even when earlier items were
        // skipped.
        build.Reference(
            item, "target",
            [&out, index = out.size() - 1](GameObject* object) { out[index].target = object; }, true);
    }
}

void UiActions::InvokeAll(const std::vector<UiAction>& actions)
{
    for (const UiAction& action : actions)
    {
        action.Invoke();
    }
}

} // namespace engine
