#pragma once
// AssetSource: where a world's authored files come from. The game reads a folder on disk; a test can
// hand its world a map of resource path to JSON text instead of writing a temporary folder.
//
// A source never changes once made, so a world and the threads it starts (the sound device's clip
// maker) may share one through a shared_ptr without a lock. Paths given to a source are resource paths
// already checked by Assets: relative, slash-separated, without extension, no "." or "..".

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class AssetSource
{
public:
    virtual ~AssetSource() = default;

    // The JSON text of the asset at `resourcePath`; none when there is no such asset.
    virtual std::optional<std::string> Read(std::string_view resourcePath) const = 0;
    virtual bool Exists(std::string_view resourcePath) const = 0;
    // The resource paths under `folder` ("" is the top), in any order: its own assets, and with
    // `recursive` those of its subfolders too. None when there is no such folder.
    virtual std::optional<std::vector<std::string>> List(std::string_view folder, bool recursive) const = 0;
    // Where the asset would have been, for messages ("no file assets/Resources/Weapons/Rifle.json").
    virtual std::string Where(std::string_view resourcePath) const = 0;
};

// One JSON file per asset under `directory`: "Weapons/Rifle" is <directory>/Weapons/Rifle.json.
class FolderAssetSource final : public AssetSource
{
public:
    explicit FolderAssetSource(std::string directory) : root(std::move(directory)) {}

    const std::string& Directory() const { return root; }

    std::optional<std::string> Read(std::string_view resourcePath) const override;
    bool Exists(std::string_view resourcePath) const override;
    std::optional<std::vector<std::string>> List(std::string_view folder, bool recursive) const override;
    std::string Where(std::string_view resourcePath) const override;

private:
    std::string root;
};

// Assets held in memory: resource path ("Level Settings/Location 1/Level 1") to JSON text. A folder
// exists while some asset lies under it.
class MemoryAssetSource final : public AssetSource
{
public:
    explicit MemoryAssetSource(std::map<std::string, std::string, std::less<>> texts)
        : assets(std::move(texts))
    {
    }

    std::optional<std::string> Read(std::string_view resourcePath) const override;
    bool Exists(std::string_view resourcePath) const override;
    std::optional<std::vector<std::string>> List(std::string_view folder, bool recursive) const override;
    std::string Where(std::string_view resourcePath) const override;

private:
    std::map<std::string, std::string, std::less<>> assets;
};

} // namespace engine
