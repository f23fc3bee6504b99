#pragma once
// CatalogTree: the resource tree as the catalogue sees it, read from disk: one folder node per
// folder that holds assets (directly or further down), one entry per asset file, each with the C++
// name the catalogue gives it.
//
// The scan takes the same files as engine::Assets::List: every regular file with the extension
// ".json" under the root, addressed by its slash path without extension, in full-path order.
// Problems come back as compiler-style messages ("<file>: warning: ...") so that build logs and
// editors point at the file to fix:
//   - warning: a file whose "type" cannot be read (bad JSON, no "type", not a text, not a class
//     name); its asset is kept, untyped;
//   - error: two names of one folder that become the same identifier, or a name that becomes one of
//     the folder operations. The catalogue cannot be written until the assets are renamed.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace catalog_gen
{

struct CatalogAsset
{
    // File name without extension and resource path: "Settings", "Offline System/Settings".
    std::string name;
    std::string path;
    // The "type" field as authored; empty when it is missing or not a text.
    std::string typeName;
    // True when typeName can be declared as a record class (the descriptor is typed).
    bool typed = false;
    std::string identifier;
};

struct CatalogFolder
{
    // Folder name and resource path; both empty for the root.
    std::string name;
    std::string path;
    // The C++ name of the node (the catalogue's class name for the root).
    std::string identifier;
    // Both in full-path order.
    std::vector<CatalogAsset> assets;
    std::vector<CatalogFolder> subfolders;
};

struct CatalogScan
{
    CatalogFolder root;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

// Names every node of a catalogue has for its operations; no asset or folder may take them.
inline constexpr std::string_view FolderOperationNames[] = {"GetContents", "GetContentsRecursive",
                                                            "UnloadAll", "UnloadAllRecursive"};

// Reads the tree under `resourceRoot` into a catalogue whose root class is `catalogName`.
CatalogScan ScanCatalog(const std::filesystem::path& resourceRoot, std::string_view catalogName);

// Every asset of `folder` and its subfolders, in full-path order.
std::vector<const CatalogAsset*> CollectAssetsRecursive(const CatalogFolder& folder);

} // namespace catalog_gen
