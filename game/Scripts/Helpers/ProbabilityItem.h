#pragma once
// ProbabilityItem: one entry of an authored weighted list: its weight and its value. The cumulative
// share (Probability) is filled by ProbabilityUtility::InitializeProbabilityInList and is only
// meaningful after it.
//
// JSON form of a list (a level's "enemyPrefabs", "roadTilePrefabs"):
//   [{"probability": 3, "item": "Road Tiles/Park Straight"}, {"probability": 1, "item": "Road Tiles/Park
//   Trees"}]
//
// The two lists of the game name templates by their resource path: the template is created from that
// path by the code that spawns it (engine::Templates), never when the list is read.

#include "engine/assets/Assets.h"

#include <string>
#include <string_view>
#include <vector>

namespace game
{

template <class T> class ProbabilityItem
{
public:
    using ValueType = T;

    ProbabilityItem() = default;
    ProbabilityItem(float weight, T value) : probability(weight), item(std::move(value)) {}

    // The authored weight; 0 means the entry is never drawn while another entry has weight.
    float StartProbability() const { return probability; }
    const T& Item() const { return item; }
    // The cumulative share, in (0, 1] for entries with weight.
    float Probability() const { return cumulative; }
    void SetProbability(float share) { cumulative = share; }

    // Authored.
    float probability = 0.0f;
    T item{};

private:
    float cumulative = 0.0f;
};

// A weighted zombie template (resource path of the template).
class ProbabilityCharacter : public ProbabilityItem<std::string>
{
public:
    using ProbabilityItem::ProbabilityItem;
};

// A weighted scene-object template (resource path of the template): road tiles.
class ProbabilitySceneObject : public ProbabilityItem<std::string>
{
public:
    using ProbabilityItem::ProbabilityItem;
};

// Weights are relative; past this a sum of them loses the small ones to float rounding.
inline constexpr engine::FloatRange ProbabilityWeightRange{0.0f, 1e6f};

// Reads a list of {"probability", "item"} entries whose item is a resource path. Bad entries are
// reported with the asset path and the entry and left out; a weight outside its range is reported and
// read as 0.
template <class Entry>
bool ReadProbabilityList(const engine::AssetReader& reader, std::string_view field, std::vector<Entry>& out,
                         bool required = true)
{
    const std::optional<engine::AssetReader> array = reader.Array(field, required);
    if (!array)
    {
        return false;
    }
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < array->Size(); ++i)
    {
        std::string entryField = std::string(field) + "[" + std::to_string(i) + "]";
        const engine::AssetReader entryReader = array->Item(i);
        if (entryReader.Kind() != engine::AssetKind::Object)
        {
            reader.Error(entryField,
                         "should be an object with \"probability\" and \"item\"; the entry is left out");
            continue;
        }
        Entry entry;
        if (!entryReader.Read("probability", entry.probability) || !entryReader.Read("item", entry.item) ||
            entry.item.empty())
        {
            reader.Error(
                entryField,
                "needs a number \"probability\" and a resource path \"item\"; the entry is left out");
            continue;
        }
        reader.Require(entryField + ".probability", entry.probability, ProbabilityWeightRange, 0.0f);
        entries.push_back(std::move(entry));
    }
    out = std::move(entries);
    return true;
}

} // namespace game
