/*
 * Answers, for one object, what the canvas groups on it and above it add up to: a product of
 * alphas, or a flag that a single false settles. Each query walks the parents afresh through one
 * shared fold and caches nothing.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine
{

namespace
{

// Folds the enabled groups from `object` up to the first that ignores its parents.
template <class Fold> void ForGroupsAbove(const GameObject& object, Fold fold)
{
    for (const Transform* t = &object.transform; t; t = t->Parent())
    {
        const CanvasGroup* group = t->GetGameObject().GetComponent<CanvasGroup>();
        if (!group || !group->IsActiveAndEnabled())
        {
            continue;
        }
        fold(*group);
        // The ignoring group is already folded in here, so its own values count: alphas 0.5 on the
        // object, 0.8 on an ignoring parent and 0.1 above that give 0.4.
        if (group->ignoreParentGroups)
        {
            return;
        }
    }
}

} // namespace

float CanvasGroup::AlphaOf(const GameObject& object)
{
    float alpha = 1.0f;
    ForGroupsAbove(object, [&](const CanvasGroup& group) { alpha *= group.Alpha(); });
    return alpha;
}

bool CanvasGroup::IsInteractable(const GameObject& object)
{
    bool interactable = true;
    ForGroupsAbove(object,
                   [&](const CanvasGroup& group) { interactable = interactable && group.interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object)
{
    bool blocks = true;
    ForGroupsAbove(object, [&](const CanvasGroup& group) { blocks = blocks && group.blocksRaycasts; });
    return blocks;
}

} // namespace engine
