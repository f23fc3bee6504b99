#pragma once
// Templates: factories registered under a resource path that build a copy of an authored object
// (a unit, a zombie, a bullet, a cover). A copy is built inside a construction scope, so its creation
// steps run once it is whole; a copy whose root the factory leaves inactive runs none of them until
// it is activated.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine
{

class Templates
{
public:
    // Builds the copy's root (and children) and returns the root.
    using Factory = std::function<GameObject*()>;

    // Registrations belong to the world (tests register their own stand-ins).
    static void Register(std::string resourcePath, Factory factory);
    static bool IsRegistered(std::string_view resourcePath);

    // A copy of the template under `parent` (or in the active scene) at a world position and rotation;
    // none (logged) when no template is registered under the path.
    static GameObject* Instantiate(std::string_view resourcePath, Transform* parent = nullptr);
    static GameObject* Instantiate(std::string_view resourcePath, Vector3 position, Quaternion rotation,
                                   Transform* parent = nullptr);
    // A copy whose root is inactive whatever the template says: none of its creation steps run until
    // it is activated (pools make their copies this way).
    static GameObject* InstantiateInactive(std::string_view resourcePath, Transform* parent = nullptr);
};

} // namespace engine
