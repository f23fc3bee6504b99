/*
 * Reads and checks the measurements and layouts of the road tile templates. Read takes the fields
 * and drops list entries of the wrong shape; Validate then judges the values, replacing bad sizes
 * and an off-road gates centre with defaults and erasing covers and props that are off the road.
 * It has to run after Read, since OnRoad measures against the loaded roadWidth and tileLength.
 * Problems are reported through the reader and the work goes on, so one bad entry does not cost
 * the rest of its list.
 */
#include "Scripts/Game/Level_Generation/RoadTileSettings.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace game
{

namespace
{

// A [x, y, z] array of numbers.
bool ToVector(const engine::AssetReader& value, engine::Vector3& out)
{
    if (value.Size() != 3)
    {
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i)
    {
        if (value.Item(i).Kind() != engine::AssetKind::Number)
        {
            return false;
        }
    }
    // Assigned only after all three items have passed, so a failed conversion leaves the caller's
    // value, such as a default, untouched.
    out = {value.Item(0).AsFloat(), value.Item(1).AsFloat(), value.Item(2).AsFloat()};
    return true;
}

// Returns false for a missing field as well as a malformed one and reports neither, so the caller
// can cover a whole entry with one message.
bool ToVector(const engine::AssetReader& object, std::string_view field, engine::Vector3& out)
{
    const std::optional<engine::AssetReader> value = object.Field(field);
    return value && ToVector(*value, out);
}

// Reports a missing field and a malformed one with different messages; in both cases out keeps its
// value, so the member's default stands.
bool ReadVector(const engine::AssetReader& reader, const std::string& field, engine::Vector3& out)
{
    const std::optional<engine::AssetReader> value = reader.Field(field);
    if (!value)
    {
        reader.Error(field, "is missing; it should be an array of three numbers [x, y, z]");
        return false;
    }
    if (!ToVector(*value, out))
    {
        reader.Error(field,
                     fmt::format("should be an array of three numbers [x, y, z] but is {}", value->Dump()));
        return false;
    }
    return true;
}

bool Positive(engine::Vector3 size)
{
    // The comparisons are strict, so a zero edge fails, and so does NaN.
    return size.x > 0.0f && size.y > 0.0f && size.z > 0.0f;
}

std::string Text(engine::Vector3 value)
{
    return fmt::format("[{}, {}, {}]", value.x, value.y, value.z);
}

// One bad edge replaces the whole vector: a coverSize of [1, 0, 3] becomes the default [1, 2, 1],
// not [1, 2, 3].
void RequirePositive(engine::AssetReader& reader, const char* field, engine::Vector3& value,
                     engine::Vector3 fallback)
{
    if (!Positive(value))
    {
        reader.Error(
            field, fmt::format("needs every edge above 0 but is {}; using {}", Text(value), Text(fallback)));
        value = fallback;
    }
}

} // namespace

bool RoadTileSettings::IsRoadsideThing(std::string_view propName)
{
    static constexpr std::string_view Roadside[] = {"Tree",      "Pine",          "Bush",  "Hedge",   "Bench",
                                                    "Lamp Post", "Traffic Light", "Fence", "Building"};
    // Whole names are compared, case included: "Tree" matches, "tree" and "Tree 2" do not.
    return std::find(std::begin(Roadside), std::end(Roadside), propName) != std::end(Roadside);
}

const RoadTileSettings::Layout* RoadTileSettings::FindTile(std::string_view tilePath) const
{
    auto found =
        std::find_if(tiles.begin(), tiles.end(), [&](const Layout& tile) { return tile.path == tilePath; });
    // The pointer leads into tiles, so adding or removing entries can invalidate it.
    return found == tiles.end() ? nullptr : &*found;
}

void RoadTileSettings::Read(engine::AssetReader& reader)
{
    // World units: a tile must be walkable and fit the navigation surface that follows the squad.
    constexpr engine::FloatRange TileSizeRange = engine::FloatRange::Above(0.0f, 1000.0f);
    reader.Read("tileLength", tileLength, TileSizeRange);
    reader.Read("roadWidth", roadWidth, TileSizeRange);
    reader.Read("groundThickness", groundThickness, TileSizeRange);
    ReadVector(reader, "coverSize", coverSize);
    ReadVector(reader, "gatesCenter", gatesCenter);
    ReadVector(reader, "gatesSize", gatesSize);

    const std::optional<engine::AssetReader> list = reader.Array("tiles");
    if (!list)
    {
        // The measurements read above are kept; only the layouts are absent.
        return;
    }
    for (std::size_t i = 0; i < list->Size(); ++i)
    {
        const std::string field = fmt::format("tiles[{}]", i);
        const engine::AssetReader tileReader = list->Item(i);
        Layout tile;
        if (tileReader.Kind() != engine::AssetKind::Object || !tileReader.Read("path", tile.path) ||
            tile.path.empty())
        {
            reader.Error(field, "needs a template path \"path\"; the entry is left out");
            continue;
        }
        // Searches the entries accepted so far, so an earlier entry that was left out does not
        // count as the first one.
        if (FindTile(tile.path))
        {
            reader.Error(field, fmt::format("repeats \"{}\"; the first entry is kept", tile.path));
            continue;
        }
        // A tile without covers or props is still added, with those lists empty.
        if (const std::optional<engine::AssetReader> covers = tileReader.Array("covers", false))
        {
            for (std::size_t c = 0; c < covers->Size(); ++c)
            {
                engine::Vector3 position;
                if (ToVector(covers->Item(c), position))
                {
                    tile.covers.push_back(position);
                }
                else
                {
                    // The index c is the authored one; it can differ from the position in
                    // tile.covers once an entry has been dropped.
                    reader.Error(fmt::format("{}.covers[{}]", field, c),
                                 "should be an array of three numbers [x, y, z]; the cover is left out");
                }
            }
        }
        if (const std::optional<engine::AssetReader> props = tileReader.Array("props", false))
        {
            for (std::size_t p = 0; p < props->Size(); ++p)
            {
                const engine::AssetReader propReader = props->Item(p);
                Prop prop;
                if (propReader.Kind() != engine::AssetKind::Object || !propReader.Read("name", prop.name) ||
                    !ToVector(propReader, "center", prop.center) || !ToVector(propReader, "size", prop.size))
                {
                    reader.Error(fmt::format("{}.props[{}]", field, p),
                                 "needs \"name\", \"center\" and \"size\"; the prop is left out");
                    continue;
                }
                tile.props.push_back(std::move(prop));
            }
        }
        tiles.push_back(std::move(tile));
    }
}

void RoadTileSettings::Validate(engine::AssetReader& reader)
{
    // A fresh object carries the initial values from the class definition, so the fallbacks are
    // not written out a second time here.
    const RoadTileSettings defaults;
    RequirePositive(reader, "coverSize", coverSize, defaults.coverSize);
    RequirePositive(reader, "gatesSize", gatesSize, defaults.gatesSize);
    if (!OnRoad(gatesCenter))
    {
        reader.Error("gatesCenter", fmt::format("{} is off the road; using {}", Text(gatesCenter),
                                                Text(defaults.gatesCenter)));
        gatesCenter = defaults.gatesCenter;
    }
    // Shared by the messages below; with the default sizes it reads "x within ±5, z within 0 to
    // 30".
    const std::string extent = fmt::format("x within ±{}, z within 0 to {}", roadWidth * 0.5f, tileLength);
    for (Layout& tile : tiles)
    {
        // The predicate reports as well as decides. It is called once per cover, so each dropped
        // one gives a single message, and the kept ones stay in authored order.
        std::erase_if(tile.covers,
                      [&](engine::Vector3 position)
                      {
                          if (OnRoad(position))
                          {
                              return false;
                          }
                          reader.Error("tiles", fmt::format("has a cover of \"{}\" at {}, off the road ({}); "
                                                            "it is left out",
                                                            tile.path, Text(position), extent));
                          return true;
                      });
        std::erase_if(tile.props,
                      [&](const Prop& prop)
                      {
                          // Only the centre has to be on the road, so a prop may overhang its
                          // edge: at x = 4.5 with a width of 2.5 it reaches 5.75 on a road that
                          // ends at 5, and is kept.
                          if (OnRoad(prop.center) && Positive(prop.size))
                          {
                              return false;
                          }
                          reader.Error("tiles",
                                       fmt::format("has a prop \"{}\" of \"{}\" at {} of size {}, off "
                                                   "the road ({}) or with an edge not above 0; it is "
                                                   "left out",
                                                   prop.name, tile.path, Text(prop.center), Text(prop.size),
                                                   extent));
                          return true;
                      });
        // Runs after the erase, so a prop that was left out is not reported again as a roadside
        // thing.
        for (const Prop& prop : tile.props)
        {
            if (IsRoadsideThing(prop.name))
            {
                reader.Error(
                    "tiles",
                    fmt::format("has a prop \"{}\" of \"{}\" on the road at {}; such things "
                                "belong beside the road. It is kept for the battle, as a plain block",
                                prop.name, tile.path, Text(prop.center)));
            }
        }
    }
}

bool RoadTileSettings::OnRoad(engine::Vector3 position) const
{
    // The limits are inclusive: with a width of 10 and a length of 30, x = -5 and z = 30 pass,
    // while x = 5.1 or z = -0.1 fail. Height is not checked.
    return std::abs(position.x) <= roadWidth * 0.5f && position.z >= 0.0f && position.z <= tileLength;
}

} // namespace game
