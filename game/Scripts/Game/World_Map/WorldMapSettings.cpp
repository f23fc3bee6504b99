/*
 * Fills the records of a world map and of a level's spot from asset data and checks their values.
 * Read takes the fields and keeps only well-formed road points; Validate then looks at the
 * ground's size and at how many points were kept. The spot record has no Validate of its own, so
 * its checks stand at the end of its Read.
 */
#include "Scripts/Game/World_Map/WorldMapSettings.h"

#include "Scripts/Game/Level_Generation/LocationSettings.h"
#include "Scripts/Game/Visuals/LocationVisualSettings.h"
#include "Scripts/Helpers/RecordReferenceList.h"
#include "engine/ui/ScreenFields.h"

#include <algorithm>
#include <cmath>

namespace game
{

LocationSettings* WorldMapSettings::Location() const
{
    // An empty path means no location and gives null without trying to resolve it, so callers must
    // allow for null.
    return locationSettings.Path().empty() ? nullptr : locationSettings.Resolve(*this, "locationSettings");
}

namespace
{
// The spots' place along the road (0..1), the road's width in map units and the props along it.
constexpr engine::FloatRange OffsetRange{0.0f, 1.0f};
constexpr engine::FloatRange MapRoadWidthRange = engine::FloatRange::Above(0.0f, 100.0f);
// Zero is in range: a map may have a bare road.
constexpr engine::IntRange PropsPerSideRange{0, 64};
constexpr engine::FloatRange SpotSizeRange = engine::FloatRange::Above(0.0f, 100.0f);
} // namespace

void WorldMapSettings::Read(engine::AssetReader& reader)
{
    ReadRecordReference(reader, "locationSettings", locationSettings, false);
    reader.Read("visuals", visuals, false);
    reader.Read("levelSpotPrefab", levelSpotPrefab, false);
    reader.Read("offset", offset, OffsetRange, false);
    reader.Read("roadWidth", roadWidth, MapRoadWidthRange, false);
    reader.Read("propsPerSide", propsPerSide, PropsPerSideRange, false);
    engine::ReadField(reader, "groundSize", groundSize);
    engine::ReadField(reader, "propDistance", propDistance);
    // A second read into the same record would otherwise append to the old points. Without a
    // "road" array the list stays empty.
    road.clear();
    if (const std::optional<engine::AssetReader> points = reader.Array("road", false))
    {
        for (std::size_t i = 0; i < points->Size(); ++i)
        {
            const engine::AssetReader item = points->Item(i);
            std::vector<float> parts;
            // Once one part fails, real stays false, but the loop reads on, so parts.size() is
            // still the item's full count.
            bool real = true;
            for (std::size_t p = 0; p < item.Size(); ++p)
            {
                const engine::AssetReader part = item.Item(p);
                parts.push_back(part.AsFloat());
                // Out of a float's range (or no number at all) is no place for a spot.
                real = real && part.Kind() == engine::AssetKind::Number && std::isfinite(parts.back());
            }
            // A bad point is dropped whole: [1, 2] is reported and skipped, and the points around
            // it become neighbours on the road.
            if (parts.size() != 3 || !real)
            {
                reader.Error("road", "every point should be [x, y, z], finite numbers");
                continue;
            }
            road.push_back({parts[0], parts[1], parts[2]});
        }
    }
}

void WorldMapSettings::Validate(engine::AssetReader& reader)
{
    // 40 and 48 repeat the groundSize default in the header; change them together.
    reader.RequirePositive("groundSize", groundSize.x, 40.0f);
    reader.RequirePositive("groundSize", groundSize.y, 48.0f);
    // Counts the points Read kept, so two points with one malformed fail here too. RoadCurve needs
    // the same two to be valid.
    if (road.size() < 2)
    {
        reader.Error("road", "needs at least two points; the map shows no spots");
    }
}

void LevelSpotSettings::Read(engine::AssetReader& reader)
{
    LocationVisualSettings::ReadColor(reader, "lockedColor", lockedColor);
    LocationVisualSettings::ReadColor(reader, "unlockedColor", unlockedColor);
    LocationVisualSettings::ReadColor(reader, "completedColor", completedColor);
    LocationVisualSettings::ReadColor(reader, "rimColor", rimColor);
    LocationVisualSettings::ReadColor(reader, "lockedRewardColor", lockedRewardColor);
    LocationVisualSettings::ReadColor(reader, "unlockedRewardColor", unlockedRewardColor);
    LocationVisualSettings::ReadColor(reader, "ribbonColor", ribbonColor);
    LocationVisualSettings::ReadColor(reader, "effectColor", effectColor);
    LocationVisualSettings::ReadColor(reader, "lockedLevelOutline", lockedLevelOutline);
    LocationVisualSettings::ReadColor(reader, "unlockedLevelOutline", unlockedLevelOutline);
    LocationVisualSettings::ReadColor(reader, "completedLevelOutline", completedLevelOutline);
    reader.Read("platformRadius", platformRadius, SpotSizeRange, false);
    reader.Read("labelSize", labelSize, SpotSizeRange, false);
    // 0.7 and 0.03 repeat the header's defaults for these two fields.
    reader.RequirePositive("platformRadius", platformRadius, 0.7f);
    reader.RequirePositive("labelSize", labelSize, 0.03f);
}

} // namespace game
