/*
 * Keeps a per-world table of factories by path and builds copies from it. All the ways to
 * instantiate go through Build, which runs the factory and then applies activity, parent, position
 * and rotation while the construction scope is still open. Creation steps therefore see the copy
 * already in place.
 */
#include "engine/assets/Templates.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <map>

namespace engine
{

namespace
{
struct TemplateRegistry
{
    // std::less<> lets a string_view be looked up without making a std::string first.
    std::map<std::string, Templates::Factory, std::less<>> factories;
};

GameObject* Build(std::string_view resourcePath, Transform* parent, const Vector3* position,
                  const Quaternion* rotation, bool forceInactive = false)
{
    auto& factories = WorldState<TemplateRegistry>::Get().factories;
    auto found = factories.find(resourcePath);
    // An entry that holds an empty factory is treated like no entry.
    if (found == factories.end() || !found->second)
    {
        // Once per path: a spawner asking for a broken template every tick must not flood the log.
        Assets::ReportOnce("assets",
                           fmt::format("no template is registered under \"{}\"", ClipForLog(resourcePath)));
        return nullptr;
    }
    // Runs a copy, so a factory that registers its own path again does not replace the function
    // being executed.
    Templates::Factory factory = found->second;
    ConstructionScope scope;
    GameObject* root = factory();
    if (!root)
    {
        Assets::ReportOnce("assets", fmt::format("template \"{}\" built nothing", ClipForLog(resourcePath)));
        return nullptr;
    }
    // Has to happen before the scope ends, or the creation steps of an active root would run.
    if (forceInactive)
    {
        root->SetActive(false);
    }
    if (parent)
    {
        root->transform.SetParent(parent, false);
    }
    // Set after parenting, because these are world values and a later change of parent could move
    // the copy.
    if (position)
    {
        root->transform.SetPosition(*position);
    }
    if (rotation)
    {
        root->transform.SetRotation(*rotation);
    }
    return root;
}
} // namespace

void Templates::Register(std::string resourcePath, Factory factory)
{
    // Registering a path again replaces its factory.
    WorldState<TemplateRegistry>::Get().factories[std::move(resourcePath)] = std::move(factory);
}

bool Templates::IsRegistered(std::string_view resourcePath)
{
    auto& factories = WorldState<TemplateRegistry>::Get().factories;
    return factories.find(resourcePath) != factories.end();
}

GameObject* Templates::Instantiate(std::string_view resourcePath, Transform* parent)
{
    return Build(resourcePath, parent, nullptr, nullptr);
}

GameObject* Templates::Instantiate(std::string_view resourcePath, Vector3 position, Quaternion rotation,
                                   Transform* parent)
{
    return Build(resourcePath, parent, &position, &rotation);
}

GameObject* Templates::InstantiateInactive(std::string_view resourcePath, Transform* parent)
{
    return Build(resourcePath, parent, nullptr, nullptr, true);
}

} // namespace engine
