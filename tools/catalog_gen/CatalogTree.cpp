/*
 * Turns a folder tree of .json records into a tree of CatalogFolder nodes, with the errors and
 * warnings met on the way. ScanCatalog first collects the assets, creating folder nodes through
 * FolderFor as files need them, so a folder without any .json file below it gets no node. It then
 * sorts the tree and only after that names the members, which keeps clash reports independent of
 * the order in which the file system lists entries. CollectAssetsRecursive flattens such a tree
 * into one list ordered by path.
 */
#include "tools/catalog_gen/CatalogTree.h"

#include "tools/catalog_gen/CatalogNames.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

namespace catalog_gen
{

namespace fs = std::filesystem;

namespace
{

// A problem is worded to follow the file's path in a warning, as in "has no "type" field".
struct TypeField
{
    std::string typeName;
    // Empty when the type could be read and names a record class.
    std::string problem;
};

TypeField ReadTypeField(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
    {
        return {{}, "cannot be read"};
    }
    nlohmann::json json;
    try
    {
        json = nlohmann::json::parse(stream);
    }
    catch (const nlohmann::json::exception& error)
    {
        return {{}, std::string("is not valid JSON (") + error.what() + ")"};
    }
    // contains is false for a missing key, which matters because [] on a non-const object would
    // insert a null for it.
    if (!json.is_object() || !json.contains("type"))
    {
        return {{}, "has no \"type\" field"};
    }
    const nlohmann::json& type = json["type"];
    if (!type.is_string())
    {
        return {{}, "has a \"type\" field that is not a text (" + type.dump() + ")"};
    }
    std::string typeName = type.get<std::string>();
    if (!IsPlainIdentifier(typeName))
    {
        // The text is handed back along with the problem, so the asset keeps it although it counts
        // as untyped.
        return {typeName, "has a \"type\" field \"" + typeName + "\" that is not a record class name"};
    }
    return {typeName, {}};
}

// Walks down from the root one path component at a time and adds the nodes that are missing; an
// empty path gives the root itself. Use the returned reference before the next call, since adding
// a folder can move its siblings.
CatalogFolder& FolderFor(CatalogFolder& root, const fs::path& folderPath)
{
    CatalogFolder* folder = &root;
    for (const fs::path& component : folderPath)
    {
        std::string name = component.string();
        auto found = std::find_if(folder->subfolders.begin(), folder->subfolders.end(),
                                  [&](const CatalogFolder& subfolder) { return subfolder.name == name; });
        if (found == folder->subfolders.end())
        {
            CatalogFolder subfolder;
            subfolder.name = name;
            // The root's path is empty, so its children get no leading slash: "Render", then
            // "Render/Dusk".
            subfolder.path = folder->path.empty() ? name : folder->path + "/" + name;
            folder->subfolders.push_back(std::move(subfolder));
            // push_back invalidates the iterators, so the new node is looked up again as the last
            // one.
            found = std::prev(folder->subfolders.end());
        }
        folder = &*found;
    }
    return *folder;
}

std::string QualifiedName(const std::string& scope, const std::string& identifier)
{
    return scope + "::" + identifier;
}

// Names the members of `folder` (and, recursively, of its subfolders) and reports clashes.
void NameMembers(CatalogFolder& folder, const std::string& scope, const fs::path& resourceRoot,
                 std::vector<std::string>& errors)
{
    // Identifier -> what took it, for the error message.
    std::map<std::string, std::string> members;
    // Claimed before any asset or folder, so a resource whose identifier equals an operation's
    // name is reported as a clash.
    for (std::string_view operation : FolderOperationNames)
    {
        members.emplace(std::string(operation), "the folder operation " + std::string(operation));
    }
    auto claim = [&](const std::string& identifier, const std::string& description, const fs::path& location)
    {
        // emplace leaves an existing entry alone, so each later claimant is reported against the
        // first holder of the identifier.
        auto [existing, added] = members.emplace(identifier, description);
        if (!added)
        {
            errors.push_back(location.string() + ": error: resource names clash: " + existing->second +
                             " and " + description + " would both be " + QualifiedName(scope, identifier) +
                             "; rename one of them");
        }
    };
    for (CatalogAsset& asset : folder.assets)
    {
        asset.identifier = ToMemberIdentifier(asset.name, folder.identifier);
        claim(asset.identifier, "the asset \"" + asset.path + "\"", resourceRoot / (asset.path + ".json"));
    }
    for (CatalogFolder& subfolder : folder.subfolders)
    {
        // The identifier must be set before the recursive call, which compares the subfolder's own
        // members with it. A file "Guns.json" beside a folder "Guns" clashes here, as both would
        // be Guns.
        subfolder.identifier = ToMemberIdentifier(subfolder.name, folder.identifier);
        claim(subfolder.identifier, "the folder \"" + subfolder.path + "\"", resourceRoot / subfolder.path);
        NameMembers(subfolder, QualifiedName(scope, subfolder.identifier), resourceRoot, errors);
    }
}

void SortByPath(CatalogFolder& folder)
{
    std::sort(folder.assets.begin(), folder.assets.end(),
              [](const CatalogAsset& a, const CatalogAsset& b) { return a.path < b.path; });
    std::sort(folder.subfolders.begin(), folder.subfolders.end(),
              [](const CatalogFolder& a, const CatalogFolder& b) { return a.path < b.path; });
    for (CatalogFolder& subfolder : folder.subfolders)
    {
        SortByPath(subfolder);
    }
}

void Collect(const CatalogFolder& folder, std::vector<const CatalogAsset*>& assets)
{
    for (const CatalogAsset& asset : folder.assets)
    {
        assets.push_back(&asset);
    }
    for (const CatalogFolder& subfolder : folder.subfolders)
    {
        Collect(subfolder, assets);
    }
}

} // namespace

// A missing root or a failed walk returns early with an error, and the tree is then neither sorted
// nor named. Clashes are also put in errors, but the whole tree is still returned.
CatalogScan ScanCatalog(const fs::path& resourceRoot, std::string_view catalogName)
{
    CatalogScan scan;
    scan.root.identifier = std::string(catalogName);
    std::error_code error;
    if (!fs::is_directory(resourceRoot, error))
    {
        scan.errors.push_back(resourceRoot.string() + ": error: the resource tree is not a folder");
        return scan;
    }
    fs::recursive_directory_iterator entries(resourceRoot, error);
    // Construction and increment report through the error code instead of throwing; a failure ends
    // the loop and is handled after it.
    for (; !error && entries != fs::recursive_directory_iterator(); entries.increment(error))
    {
        const fs::directory_entry& entry = *entries;
        std::error_code entryError;
        // An entry whose status cannot be read counts as no regular file and is skipped. The
        // extension must match exactly, so ".JSON" is passed over.
        if (!entry.is_regular_file(entryError) || entry.path().extension() != ".json")
        {
            continue;
        }
        fs::path relative = entry.path().lexically_relative(resourceRoot);
        // Only the last extension goes: "Render/Dusk.json" gives the path "Render/Dusk" and the
        // name "Dusk", while "d.e.json" keeps "d.e".
        relative.replace_extension();

        CatalogAsset asset;
        asset.name = relative.filename().string();
        asset.path = relative.generic_string();
        TypeField type = ReadTypeField(entry.path());
        asset.typeName = type.typeName;
        asset.typed = type.problem.empty();
        // An unreadable or odd type costs the asset only its type: it stays in the tree and still
        // claims an identifier.
        if (!asset.typed)
        {
            scan.warnings.push_back(entry.path().string() + ": warning: " + type.problem +
                                    "; its descriptor is untyped");
        }
        FolderFor(scan.root, relative.parent_path()).assets.push_back(std::move(asset));
    }
    if (error)
    {
        scan.errors.push_back(resourceRoot.string() +
                              ": error: cannot read the resource tree: " + error.message());
        return scan;
    }
    SortByPath(scan.root);
    NameMembers(scan.root, scan.root.identifier, resourceRoot, scan.errors);
    return scan;
}

// The pointers lead into `folder`, so they hold only while that tree lives and its assets stay in
// place.
std::vector<const CatalogAsset*> CollectAssetsRecursive(const CatalogFolder& folder)
{
    std::vector<const CatalogAsset*> assets;
    Collect(folder, assets);
    // Collect lists a folder's own assets before those of its subfolders, so "Guns/Z" would come
    // before "Guns/A/B"; sorting by path turns them round.
    std::sort(assets.begin(), assets.end(),
              [](const CatalogAsset* a, const CatalogAsset* b) { return a->path < b->path; });
    return assets;
}

} // namespace catalog_gen
