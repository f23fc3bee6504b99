/*
 * Carries objects from registration to deletion. Registering an object gives it a slot and a
 * generation, and a handle resolves only while both still match. Activation runs Awake and
 * OnEnable, at once or, inside a ConstructionScope, in one batch when the outermost scope ends;
 * OnEnable queues the behaviour for RunStarts in a later frame stage. Destroy only marks and
 * queues, and ProcessDestroyQueue does the deleting at the end of the frame, while
 * DestroyImmediate does it on the spot. Removal leaves null holes in the world's lists, so that
 * walks by index stay valid while callbacks destroy things, until CompactLists closes them.
 */
#include "engine/core/World.h"
#include "engine/core/WorldData.h"

#include <algorithm>

// Objects and their lifecycle: handles and slots, creation steps (Awake, OnEnable, Start),
// activation, destruction, and the lifecycle messages of the application.

namespace engine
{

namespace detail
{

namespace
{
// Generations come from one count per thread, not per world: slot numbers start over in every world,
// so a handle kept across World::Reset would otherwise name whatever object of the next world took its
// slot, and a listener of an object long deleted would be called.
thread_local std::uint32_t lastGeneration = 0;

// Generation 0 is never handed out: after 4294967295 the count wraps to 0 and is moved on to 1.
std::uint32_t NextGeneration()
{
    if (++lastGeneration == 0)
    {
        lastGeneration = 1;
    }
    return lastGeneration;
}
} // namespace

// Reuses the most recently freed slot, or grows the table when none is free. The new generation is
// what separates the new tenant from the old one: a handle made for slot 5 with generation 12 no
// longer matches once slot 5 is registered again with generation 40. The object keeps a copy of
// both numbers.
void WorldAccess::RegisterObject(Object* object)
{
    WorldData& data = Data();
    std::uint32_t index;
    if (!data.freeSlots.empty())
    {
        index = data.freeSlots.back();
        data.freeSlots.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(data.slots.size());
        data.slots.push_back(ObjectSlot{});
    }
    data.slots[index].object = object;
    data.slots[index].generation = NextGeneration();
    object->slot = index;
    object->generation = data.slots[index].generation;
}

void WorldAccess::UnregisterObject(Object* object)
{
    WorldData& data = Data();
    ObjectSlot& slot = data.slots[object->slot];
    // The check makes a second call for the same object harmless: the slot is then empty or holds
    // another object, so it isn't put on the free list twice, which would give two objects one
    // slot.
    if (slot.object == object)
    {
        slot.object = nullptr;
        ++slot.generation;
        data.freeSlots.push_back(object->slot);
    }
}

// Appending is what makes these lists creation order. The two walk flags must be set before this
// call, since they are read only here.
void WorldAccess::RegisterBehaviour(Behaviour* behaviour)
{
    WorldData& data = Data();
    data.behaviours.push_back(behaviour);
    if (behaviour->inUpdateWalk)
    {
        data.updating.push_back(behaviour);
    }
    if (behaviour->inLateUpdateWalk)
    {
        data.lateUpdating.push_back(behaviour);
    }
}

namespace
{
// Leaves a hole where `behaviour` was; true when it was there. From the back: the newest go first.
bool Unlist(std::vector<Behaviour*>& list, const Behaviour* behaviour)
{
    auto found = std::find(list.rbegin(), list.rend(), behaviour);
    if (found == list.rend())
    {
        return false;
    }
    *found = nullptr;
    return true;
}
} // namespace

void WorldAccess::ForgetBehaviour(Behaviour* behaviour)
{
    WorldData& data = Data();
    // Every registered behaviour is in the main list and the other two hold subsets of it, so a
    // hit here is enough to set the one flag that covers all three.
    if (Unlist(data.behaviours, behaviour))
    {
        data.behaviourHoles = true;
    }
    Unlist(data.updating, behaviour);
    Unlist(data.lateUpdating, behaviour);
}

// Brings one behaviour as far as its state allows: Awake once in its life, then OnEnable if it is
// enabled and hasn't had it. A behaviour on an inactive object is left untouched and gets its
// Awake on a later activation.
void WorldAccess::RunCreationSteps(const ObjectRef<Behaviour>& ref)
{
    Behaviour* behaviour = ref.Get();
    if (!behaviour || behaviour->IsDestroyRequested() || !behaviour->GetGameObject().ActiveInHierarchy())
    {
        return;
    }
    if (!behaviour->awoken)
    {
        // Set before the call, so an Awake that activates its own object again doesn't get a
        // second Awake.
        behaviour->awoken = true;
        behaviour->Awake();
        // Awake may have destroyed its own object at once.
        behaviour = ref.Get();
        if (!behaviour)
        {
            return;
        }
    }
    // Everything is tested again because Awake may have disabled the behaviour, deactivated its
    // object, or already caused OnEnable through a nested activation.
    if (behaviour->enabled && !behaviour->enabledCalled && !behaviour->IsDestroyRequested() &&
        behaviour->GetGameObject().ActiveInHierarchy())
    {
        CallEnable(*behaviour);
    }
}

void WorldAccess::AwakeAndEnable(GameObject& object)
{
    // By handle: a step may add, destroy or deactivate components of this object.
    std::vector<ObjectRef<Behaviour>>& behaviours = Data().activationBehaviours;
    // The shared vector is used as a stack. A nested call starts at our end and trims back to it,
    // so the entries from base to end stay in place, though their storage may move.
    const std::size_t base = behaviours.size();
    for (const auto& component : object.components)
    {
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
        {
            behaviours.emplace_back(behaviour);
        }
    }
    const std::size_t end = behaviours.size();
    for (std::size_t i = base; i < end; ++i)
    {
        // Copied out: a step may activate other objects, which grows the stack.
        const ObjectRef<Behaviour> behaviour = Data().activationBehaviours[i];
        RunCreationSteps(behaviour);
    }
    Data().activationBehaviours.resize(base);
}

// Parents come before their children. An inactive child cuts off its whole branch, as nothing
// below it is active in the hierarchy. The caller checks the root.
void WorldAccess::CollectActiveSubtree(GameObject& object, std::vector<GameObject*>& out)
{
    out.push_back(&object);
    for (Transform* child : object.transform.Children())
    {
        GameObject& childObject = child->GetGameObject();
        if (childObject.ActiveSelf() && !childObject.IsDestroyRequested())
        {
            CollectActiveSubtree(childObject, out);
        }
    }
}

// Runs in three steps: collect the objects, pick the behaviours that still need Awake or OnEnable,
// then run those in creation order across the whole batch.
void WorldAccess::WakeBatch(const std::vector<ObjectRef<GameObject>>& batch)
{
    WorldData& data = Data();
    // What may be due a creation step: the batch's objects and their active subtrees (an older object
    // activated inside the scope brings its older children along).
    std::vector<GameObject*> objects;
    for (const ObjectRef<GameObject>& ref : batch)
    {
        GameObject* object = ref.Get();
        if (object && object->ActiveInHierarchy() && !object->IsDestroyRequested())
        {
            CollectActiveSubtree(*object, objects);
        }
    }
    std::vector<Behaviour*> due;
    for (GameObject* object : objects)
    {
        for (const auto& component : object->components)
        {
            auto* behaviour = dynamic_cast<Behaviour*>(component.get());
            if (behaviour && !behaviour->IsDestroyRequested() &&
                (!behaviour->awoken || (behaviour->enabled && !behaviour->enabledCalled)))
            {
                due.push_back(behaviour);
            }
        }
    }
    // Sorting by address has no meaning for the order of the steps; it serves the removal of
    // duplicates and the binary search below. Duplicates arise when the batch holds both a parent
    // and its child, since the child is also found through the parent's subtree.
    std::sort(due.begin(), due.end());
    due.erase(std::unique(due.begin(), due.end()), due.end());

    // Creation order is the order of the behaviour list, not the order of the hierarchy. A batch is
    // nearly always the newest end of that list, so the search runs from the back and stops once every
    // behaviour of the batch is placed.
    std::vector<ObjectRef<Behaviour>> ordered;
    ordered.reserve(due.size());
    // With the list A, B, C, D and B and D due, the walk finds D, then B, and stops without
    // looking at A. The reversed loop below then runs B before D.
    for (auto it = data.behaviours.rbegin(); it != data.behaviours.rend() && ordered.size() < due.size();
         ++it)
    {
        if (*it && std::binary_search(due.begin(), due.end(), *it))
        {
            ordered.emplace_back(*it);
        }
    }
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it)
    {
        // The entries are handles, so a behaviour destroyed by an earlier one's Awake is skipped.
        RunCreationSteps(*it);
    }
}

void WorldAccess::ActivateRecursive(GameObject& object)
{
    // Checked for each child too: a step on the parent may have deactivated it, and then a child
    // that is active by itself must not wake.
    if (!object.ActiveInHierarchy() || object.IsDestroyRequested())
    {
        return;
    }
    AwakeAndEnable(object);
    ForEachActiveChild(object, [](GameObject& child) { ActivateRecursive(child); });
}

// The object's own active flag must already be changed, since activation does nothing unless
// ActiveInHierarchy is true. Deactivation isn't deferred by a ConstructionScope.
void WorldAccess::PropagateActivation(GameObject& object, bool active)
{
    if (active)
    {
        if (Data().constructionDepth > 0)
        {
            Data().constructed.push_back(&object);
            return;
        }
        ActivateRecursive(object);
        return;
    }
    for (std::size_t i = 0; i < object.components.size(); ++i)
    {
        auto* behaviour = dynamic_cast<Behaviour*>(object.components[i].get());
        if (behaviour && behaviour->enabledCalled)
        {
            CallDisable(*behaviour);
        }
    }
    // Children switched off by themselves were not active before either, so they need no
    // OnDisable.
    ForEachActiveChild(object, [](GameObject& child) { PropagateActivation(child, false); });
}

void WorldAccess::CallEnable(Behaviour& behaviour)
{
    behaviour.enabledCalled = true;
    behaviour.OnEnable();
    // enabledCalled is read again because OnEnable may have led to CallDisable. startQueued keeps
    // a behaviour that is switched off and on before RunStarts from being queued twice.
    if (!behaviour.started && !behaviour.startQueued && behaviour.enabledCalled)
    {
        behaviour.startQueued = true;
        Data().pendingStarts.push_back(&behaviour);
    }
}

// The flag drops first, so walks over running behaviours skip this one from here on, and its
// routines are stopped before OnDisable runs.
void WorldAccess::CallDisable(Behaviour& behaviour)
{
    behaviour.enabledCalled = false;
    StopRoutinesOf(&behaviour);
    behaviour.OnDisable();
}

void WorldAccess::RunStarts()
{
    WorldData& data = Data();
    // The size is read on each turn, so a behaviour enabled by another's Start is started in the
    // same pass.
    for (std::size_t i = 0; i < data.pendingStarts.size(); ++i)
    {
        Behaviour* behaviour = data.pendingStarts[i].Get();
        if (!behaviour)
        {
            continue;
        }
        // Cleared before the checks: a behaviour that was disabled while waiting is skipped here,
        // and its next OnEnable can queue it again.
        behaviour->startQueued = false;
        if (behaviour->started || !behaviour->enabledCalled || behaviour->IsDestroyRequested())
        {
            continue;
        }
        behaviour->started = true;
        behaviour->Start();
    }
    data.pendingStarts.clear();
}

bool WorldAccess::IsBeingDestroyed(const GameObject& object)
{
    const auto& dying = Data().beingDestroyed;
    return std::find(dying.begin(), dying.end(), &object) != dying.end();
}

// OnDestroy goes only to behaviours that had Awake. The component is searched for after the
// callbacks, since they may change the list, and erasing its unique_ptr is what deletes it.
void WorldAccess::DestroyComponentNow(Component* component)
{
    GameObject& owner = component->GetGameObject();
    if (auto* behaviour = dynamic_cast<Behaviour*>(component))
    {
        if (behaviour->enabledCalled)
        {
            CallDisable(*behaviour);
        }
        if (behaviour->awoken)
        {
            behaviour->OnDestroy();
        }
        ForgetBehaviour(behaviour);
    }
    UnregisterObject(component);
    auto& components = owner.components;
    auto found = std::find_if(components.begin(), components.end(),
                              [&](const std::unique_ptr<Component>& c) { return c.get() == component; });
    if (found != components.end())
    {
        components.erase(found);
    }
}

// Unlike CollectActiveSubtree this takes inactive children as well, because they are deleted with
// the root. Parents come first, which the callbacks and the reversed deletion rely on.
void WorldAccess::CollectSubtree(GameObject& root, std::vector<GameObject*>& out)
{
    out.push_back(&root);
    for (Transform* child : root.transform.Children())
    {
        CollectSubtree(child->GetGameObject(), out);
    }
}

void WorldAccess::DestroyGameObjectNow(GameObject* root)
{
    WorldData& data = Data();
    if (IsBeingDestroyed(*root))
    {
        return;
    }
    std::vector<GameObject*> subtree;
    CollectSubtree(*root, subtree);
    // While the callbacks below run, a DestroyImmediate of any of these objects (an OnDestroy that
    // removes its own child, an OnDisable that removes its parent) must not delete them a second time.
    const std::size_t dyingMark = data.beingDestroyed.size();
    data.beingDestroyed.insert(data.beingDestroyed.end(), subtree.begin(), subtree.end());
    for (GameObject* object : subtree)
    {
        // Marks the children too, which were not marked by World::Destroy, so that activation
        // passes them over and new destroy requests for them are ignored.
        object->destroyRequested = true;
    }
    // Disable everything first, then the destroy notifications, parents before children.
    for (GameObject* object : subtree)
    {
        for (std::size_t i = 0; i < object->components.size(); ++i)
        {
            auto* behaviour = dynamic_cast<Behaviour*>(object->components[i].get());
            if (behaviour && behaviour->enabledCalled)
            {
                CallDisable(*behaviour);
            }
        }
    }
    for (GameObject* object : subtree)
    {
        for (std::size_t i = 0; i < object->components.size(); ++i)
        {
            auto* behaviour = dynamic_cast<Behaviour*>(object->components[i].get());
            if (behaviour && behaviour->awoken)
            {
                behaviour->awoken = false;
                behaviour->OnDestroy();
            }
        }
    }
    data.beingDestroyed.resize(dyingMark);
    // Only the root has a parent that survives, so only the root is taken out of a sibling list.
    if (Transform* parent = root->transform.Parent())
    {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root->transform), siblings.end());
        root->transform.parent = nullptr;
    }
    // Reversed, so children are deleted before their parents. Handles stop resolving before the
    // memory is released.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    {
        GameObject* object = *it;
        for (auto& component : object->components)
        {
            if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()))
            {
                ForgetBehaviour(behaviour);
            }
            UnregisterObject(component.get());
        }
        UnregisterObject(object);
        auto found = std::find(data.gameObjects.begin(), data.gameObjects.end(), object);
        if (found != data.gameObjects.end())
        {
            *found = nullptr;
            data.gameObjectHoles = true;
        }
        // The child transforms were deleted on earlier turns, so the pointers still in this list
        // are stale and must go before the destructor runs.
        object->transform.children.clear();
        delete object;
    }
}

