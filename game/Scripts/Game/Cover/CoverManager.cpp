/*
 * Holds the list of covers in play and lends them to units. Published events reach the two
 * handlers, which edit the list and raise onCoverListChange; GetCover draws from the same list but
 * leaves it unchanged, since being taken is a flag on the cover itself. The static methods share
 * one CoverState, and Initialize has to run before the first cover publishes, or that cover is not
 * heard.
 */
#include "Scripts/Game/Cover/CoverManager.h"

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/AddCoverEvent.h"
#include "Scripts/Events/RemoveCoverEvent.h"
#include "Scripts/Game/Cover/Cover.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game
{

namespace
{

struct CoverState
{
    std::vector<engine::ObjectRef<Cover>> coverList;
    engine::Event<> onCoverListChange;
    engine::ObjectRef<engine::GameObject> gameMovement;
    // Reused by every hand-out, so asking for a cover allocates nothing once the battle runs.
    std::vector<Cover*> freeCovers;
    // Held in the state so that both registrations last as long as the list they feed.
    engine::Subscription addCover;
    engine::Subscription removeCover;
};

CoverState& State()
{
    return engine::WorldState<CoverState>::Get();
}

} // namespace

void CoverManager::Initialize()
{
    CoverState& state = State();
    state.addCover = PubSubManager::RegisterListener<AddCoverEvent>(
        ParameterizedAction<AddCoverEvent>::Bind<&CoverManager::HandleAddCover>());
    state.removeCover = PubSubManager::RegisterListener<RemoveCoverEvent>(
        ParameterizedAction<RemoveCoverEvent>::Bind<&CoverManager::HandleRemoveCover>());
}

const std::vector<engine::ObjectRef<Cover>>& CoverManager::CoverList()
{
    return State().coverList;
}

engine::Event<>& CoverManager::onCoverListChange()
{
    return State().onCoverListChange;
}

Cover* CoverManager::GetCover()
{
    CoverState& state = State();
    state.freeCovers.clear();
    for (const engine::ObjectRef<Cover>& listed : state.coverList)
    {
        // A handle whose cover is gone gives null and is passed over, just like an occupied cover.
        if (Cover* cover = listed.Get(); cover && !cover->IsOccupied())
        {
            state.freeCovers.push_back(cover);
        }
    }
    if (state.freeCovers.empty())
    {
        return nullptr;
    }
    // The index is used without a check, so this relies on Range leaving out its upper bound:
    // three free covers give 0, 1 or 2.
    const int index = engine::Random::Shared().Range(0, static_cast<int>(state.freeCovers.size()));
    // Taken out of the scratch list before the listeners run: they may ask for a cover and refill it.
    Cover* chosen = state.freeCovers[static_cast<std::size_t>(index)];
    // Marked before the event is raised, so a listener that calls GetCover in turn cannot be given
    // the same cover.
    chosen->SetOccupied(true);
    state.onCoverListChange.Invoke();
    return chosen;
}

engine::Transform* CoverManager::gameMovement()
{
    // Resolved from the handle on each call, so a destroyed rig gives null instead of a stale
    // transform.
    engine::GameObject* rig = State().gameMovement.Get();
    return rig ? &rig->transform : nullptr;
}

void CoverManager::SetGameMovement(engine::Transform* rig)
{
    State().gameMovement = rig ? &rig->GetGameObject() : nullptr;
}

void CoverManager::HandleAddCover(const AddCoverEvent& addCoverEvent)
{
    if (!addCoverEvent.cover)
    {
        return;
    }
    State().coverList.emplace_back(addCoverEvent.cover);
    State().onCoverListChange.Invoke();
}

void CoverManager::HandleRemoveCover(const RemoveCoverEvent& removeCoverEvent)
{
    Cover* cover = removeCoverEvent.cover;
    if (!cover)
    {
        return;
    }
    cover->onCoverInvalid.Invoke();
    // Searched only after the listeners of onCoverInvalid have run, so nothing they do to the list
    // can leave this iterator stale.
    std::vector<engine::ObjectRef<Cover>>& list = State().coverList;
    auto found = std::find(list.begin(), list.end(), engine::ObjectRef<Cover>(cover));
    if (found != list.end())
    {
        list.erase(found);
    }
    // Raised even if the cover was not found, for example when it leaves after ClearCovers has
    // emptied the list.
    State().onCoverListChange.Invoke();
}

void CoverManager::ClearCovers()
{
    // Raises no event and leaves the covers' occupied flags as they are.
    State().coverList.clear();
}

} // namespace game
