#pragma once
// ProbabilityUtility: the weighted draw behind zombie spawning (shared random stream) and road laying
// (one generator per seed, so a level always gets the same road).
//
// InitializeProbabilityInList gives each entry its cumulative share (running weight ÷ total weight).
// A draw takes a value v in [0, 1] and returns the first entry with weight whose share reaches v.
// Entries of weight 0 are skipped: their share equals the one before them, so without the skip a
// weight-0 first entry would come up whenever v is exactly 0. When no entry has weight, every draw
// returns the first entry.
//
// Seeded draws: InitializeProbabilityInList(items, seed) restarts the generator of `seed`; each draw
// then takes k = an integer in 0..100 from it and uses v = k / 100. The generator is engine::Random
// (xoshiro128**), the same on every build; the tile sequence of every level depends on it, and a test
// pins it.
//
// A list must not be empty (level records report empty lists at load); a draw from one logs an error
// (once per world) and returns a default value.

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <vector>

namespace game
{

class ProbabilityUtility
{
public:
    template <class Entry> static void InitializeProbabilityInList(std::vector<Entry>& items)
    {
        float total = 0.0f;
        for (const Entry& entry : items)
        {
            total += Weight(entry);
        }
        float runningSum = 0.0f;
        for (Entry& entry : items)
        {
            runningSum += Weight(entry);
            // With a total of 0 the shares stay 0 and every draw falls back to the first entry.
            entry.SetProbability(total > 0.0f ? runningSum / total : 0.0f);
        }
    }

    template <class Entry> static void InitializeProbabilityInList(std::vector<Entry>& items, int seed)
    {
        RestartGenerator(seed);
        InitializeProbabilityInList(items);
    }

    // Draw with the world's shared random stream.
    template <class Entry>
    static const typename Entry::ValueType& GetRandomItem(const std::vector<Entry>& items)
    {
        return GetItemForValue(items, engine::Random::Shared().Value());
    }

    // Draw with the generator of `seed` (created with that seed if this seed was never initialized).
    template <class Entry>
    static const typename Entry::ValueType& GetRandomItem(const std::vector<Entry>& items, int seed)
    {
        return GetItemForValue(items, SeededValue(seed));
    }

    // The entry a drawn value `value` in [0, 1] selects.
    template <class Entry>
    static const typename Entry::ValueType& GetItemForValue(const std::vector<Entry>& items, float value)
    {
        if (items.empty())
        {
            // Once per world: the spawner and the road draw again every tick.
            engine::Assets::ReportOnce("levels", "a weighted list is empty; nothing can be drawn from it");
            static const typename Entry::ValueType none{};
            return none;
        }
        const Entry* firstWithWeight = nullptr;
        for (const Entry& entry : items)
        {
            if (Weight(entry) <= 0.0f)
            {
                continue;
            }
            if (!firstWithWeight)
            {
                firstWithWeight = &entry;
            }
            if (entry.Probability() >= value)
            {
                return entry.Item();
            }
        }
        // Only reached when no entry has weight (the last share with weight is exactly 1), or before
        // the list was initialized.
        return firstWithWeight ? firstWithWeight->Item() : items.front().Item();
    }

    // The next seeded value k / 100 of `seed`'s generator.
    static float SeededValue(int seed);
    // Replaces the generator of `seed` by a new one started with that seed.
    static void RestartGenerator(int seed);

private:
    // A weight that is not a positive number counts as no weight.
    template <class Entry> static float Weight(const Entry& entry)
    {
        float weight = entry.StartProbability();
        return weight > 0.0f ? weight : 0.0f;
    }
};

} // namespace game