void WorldAccess::ProcessDestroyQueue()
{
    WorldData& data = Data();
    while (!data.destroyQueue.empty())
    {
        std::vector<ObjectRef<Object>> queue;
        // Callbacks may queue further requests, so the batch is moved out before it is walked. The
        // outer loop repeats until none are left, which puts those requests in the same frame.
        queue.swap(data.destroyQueue);
        for (const ObjectRef<Object>& ref : queue)
        {
            Object* object = ref.Get();
            // Usual when a parent and its child are both queued: the parent's turn deletes the
            // child as well.
            if (!object)
            {
                continue;
            }
            if (auto* gameObject = dynamic_cast<GameObject*>(object))
            {
                DestroyGameObjectNow(gameObject);
            }
            else if (auto* component = dynamic_cast<Component*>(object))
            {
                DestroyComponentNow(component);
            }
        }
    }
}

void WorldAccess::RunTimedDestroys()
{
    WorldData& data = Data();
    for (std::size_t i = 0; i < data.timedDestroys.size();)
    {
        // The clock is game time, so a time scale of 0 holds these delays. With a frame of 0.02 s
        // the tolerance is about 0.0002 s.
        if (IsDue(data.clocks.gameClock, data.timedDestroys[i].dueTime, data.clocks.deltaTime))
        {
            ObjectRef<Object> target = data.timedDestroys[i].object;
            data.timedDestroys.erase(data.timedDestroys.begin() + static_cast<std::ptrdiff_t>(i));
            if (Object* object = target.Get())
            {
                // Only queues the object; ProcessDestroyQueue deletes it later in the same frame.
                // The index stays put because the erase moved the next entry into this place.
                World::Destroy(object);
            }
        }
        else
        {
            ++i;
        }
    }
}

