#pragma once
// Object and ObjectRef: every game object and component is an Object with a slot in its world's
// object table. An ObjectRef is a weak handle (slot + generation) that reads as none once the object
// has been destroyed, also in a later world of the thread (generations never repeat on a thread), so
// a destroyed zombie's handle fails safely instead of dangling.
// Destruction takes effect at the end of the frame; until then the object still answers.

#include <cstdint>
#include <string>

namespace engine
{

class World;
namespace detail
{
struct WorldAccess;
}

class Object
{
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    std::uint32_t InstanceId() const { return slot; }
    std::uint32_t Generation() const { return generation; }
    // True once Destroy was requested; the object goes away at the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested; }

private:
    friend class World;
    friend struct detail::WorldAccess;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    bool destroyRequested = false;
};

// Looks the slot up in the current thread's world; defined in World.cpp.
Object* ResolveObject(std::uint32_t slot, std::uint32_t generation);

template <class T> class ObjectRef
{
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* object)
    {
        if (object)
        {
            slot = object->InstanceId();
            generation = object->Generation();
        }
    }
    template <class U> ObjectRef(const ObjectRef<U>& other) : ObjectRef(static_cast<T*>(other.Get())) {}

    T* Get() const { return slot == 0 ? nullptr : static_cast<T*>(ResolveObject(slot, generation)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const ObjectRef& other) const
    {
        return slot == other.slot && generation == other.generation;
    }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { slot = generation = 0; }

private:
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

} // namespace engine
