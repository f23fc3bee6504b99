#pragma once
// Scenes and the scene manager. A scene is built by code registered under its name; loading one
// replaces the current scene at the next frame boundary: the old scene's objects are destroyed
// (objects marked to survive scene loads stay), the unloaded notification runs, the new scene is
// built inside one construction scope (every Awake of the scene before any Start), and then the
// loaded notification runs. Starts follow in the same frame. Objects created before the first scene
// is loaded (start-up) join that first scene.

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{

class Scene
{
public:
    std::string name;
    int buildIndex = -1;
    bool isLoaded = false;

    bool IsValid() const { return buildIndex >= 0; }
};

// Handle of an asynchronous scene load.
class SceneLoad
{
public:
    bool IsDone() const { return state && *state; }
    bool IsValid() const { return state != nullptr; }

private:
    friend class SceneManager;
    std::shared_ptr<bool> state;
};

class SceneManager
{
public:
    using Builder = std::function<void()>;

    // Registers (or replaces) the code that builds a scene. Registrations belong to the world.
    static void Register(std::string name, int buildIndex, Builder builder);
    static bool IsRegistered(std::string_view name);

    // Queues a load; it happens at the next frame boundary. An unknown name is logged and returns an
    // invalid handle. A second request before the boundary replaces the first.
    static SceneLoad LoadSceneAsync(std::string_view name);
    // Loads right now (outside frame code: start-up and tests).
    static bool LoadSceneNow(std::string_view name);

    static const Scene& ActiveScene();
    // True while a load is destroying the old scene's objects (physics tells them nothing then).
    static bool IsUnloading();

    // Raised after a scene is built (its objects awake) and before their Start.
    static Event<const Scene&>& SceneLoaded();
    // Raised after the old scene's objects are destroyed.
    static Event<const Scene&>& SceneUnloaded();

    // Called by the world at the frame boundary.
    static void ProcessPendingLoad();
};

} // namespace engine