// Runs when the frame's walks are over, as closing holes shifts the indexes they use. std::remove
// keeps the remaining order, so creation order holds.
void WorldAccess::CompactLists()
{
    WorldData& data = Data();
    if (data.gameObjectHoles)
    {
        data.gameObjects.erase(std::remove(data.gameObjects.begin(), data.gameObjects.end(), nullptr),
                               data.gameObjects.end());
        data.gameObjectHoles = false;
    }
    if (data.behaviourHoles)
    {
        for (std::vector<Behaviour*>* list : {&data.behaviours, &data.updating, &data.lateUpdating})
        {
            list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
        }
        data.behaviourHoles = false;
    }
}

} // namespace detail

using namespace detail;

Object::~Object() = default;

// Returns null for a slot beyond the table, which a handle from an earlier, larger world can have,
// and for an outdated generation. Slot 0 holds no object, so it gives null too.
Object* ResolveObject(std::uint32_t slot, std::uint32_t generation)
{
    WorldData& data = Data();
    if (slot >= data.slots.size())
    {
        return nullptr;
    }
    const ObjectSlot& entry = data.slots[slot];
    return entry.generation == generation ? entry.object : nullptr;
}

void World::Destroy(Object* object)
{
    if (!object || object->IsDestroyRequested())
    {
        return;
    }
    WorldAccess::MarkDestroyRequested(*object);
    Data().destroyQueue.push_back(object);
}

