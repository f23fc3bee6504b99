#include "Scripts/Helpers/ProbabilityUtility.h"

#include "engine/core/World.h"

#include <cstdint>
#include <map>

namespace game
{

namespace
{
// The seed map lives for the world; ordered so nothing depends on hash order.
struct SeedDictionary
{
    std::map<int, engine::Random> generators;
};

engine::Random& GeneratorOf(int seed)
{
    auto& generators = engine::WorldState<SeedDictionary>::Get().generators;
    auto found = generators.find(seed);
    if (found == generators.end())
    {
        found = generators.emplace(seed, engine::Random(static_cast<std::uint32_t>(seed))).first;
    }
    return found->second;
}
} // namespace

float ProbabilityUtility::SeededValue(int seed)
{
    // 0..100 inclusive: Range(int) excludes its upper end.
    int k = GeneratorOf(seed).Range(0, 101);
    return static_cast<float>(k) / 100.0f;
}

void ProbabilityUtility::RestartGenerator(int seed)
{
    GeneratorOf(seed).SetSeed(static_cast<std::uint32_t>(seed));
}

} // namespace game
