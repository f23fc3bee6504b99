#pragma once
// Transform: position, rotation and scale of a game object relative to its parent, with the
// parent/children links of the hierarchy. Every GameObject owns exactly one; it lives and dies with it.
// World values are computed from the parent chain when asked (hierarchies here are shallow).

#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace engine
{

class GameObject;
namespace detail
{
struct WorldAccess;
}

class Transform
{
public:
    explicit Transform(GameObject& owner) : gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *gameObject; }

    // Local values, relative to the parent. World units and rotations.
    Vector3 localPosition = Vector3::Zero();
    Quaternion localRotation = Quaternion::Identity();
    Vector3 localScale = Vector3::One();

    Vector3 Position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion Rotation() const;
    void SetRotation(Quaternion worldRotation);
    Vector3 LossyScale() const;
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    Vector3 TransformDirection(Vector3 localDirection) const { return Rotation() * localDirection; }

    void Translate(Vector3 worldOffset) { SetPosition(Position() + worldOffset); }

    Transform* Parent() const { return parent; }
    // Re-parents; with worldPositionStays the world position and rotation are kept.
    // A parent inside this transform's own subtree is refused (it would make a loop).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const { return children.at(static_cast<std::size_t>(index)); }
    Transform* Find(std::string_view childName) const;
    Transform* Root();
    bool IsChildOf(const Transform* other) const;

private:
    friend struct detail::WorldAccess;
    friend class GameObject;
    GameObject* gameObject;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};

} // namespace engine