// The object isn't marked until the delay is over and keeps running normally. At game clock 2.0 a
// delay of 0.5 is due at 2.5.
void World::Destroy(Object* object, float delaySeconds)
{
    if (!object)
    {
        return;
    }
    if (delaySeconds <= 0.0f)
    {
        Destroy(object);
        return;
    }
    WorldData& data = Data();
    data.timedDestroys.push_back(
        TimedDestroy{data.clocks.gameClock + static_cast<double>(delaySeconds), object});
}

void World::DestroyImmediate(Object* object)
{
    if (!object || !ResolveObject(object->InstanceId(), object->Generation()))
    {
        return;
    }
    if (auto* gameObject = dynamic_cast<GameObject*>(object))
    {
        WorldAccess::DestroyGameObjectNow(gameObject);
    }
    else if (auto* component = dynamic_cast<Component*>(object))
    {
        // A component of an object whose destruction is under way goes with it.
        if (!WorldAccess::IsBeingDestroyed(component->GetGameObject()))
        {
            WorldAccess::DestroyComponentNow(component);
        }
    }
}

const std::vector<GameObject*>& World::AllGameObjects()
{
    // An immediate destroy leaves a hole until the end of the frame; callers see live objects only.
    WorldData& data = Data();
    if (data.gameObjectHoles)
    {
        data.gameObjects.erase(std::remove(data.gameObjects.begin(), data.gameObjects.end(), nullptr),
                               data.gameObjects.end());
        data.gameObjectHoles = false;
    }
    return data.gameObjects;
}

