#include "engine/assets/Assets.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace engine
{

namespace fs = std::filesystem;

namespace
{

struct TypeEntry
{
    std::string baseTypeName;
    std::function<std::unique_ptr<Asset>()> factory;
};

struct TypeRegistry
{
    std::mutex mutex;
    std::map<std::string, TypeEntry, std::less<>> types;
};

TypeRegistry& Types()
{
    static TypeRegistry registry;
    return registry;
}

std::string& RootDirectory()
{
    static std::string root = "assets/Resources";
    return root;
}

struct AssetCache
{
    // Failed loads are kept as none so a broken asset is reported once, not on every use.
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> records;
};

// Resource paths are relative and stay inside the tree: no absolute paths, no "..", no backslashes.
bool IsSafeResourcePath(std::string_view path)
{
    if (path.empty())
    {
        return true;
    }
    if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
    {
        return false;
    }
    std::size_t start = 0;
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == ".." || part == ".")
        {
            return false;
        }
        if (end == std::string_view::npos)
        {
            break;
        }
        start = end + 1;
    }
    return true;
}

fs::path FileOf(std::string_view resourcePath)
{
    return fs::path(RootDirectory()) / (std::string(resourcePath) + ".json");
}

std::unique_ptr<Asset> MakeRecord(std::string_view typeName)
{
    TypeRegistry& registry = Types();
    std::lock_guard lock(registry.mutex);
    auto found = registry.types.find(typeName);
    if (found == registry.types.end())
    {
        return nullptr;
    }
    return found->second.factory();
}

std::string NameOf(std::string_view resourcePath)
{
    std::size_t slash = resourcePath.rfind('/');
    return std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
}

const char* KindOf(const nlohmann::json& value)
{
    return value.type_name();
}

// An integer that fits an int. Unsigned JSON numbers are checked as such: read as int64_t,
// 18446744073709551615 would pass as -1.
bool FitsInt(const nlohmann::json& value)
{
    if (value.is_number_unsigned())
    {
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
    }
    return value.is_number_integer() && value.get<std::int64_t>() >= INT32_MIN &&
           value.get<std::int64_t>() <= INT32_MAX;
}

bool IsRegistered(std::string_view typeName)
{
    TypeRegistry& registry = Types();
    std::lock_guard lock(registry.mutex);
    return registry.types.find(typeName) != registry.types.end();
}

// A record's own Read or Validate may read the JSON directly and throw on a bad value; the error is
// logged and the fields not yet read keep their defaults.
template <class Step> void RunRecordStep(std::string_view resourcePath, const char* stepName, Step step)
{
    try
    {
        step();
    }
    catch (const std::exception& error)
    {
        Log::Error("assets", "\"{}\" could not be {}: {}; the fields not read keep their defaults",
                   resourcePath, stepName, error.what());
    }
}

} // namespace

// --- AssetReader -----------------------------------------------------------------------------------

template <class T>
bool AssetReader::ReadScalar(std::string_view field, T& out, bool required, const char* kind) const
{
    if (!root->is_object() || !root->contains(field))
    {
        if (required)
        {
            Log::Error("assets", "\"{}\": field \"{}\" is missing; using {}", path, field, nlohmann::json(out).dump());
        }
        return false;
    }
    const nlohmann::json& value = (*root)[std::string(field)];
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>)
    {
        ok = value.is_boolean();
    }
    else if constexpr (std::is_same_v<T, int>)
    {
        ok = FitsInt(value);
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        ok = value.is_number();
    }
    else
    {
        ok = value.is_string();
    }
    if (!ok)
    {
        Log::Error("assets", "\"{}\": field \"{}\" should be {} but is {} ({}); using {}", path, field, kind,
                   KindOf(value), value.dump(), nlohmann::json(out).dump());
        return false;
    }
    out = value.get<T>();
    return true;
}

bool AssetReader::Read(std::string_view field, float& out, bool required) const
{
    return ReadScalar(field, out, required, "a number");
}
bool AssetReader::Read(std::string_view field, double& out, bool required) const
{
    return ReadScalar(field, out, required, "a number");
}
bool AssetReader::Read(std::string_view field, int& out, bool required) const
{
    return ReadScalar(field, out, required, "a whole number");
}
bool AssetReader::Read(std::string_view field, bool& out, bool required) const
{
    return ReadScalar(field, out, required, "true or false");
}
bool AssetReader::Read(std::string_view field, std::string& out, bool required) const
{
    return ReadScalar(field, out, required, "a text");
}

