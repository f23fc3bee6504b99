/*
 * Builds game objects, finds them, switches them on and off and attaches their components; the
 * Behaviour methods handle enabling and routines. Object lists and scenes live in the world data,
 * and callbacks go out through WorldAccess. While a construction scope is open, Create and Attach
 * queue objects to be woken later; otherwise Attach wakes an active object at once.
 */
#include "engine/core/GameObject.h"

#include "engine/core/WorldData.h"

namespace engine
{

using detail::Data;
using detail::WorldAccess;

GameObject* GameObject::Create(std::string objectName, Transform* parent, bool active)
{
    auto* object = new GameObject(std::move(objectName));
    // Set directly, as there are no components yet to notify.
    object->activeSelf = active;
    detail::WorldData& data = Data();
    WorldAccess::RegisterObject(object);
    data.gameObjects.push_back(object);
    // Must precede SetParent, or it would overwrite a scene taken from the parent.
    object->scene = &data.activeScene;
    if (parent)
    {
        object->transform.SetParent(parent, false);
    }
    if (data.constructionDepth > 0)
    {
        data.constructed.push_back(object);
    }
    return object;
}

GameObject::GameObject(std::string objectName)
{
    name = std::move(objectName);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Find(std::string_view objectName)
{
    for (GameObject* object : Data().gameObjects)
    {
        // The list can hold null entries. The hierarchy walk comes last because it costs the most.
        if (object && !object->IsDestroyRequested() && object->name == objectName &&
            object->ActiveInHierarchy())
        {
            return object;
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view wanted)
{
    std::vector<GameObject*> found;
    for (GameObject* object : Data().gameObjects)
    {
        if (object && !object->IsDestroyRequested() && object->tag == wanted && object->ActiveInHierarchy())
        {
            found.push_back(object);
        }
    }
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view wanted)
{
    for (GameObject* object : Data().gameObjects)
    {
        if (object && !object->IsDestroyRequested() && object->tag == wanted && object->ActiveInHierarchy())
        {
            return object;
        }
    }
    return nullptr;
}

bool GameObject::ActiveInHierarchy() const
{
    for (const Transform* t = &transform; t; t = t->Parent())
    {
        if (!t->GetGameObject().activeSelf)
        {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active)
{
    if (activeSelf == active)
    {
        return;
    }
    // Sampled before the flag changes, because only a change in the effective state is propagated.
    // Under an inactive parent both samples are false, so just the flag is stored.
    bool wasActive = ActiveInHierarchy();
    activeSelf = active;
    if (wasActive != ActiveInHierarchy())
    {
        WorldAccess::PropagateActivation(*this, active);
    }
}

void GameObject::DontDestroyOnLoad()
{
    Transform* root = transform.Root();
    GameObject& rootObject = root->GetGameObject();
    rootObject.survivesSceneLoads = true;
    std::vector<GameObject*> subtree;
    WorldAccess::CollectSubtree(rootObject, subtree);
    for (GameObject* object : subtree)
    {
        object->scene = &Data().persistentScene;
    }
}

// Compares the scene rather than survivesSceneLoads, which DontDestroyOnLoad sets on the root
// alone, so children answer correctly too.
bool GameObject::SurvivesSceneLoads() const
{
    return scene == &Data().persistentScene;
}

void GameObject::Attach(std::unique_ptr<Component> owned)
{
    Component* component = owned.get();
    component->gameObject = this;
    WorldAccess::RegisterObject(component);
    // Ownership moves before any waking, so an Awake can already find this component through
    // GetComponent.
    components.push_back(std::move(owned));
    auto* behaviour = dynamic_cast<Behaviour*>(component);
    if (!behaviour)
    {
        return;
    }
    WorldAccess::RegisterBehaviour(behaviour);
    detail::WorldData& data = Data();
    // The same object can be queued repeatedly: Create plus two behaviours in one scope make three
    // entries.
    if (data.constructionDepth > 0)
    {
        // Woken with the rest of the batch when the scope ends.
        data.constructed.push_back(this);
        return;
    }
    if (ActiveInHierarchy())
    {
        WorldAccess::AwakeAndEnable(*this);
    }
}

Transform& Component::GetTransform() const
{
    return gameObject->transform;
}

void Behaviour::SetEnabled(bool value)
{
    if (enabled == value)
    {
        return;
    }
    enabled = value;
    // The new value is already stored, so a sleeping or inactive behaviour keeps the setting
    // without a callback now.
    if (!awoken || IsDestroyRequested() || !GetGameObject().ActiveInHierarchy())
    {
        return;
    }
    // Checking enabledCalled keeps the callbacks paired, so OnEnable is not repeated without an
    // OnDisable between.
    if (value && !enabledCalled)
    {
        WorldAccess::CallEnable(*this);
    }
    else if (!value && enabledCalled)
    {
        WorldAccess::CallDisable(*this);
    }
}

bool Behaviour::IsActiveAndEnabled() const
{
    return enabledCalled && !IsDestroyRequested();
}

RoutineHandle Behaviour::StartRoutine(Routine routine)
{
    // Tests enabled rather than enabledCalled, so Awake may start a routine before OnEnable has
    // run.
    if (IsDestroyRequested() || !enabled || !GetGameObject().ActiveInHierarchy())
    {
        // Mirrors the rule that routines die with their behaviour: one on an inactive owner never runs.
        return RoutineHandle();
    }
    return RoutineHandle(WorldAccess::StartRoutine(this, std::move(routine)));
}

void Behaviour::StopRoutine(const RoutineHandle& handle)
{
    // Invalid handles are ignored, so callers need not test them first.
    if (handle.IsValid())
    {
        WorldAccess::StopRoutine(handle.Id());
    }
}

void Behaviour::StopAllRoutines()
{
    WorldAccess::StopRoutinesOf(this);
}

} // namespace engine
