// The game's resource catalogue against the files it is generated from: it must never drift.

#include "Generated/ResourceCatalog.h"

#include "engine/assets/Assets.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// Builds one list of path, name and type from the asset files and another from the generated
// descriptors, and requires the two to be equal element by element. A file added, removed, moved
// or given another type without generating the catalogue again makes them differ.
struct Entry
{
    std::string path;
    std::string name;
    std::string typeName;
    bool operator==(const Entry&) const = default;
};

void PrintTo(const Entry& entry, std::ostream* out)
{
    *out << "{" << entry.path << ", " << entry.name << ", " << entry.typeName << "}";
}

TEST(ResourceCatalog, ListsEveryAssetOfTheResourceTreeOnceInPathOrderWithItsType)
{
    engine::World::Reset();
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    std::vector<Entry> files;
    for (const std::string& path : engine::Assets::List("", true))
    {
        std::optional<engine::AssetData> json = engine::Assets::LoadData(path);
        std::string typeName;
        // A file without a text "type" keeps the empty name and must appear so in the catalogue.
        if (json && json->Reader(path).KindOf("type") == engine::AssetKind::Text)
        {
            json->Reader(path).Read("type", typeName);
        }
        files.push_back({path, path.substr(path.rfind('/') + 1), typeName});
    }
    engine::World::Reset();

    std::vector<Entry> catalogue;
    for (const game::ResourceDescriptorBase* descriptor : game::ResourceCatalog::GetContentsRecursive())
    {
        catalogue.push_back({std::string(descriptor->path), std::string(descriptor->name),
                             std::string(descriptor->typeName)});
    }
    // Two empty lists would be equal, so a root that finds no files has to fail here.
    EXPECT_FALSE(files.empty());
    EXPECT_EQ(catalogue, files);
}

} // namespace
