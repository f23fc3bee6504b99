/*
 * Computes world values by walking up the parent chain on every call, with nothing cached, so a
 * change to a local value shows at once in the whole subtree. The setters convert a world value
 * back into the parent's space. SetParent keeps both ends of the parent/children link, the scene
 * and the active state in step.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/WorldData.h"

#include <algorithm>

namespace engine
{

Vector3 Transform::Position() const
{
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 worldPosition)
{
    localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion Transform::Rotation() const
{
    return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion worldRotation)
{
    localRotation = parent ? parent->Rotation().Inverse() * worldRotation : worldRotation;
}

// Multiplies scales axis by axis and ignores rotations in the chain.
Vector3 Transform::LossyScale() const
{
    return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const
{
    // The order is scale, rotate, then move: with scale 2, no rotation and position (5, 0, 0), the
    // point (1, 0, 0) becomes (7, 0, 0) in the parent.
    Vector3 scaled = Vector3::Scale(localPoint, localScale);
    Vector3 inParent = localRotation * scaled + localPosition;
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const
{
    // Undoes TransformPoint in reverse order, outermost parent first: (7, 0, 0) less (5, 0, 0),
    // divided by 2, gives (1, 0, 0) again.
    Vector3 inParent = parent ? parent->InverseTransformPoint(worldPoint) : worldPoint;
    Vector3 unrotated = localRotation.Inverse() * (inParent - localPosition);
    // An axis with scale 0 has no inverse; it yields 0 rather than infinity or NaN.
    auto safeDivide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDivide(unrotated.x, localScale.x), safeDivide(unrotated.y, localScale.y),
            safeDivide(unrotated.z, localScale.z)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    if (newParent == parent)
    {
        return;
    }
    if (newParent && (newParent == this || newParent->IsChildOf(this)))
    {
        return;
    }
    GameObject& object = *gameObject;
    bool wasActive = object.ActiveInHierarchy();
    // Taken before the links change, since both are computed through the old parent.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();

    if (parent)
    {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent = newParent;
    if (parent)
    {
        parent->children.push_back(this);
        // A child lives in its root's scene, and so does everything below it.
        Scene* scene = parent->GetGameObject().scene;
        if (object.scene != scene)
        {
            // Walks the subtree with an explicit stack; the order of visits does not matter.
            std::vector<Transform*> pending{this};
            while (!pending.empty())
            {
                Transform* moved = pending.back();
                pending.pop_back();
                moved->gameObject->scene = scene;
                pending.insert(pending.end(), moved->children.begin(), moved->children.end());
            }
        }
    }
    // Scale is not compensated, so the world size may change under a scaled parent.
    if (worldPositionStays)
    {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    bool isActive = object.ActiveInHierarchy();
    // The move can switch the object on or off through its new ancestors, so the subtree is told
    // only when its effective state differs.
    if (wasActive != isActive)
    {
        detail::WorldAccess::PropagateActivation(object, isActive);
    }
}

// Looks at direct children only; the first match wins.
Transform* Transform::Find(std::string_view childName) const
{
    for (Transform* child : children)
    {
        if (child->GetGameObject().name == childName)
        {
            return child;
        }
    }
    return nullptr;
}

Transform* Transform::Root()
{
    Transform* t = this;
    while (t->parent)
    {
        t = t->parent;
    }
    return t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const
{
    for (const Transform* t = this; t; t = t->parent)
    {
        if (t == other)
        {
            return true;
        }
    }
    return false;
}

} // namespace engine
