/*
 * Serves JSON text by resource path from two kinds of store, a folder tree on disk and a sorted
 * map in memory. Read and Exists look up one path, while List works the other way and turns what
 * is stored back into resource paths that Read accepts. A missing asset or folder comes back as
 * none, never as an empty text or an empty list, so callers can tell the cases apart. Where only
 * supplies wording for their messages.
 */
#include "engine/assets/AssetSource.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine
{

namespace fs = std::filesystem;

namespace
{
fs::path FileOf(const std::string& root, std::string_view resourcePath)
{
    // The extension is appended as text, not set with replace_extension, so a dot in a name
    // survives: "Mk.2" becomes "Mk.2.json", not "Mk.json".
    return fs::path(root) / (std::string(resourcePath) + ".json");
}
} // namespace

// --- FolderAssetSource -------------------------------------------------------------------------------

std::optional<std::string> FolderAssetSource::Read(std::string_view resourcePath) const
{
    // Binary mode hands over the bytes as stored, without newline translation.
    std::ifstream stream(FileOf(root, resourcePath), std::ios::binary);
    if (!stream)
    {
        return std::nullopt;
    }
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

bool FolderAssetSource::Exists(std::string_view resourcePath) const
{
    std::error_code error;
    // With the error_code overload a failed query answers false instead of throwing.
    return fs::is_regular_file(FileOf(root, resourcePath), error);
}

std::optional<std::vector<std::string>> FolderAssetSource::List(std::string_view folder, bool recursive) const
{
    fs::path base = fs::path(root);
    fs::path directory = folder.empty() ? base : base / std::string(folder);
    std::error_code error;
    if (!fs::is_directory(directory, error))
    {
        return std::nullopt;
    }
    std::vector<std::string> paths;
    auto add = [&](const fs::directory_entry& entry)
    {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
        {
            // Relative to the root, not to the listed folder: listing "Weapons" yields
            // "Weapons/Rifle", which can go straight back into Read.
            fs::path relative = fs::relative(entry.path(), base);
            relative.replace_extension();
            paths.push_back(relative.generic_string());
        }
    };
    if (recursive)
    {
        for (const auto& entry : fs::recursive_directory_iterator(directory, error))
        {
            add(entry);
        }
    }
    else
    {
        for (const auto& entry : fs::directory_iterator(directory, error))
        {
            add(entry);
        }
    }
    return paths;
}

std::string FolderAssetSource::Where(std::string_view resourcePath) const
{
    return "no file " + FileOf(root, resourcePath).string();
}

// --- MemoryAssetSource -------------------------------------------------------------------------------

std::optional<std::string> MemoryAssetSource::Read(std::string_view resourcePath) const
{
    auto found = assets.find(resourcePath);
    if (found == assets.end())
    {
        return std::nullopt;
    }
    return found->second;
}

bool MemoryAssetSource::Exists(std::string_view resourcePath) const
{
    return assets.find(resourcePath) != assets.end();
}

std::optional<std::vector<std::string>> MemoryAssetSource::List(std::string_view folder, bool recursive) const
{
    // The trailing slash keeps folder "Weapons" from also matching "WeaponsOld/Rifle".
    const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
    std::vector<std::string> paths;
    bool folderExists = folder.empty();
    // Keys are sorted, so those sharing the prefix lie together: start at the first and stop at
    // the first that differs.
    for (auto entry = assets.lower_bound(prefix); entry != assets.end(); ++entry)
    {
        const std::string& path = entry->first;
        if (path.compare(0, prefix.size(), prefix) != 0)
        {
            break;
        }
        folderExists = true;
        // Under prefix "Weapons/", "Weapons/Rifle" has no further slash and is listed;
        // "Weapons/Old/Rifle" needs `recursive`, yet still proves that the folder exists.
        if (recursive || path.find('/', prefix.size()) == std::string::npos)
        {
            paths.push_back(path);
        }
    }
    if (!folderExists)
    {
        return std::nullopt;
    }
    return paths;
}

std::string MemoryAssetSource::Where(std::string_view /*resourcePath*/) const
{
    return "not among the assets held in memory";
}

} // namespace engine
