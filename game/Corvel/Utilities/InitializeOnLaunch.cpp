/*
 * Sorts the launch initializers by their dependencies and then runs them. Order fills the list
 * from the front: while the entry at a position depends on a later one, the two are swapped and
 * the position is checked again. Swapping follows a chain of dependencies, so an owner coming back
 * to the same position reveals a cycle, whose members are then put back in registration order.
 * RunAll expects the list that Order returns and does no checking of its own.
 */
#include "Corvel/Utilities/InitializeOnLaunch.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace game
{

bool LaunchInitializer::DependsOn(engine::TypeId type) const
{
    return std::find(dependencies.begin(), dependencies.end(), type) != dependencies.end();
}

std::vector<LaunchInitializer> InitializeOnLaunch::Order(std::vector<LaunchInitializer> initializers)
{
    const std::size_t count = initializers.size();
    // The swaps below scramble the working list, so this copy is what remembers the registration
    // order.
    const std::vector<LaunchInitializer> registered = initializers;
    // Classes found in a cycle of three or more: their mutual dependencies are set aside.
    std::vector<engine::TypeId> cyclic;
    auto inCycle = [&](engine::TypeId type)
    { return std::find(cyclic.begin(), cyclic.end(), type) != cyclic.end(); };

    // Written as i + 1 < count because count - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < count; ++i)
    {
        // The routines that have stood at position i during this step; one coming back means a cycle.
        std::vector<engine::TypeId> visited{initializers[i].owner};
        bool restart = true;
        while (restart)
        {
            restart = false;
            const LaunchInitializer& a = initializers[i];
            // With A needing B and B needing C, the list A, B, C becomes B, A, C, then C, A, B at
            // position 0, and C, B, A at position 1.
            for (std::size_t j = count - 1; j > i; --j)
            {
                const LaunchInitializer& b = initializers[j];
                // A dependency is set aside only when both ends are cycle members, so a member
                // still waits for classes outside any cycle.
                if (!a.DependsOn(b.owner) || (inCycle(a.owner) && inCycle(b.owner)))
                {
                    continue;
                }
                if (b.DependsOn(a.owner))
                {
                    engine::Log::Error("launch", "Reciprocal Interdependence between {} and {}",
                                       a.owner.Name(), b.owner.Name());
                    continue;
                }
                std::swap(initializers[i], initializers[j]);
                engine::TypeId arrived = initializers[i].owner;
                auto seen = std::find(visited.begin(), visited.end(), arrived);
                if (seen != visited.end())
                {
                    // Owners seen before the first visit of the returning one only led into the
                    // cycle. If B comes back after A, B, C, D, the members are B, C and D.
                    std::vector<engine::TypeId> members(seen, visited.end());
                    std::string names;
                    for (engine::TypeId member : members)
                    {
                        names += (names.empty() ? "" : ", ") + std::string(member.Name());
                        cyclic.push_back(member);
                    }
                    engine::Log::Error("launch",
                                       "launch initializers depend on each other in a cycle: {}; they run "
                                       "in registration order",
                                       names);
                    // Put the members back in registration order over the positions they now hold.
                    std::vector<std::size_t> positions;
                    std::vector<LaunchInitializer> inOrder;
                    // Every member stood at position i and was swapped to a later one, or stands
                    // there now, so nothing before i needs searching.
                    for (std::size_t k = i; k < count; ++k)
                    {
                        if (std::find(members.begin(), members.end(), initializers[k].owner) != members.end())
                        {
                            positions.push_back(k);
                        }
                    }
                    auto registrationIndex = [&](const LaunchInitializer& entry)
                    {
                        for (std::size_t r = 0; r < registered.size(); ++r)
                        {
                            // The owner alone would not tell apart two routines registered by the
                            // same class.
                            if (registered[r].owner == entry.owner && registered[r].routine == entry.routine)
                            {
                                return r;
                            }
                        }
                        return registered.size();
                    };
                    for (std::size_t position : positions)
                    {
                        inOrder.push_back(initializers[position]);
                    }
                    std::stable_sort(inOrder.begin(), inOrder.end(),
                                     [&](const LaunchInitializer& x, const LaunchInitializer& y)
                                     { return registrationIndex(x) < registrationIndex(y); });
                    // Only the members' own slots are rewritten; other entries stay put. For a
                    // cycle A, B, C that the swaps left as A, C, B, slots 0, 1 and 2 receive A, B,
                    // C again.
                    for (std::size_t k = 0; k < positions.size(); ++k)
                    {
                        initializers[positions[k]] = inOrder[k];
                    }
                }
                else
                {
                    visited.push_back(arrived);
                }
                // The entry now at position i has dependencies of its own, so the scan starts over
                // from the end.
                restart = true;
                break;
            }
        }
    }
    return initializers;
}

void InitializeOnLaunch::RunAll(const std::vector<LaunchInitializer>& ordered)
{
    for (const LaunchInitializer& initializer : ordered)
    {
        engine::Log::Info("launch", "{}.{}", initializer.owner.Name(), initializer.routineName);
        // An entry without a routine is still logged but calls nothing.
        if (initializer.routine)
        {
            initializer.routine();
        }
    }
}

} // namespace game