namespace
{
template <class T, class Check>
bool ReadList(const AssetReader& reader, std::string_view field, std::vector<T>& out, bool required, Check check,
              const char* kind)
{
    const nlohmann::json* array = reader.Array(field, required);
    if (!array)
    {
        return false;
    }
    std::vector<T> values;
    for (std::size_t i = 0; i < array->size(); ++i)
    {
        const nlohmann::json& item = (*array)[i];
        if (!check(item))
        {
            reader.Error(fmt::format("{}[{}]", field, i), fmt::format("should be {} but is {}", kind, item.dump()));
            return false;
        }
        values.push_back(item.get<T>());
    }
    out = std::move(values);
    return true;
}
} // namespace

bool AssetReader::Read(std::string_view field, std::vector<std::string>& out, bool required) const
{
    return ReadList(*this, field, out, required, [](const nlohmann::json& j) { return j.is_string(); }, "a text");
}
bool AssetReader::Read(std::string_view field, std::vector<float>& out, bool required) const
{
    return ReadList(*this, field, out, required, [](const nlohmann::json& j) { return j.is_number(); }, "a number");
}
bool AssetReader::Read(std::string_view field, std::vector<int>& out, bool required) const
{
    return ReadList(*this, field, out, required, FitsInt, "a whole number");
}

bool AssetReader::Read(std::string_view field, Vector3& out, bool required) const
{
    std::vector<float> values;
    if (!Read(field, values, required))
    {
        return false;
    }
    if (values.size() != 3)
    {
        Error(field, fmt::format("should be [x, y, z] but has {} numbers", values.size()));
        return false;
    }
    for (float value : values)
    {
        if (!std::isfinite(value))
        {
            Error(field, "holds a number that is not finite");
            return false;
        }
    }
    out = Vector3{values[0], values[1], values[2]};
    return true;
}

const nlohmann::json* AssetReader::Object(std::string_view field, bool required) const
{
    if (root->is_object() && root->contains(field) && (*root)[std::string(field)].is_object())
    {
        return &(*root)[std::string(field)];
    }
    if (required || (root->is_object() && root->contains(field)))
    {
        Log::Error("assets", "\"{}\": field \"{}\" should be an object", path, field);
    }
    return nullptr;
}

const nlohmann::json* AssetReader::Array(std::string_view field, bool required) const
{
    if (root->is_object() && root->contains(field) && (*root)[std::string(field)].is_array())
    {
        return &(*root)[std::string(field)];
    }
    if (required || (root->is_object() && root->contains(field)))
    {
        Log::Error("assets", "\"{}\": field \"{}\" should be a list", path, field);
    }
    return nullptr;
}

void AssetReader::RequirePositive(std::string_view field, float& value, float fallback) const
{
    if (!(value > 0.0f))
    {
        Error(field, fmt::format("must be above 0 but is {}; using {}", value, fallback));
        value = fallback;
    }
}

void AssetReader::Error(std::string_view field, std::string_view problem) const
{
    Log::Error("assets", "\"{}\": field \"{}\" {}", path, field, problem);
}

// --- Assets ------------------------------------------------------------------------------------------

void Assets::SetRoot(const std::string& directory)
{
    RootDirectory() = directory;
}

const std::string& Assets::Root()
{
    return RootDirectory();
}

void Assets::RegisterFactory(std::string_view typeName, std::string_view baseTypeName,
                             std::function<std::unique_ptr<Asset>()> factory)
{
    TypeRegistry& registry = Types();
    std::lock_guard lock(registry.mutex);
    registry.types[std::string(typeName)] = TypeEntry{std::string(baseTypeName), std::move(factory)};
}

bool Assets::IsA(std::string_view typeName, std::string_view wantedTypeName)
{
    TypeRegistry& registry = Types();
    std::lock_guard lock(registry.mutex);
    std::string current(typeName);
    for (int depth = 0; depth < 16 && !current.empty(); ++depth)
    {
        if (current == wantedTypeName)
        {
            return true;
        }
        auto found = registry.types.find(current);
        if (found == registry.types.end())
        {
            return false;
        }
        current = found->second.baseTypeName;
    }
    return false;
}

bool Assets::Exists(std::string_view resourcePath)
{
    std::error_code error;
    return IsSafeResourcePath(resourcePath) && fs::is_regular_file(FileOf(resourcePath), error);
}

