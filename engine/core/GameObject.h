#pragma once
// GameObject: a named node of the scene hierarchy with tag, layer, active flag, a Transform and
// components. Objects are owned by their world; make them with GameObject::Create and remove them
// with World::Destroy (effective at the end of the frame).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine
{

class Scene;

class GameObject final : public Object
{
public:
    // Creates an object in the active scene (or under `parent`, in the parent's scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr, bool active = true);
    // Finds an active object by exact name in all loaded objects; none when absent.
    static GameObject* Find(std::string_view objectName);
    // All active objects with this tag, in creation order.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    static GameObject* FindWithTag(std::string_view tag);

    explicit GameObject(std::string objectName);
    ~GameObject() override;

    Transform transform{*this};
    std::string tag = "Untagged";
    int layer = 0;

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view other) const { return tag == other; }

    // Marks the whole object (a root) to survive scene loads; children follow their root.
    void DontDestroyOnLoad();
    bool SurvivesSceneLoads() const;
    Scene* GetScene() const { return scene; }

    template <class T, class... A> T* AddComponent(A&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        if constexpr (std::is_base_of_v<Behaviour, T>)
        {
            Behaviour& behaviour = *owned;
            behaviour.inUpdateWalk = !KeepsBaseUpdate<T>::value;
            behaviour.inLateUpdateWalk = !KeepsBaseLateUpdate<T>::value;
        }
        T* component = owned.get();
        Attach(std::move(owned));
        return component;
    }

    template <class T> T* GetComponent() const
    {
        for (const auto& component : components)
        {
            if (!component->IsDestroyRequested())
            {
                if (auto* typed = dynamic_cast<T*>(component.get()))
                {
                    return typed;
                }
            }
        }
        return nullptr;
    }

    template <class T> void GetComponents(std::vector<T*>& out) const
    {
        for (const auto& component : components)
        {
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->IsDestroyRequested())
            {
                out.push_back(typed);
            }
        }
    }

    // Depth first, this object first. Inactive children are skipped unless includeInactive.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
        {
            return nullptr;
        }
        if (T* own = GetComponent<T>())
        {
            return own;
        }
        for (Transform* child : transform.Children())
        {
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
            {
                return found;
            }
        }
        return nullptr;
    }

    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
        {
            return;
        }
        GetComponents<T>(out);
        for (Transform* child : transform.Children())
        {
            child->GetGameObject().GetComponentsInChildren<T>(out, includeInactive);
        }
    }

    template <class T> T* GetComponentInParent() const
    {
        for (const Transform* t = &transform; t; t = t->Parent())
        {
            if (T* found = t->GetGameObject().GetComponent<T>())
            {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend struct detail::WorldAccess;
    friend class World;
    friend class Transform;
    friend class Behaviour;
    // Whether T keeps Behaviour's empty Update (LateUpdate): then &T::Update still names the base's.
    // One it overrides out of reach of this class counts as its own.
    template <class T, class = void> struct KeepsBaseUpdate : std::false_type
    {
    };
    template <class T>
    struct KeepsBaseUpdate<T, std::enable_if_t<std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>>>
        : std::true_type
    {
    };
    template <class T, class = void> struct KeepsBaseLateUpdate : std::false_type
    {
    };
    template <class T>
    struct KeepsBaseLateUpdate<
        T, std::enable_if_t<std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>>> : std::true_type
    {
    };
    void Attach(std::unique_ptr<Component> component);

    std::vector<std::unique_ptr<Component>> components;
    Scene* scene = nullptr;
    bool activeSelf = true;
    bool survivesSceneLoads = false;
};

} // namespace engine