std::size_t World::LiveObjectCount()
{
    WorldData& data = Data();
    // Components take slots as well and are counted. With five objects registered and two of them
    // gone, the table has 6 slots including slot 0, so 6 - 1 - 2 gives 3.
    return data.slots.size() - 1 - data.freeSlots.size();
}

void World::BroadcastFocus(bool hasFocus)
{
    auto& behaviours = Data().behaviours;
    for (std::size_t i = 0; i < behaviours.size(); ++i)
    {
        // Skips holes and disabled behaviours, but doesn't ask for Start to have run, unlike the
        // walk for Update. Behaviours added by a callback are reached too if they are enabled by
        // then.
        if (behaviours[i] && behaviours[i]->enabledCalled)
        {
            behaviours[i]->OnApplicationFocus(hasFocus);
        }
    }
}

void World::BroadcastPause(bool paused)
{
    auto& behaviours = Data().behaviours;
    for (std::size_t i = 0; i < behaviours.size(); ++i)
    {
        if (behaviours[i] && behaviours[i]->enabledCalled)
        {
            behaviours[i]->OnApplicationPause(paused);
        }
    }
}

void World::BroadcastQuit()
{
    auto& behaviours = Data().behaviours;
    for (std::size_t i = 0; i < behaviours.size(); ++i)
    {
        if (behaviours[i] && behaviours[i]->enabledCalled)
        {
            behaviours[i]->OnApplicationQuit();
        }
    }
}

ConstructionScope::ConstructionScope()
{
    Data().constructionDepth++;
}

ConstructionScope::~ConstructionScope()
{
    WorldData& data = Data();
    // Only the outermost scope goes on: with two nested scopes the inner one takes the depth from
    // 2 to 1 and returns.
    if (--data.constructionDepth > 0)
    {
        return;
    }
    // Creation steps may build more objects; those wake at once (depth is 0 again).
    std::vector<ObjectRef<GameObject>> batch;
    // Moved out so that a scope opened by an Awake collects into an empty list while this batch is
    // being walked.
    batch.swap(data.constructed);
    WorldAccess::WakeBatch(batch);
}

} // namespace engine