std::optional<nlohmann::json> Assets::LoadJson(std::string_view resourcePath)
{
    if (!IsSafeResourcePath(resourcePath))
    {
        Log::Error("assets", "\"{}\" is not a resource path inside the resource tree", resourcePath);
        return std::nullopt;
    }
    fs::path file = FileOf(resourcePath);
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
    {
        Log::Error("assets", "\"{}\" is missing (no file {})", resourcePath, file.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << stream.rdbuf();
    try
    {
        return nlohmann::json::parse(text.str());
    }
    catch (const nlohmann::json::parse_error& error)
    {
        Log::Error("assets", "\"{}\" is not valid JSON: {}", resourcePath, error.what());
        return std::nullopt;
    }
}

std::vector<std::string> Assets::List(std::string_view folder, bool recursive)
{
    std::vector<std::string> paths;
    if (!IsSafeResourcePath(folder))
    {
        Log::Error("assets", "\"{}\" is not a folder inside the resource tree", folder);
        return paths;
    }
    fs::path base = fs::path(RootDirectory());
    fs::path directory = folder.empty() ? base : base / std::string(folder);
    std::error_code error;
    if (!fs::is_directory(directory, error))
    {
        Log::Warning("assets", "folder \"{}\" does not exist in the resource tree", folder);
        return paths;
    }
    auto add = [&](const fs::directory_entry& entry)
    {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
        {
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
    std::sort(paths.begin(), paths.end());
    return paths;
}

Asset* Assets::LoadRecord(std::string_view resourcePath, std::string_view wantedTypeName)
{
    AssetCache& cache = WorldState<AssetCache>::Get();
    auto found = cache.records.find(resourcePath);
    if (found == cache.records.end())
    {
        std::unique_ptr<Asset> record;
        if (std::optional<nlohmann::json> json = LoadJson(resourcePath))
        {
            std::string typeName;
            if (!json->is_object() || !json->contains("type") || !(*json)["type"].is_string())
            {
                Log::Error("assets", "\"{}\": field \"type\" is missing or not a text", resourcePath);
            }
            else
            {
                typeName = (*json)["type"].get<std::string>();
                record = MakeRecord(typeName);
                if (!record)
                {
                    Log::Error("assets", "\"{}\": field \"type\" names an unknown record type \"{}\"", resourcePath,
                               typeName);
                }
            }
            if (record)
            {
                record->name = NameOf(resourcePath);
                record->path = std::string(resourcePath);
                record->typeName = typeName;
                AssetReader reader(*json, resourcePath);
                RunRecordStep(resourcePath, "read", [&] { record->Read(reader); });
                RunRecordStep(resourcePath, "validated", [&] { record->Validate(reader); });
            }
        }
        found = cache.records.emplace(std::string(resourcePath), std::move(record)).first;
    }
    Asset* asset = found->second.get();
    if (asset && !wantedTypeName.empty() && !IsA(asset->typeName, wantedTypeName))
    {
        Log::Error("assets", "\"{}\" is a {}, not a {}", resourcePath, asset->typeName, wantedTypeName);
        return nullptr;
    }
    return asset;
}

std::vector<Asset*> Assets::LoadAllRecords(std::string_view folder, std::string_view wantedTypeName)
{
    std::vector<Asset*> records;
    for (const std::string& resourcePath : List(folder, true))
    {
        AssetCache& cache = WorldState<AssetCache>::Get();
        auto cached = cache.records.find(resourcePath);
        if (cached == cache.records.end())
        {
            // Peek at the type first so other record kinds in the folder are not loaded for nothing.
            std::optional<nlohmann::json> json = LoadJson(resourcePath);
            if (!json)
            {
                // Logged by LoadJson; remembered as none so it is reported once, as Load does.
                cache.records.emplace(resourcePath, nullptr);
                continue;
            }
            const bool typed = json->is_object() && json->contains("type") && (*json)["type"].is_string();
            if (!typed || !IsRegistered((*json)["type"].get<std::string>()))
            {
                // A missing, mistyped or unknown type: Load reports it and remembers the asset as none.
                LoadRecord(resourcePath, {});
                continue;
            }
            if (!IsA((*json)["type"].get<std::string>(), wantedTypeName))
            {
                continue;
            }
        }
        else if (!cached->second || !IsA(cached->second->typeName, wantedTypeName))
        {
            continue;
        }
        if (Asset* asset = LoadRecord(resourcePath, wantedTypeName))
        {
            records.push_back(asset);
        }
    }
    return records;
}

void Assets::Unload(std::string_view resourcePath)
{
    AssetCache& cache = WorldState<AssetCache>::Get();
    auto found = cache.records.find(resourcePath);
    if (found != cache.records.end())
    {
        cache.records.erase(found);
    }
}

bool Assets::IsLoaded(std::string_view resourcePath)
{
    AssetCache& cache = WorldState<AssetCache>::Get();
    auto found = cache.records.find(resourcePath);
    return found != cache.records.end() && found->second;
}

} // namespace engine
