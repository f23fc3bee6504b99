#pragma once
// Assets: the authored data of the game, one JSON file per asset under the resource root
// (assets/Resources), addressed by slash paths without extension: "Level Settings/Location 1/Level 1".
//
// Typed records: a record class derives from Asset, names itself with a static TypeName and reads
// its fields in Read(). Each file names its record type in a "type" field; loading through a base
// class picks the concrete class from that name (progressions, ability effects). A record is loaded
// once per world and handed out as the same object to everyone who asks.
//
// Errors never crash: a missing file, malformed JSON, a missing or mistyped field is logged with the
// asset path and field, and the caller's defaults stay in place.

#include "engine/core/Log.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine
{

class AssetReader;

class Asset
{
public:
    virtual ~Asset() = default;

    // Asset name (the file name without extension) and full resource path.
    std::string name;
    std::string path;
    // Record type named in the file.
    std::string typeName;

    virtual void Read(AssetReader& reader) = 0;
    // Runs once after Read, for checks that span fields.
    virtual void Validate(AssetReader& /*reader*/) {}
};

// Reads fields of one asset's JSON with errors that name the asset and the field.
class AssetReader
{
public:
    AssetReader(const nlohmann::json& json, std::string_view assetPath) : root(&json), path(assetPath) {}

    const nlohmann::json& Json() const { return *root; }
    std::string_view Path() const { return path; }
    bool Has(std::string_view field) const { return root->is_object() && root->contains(field); }

    // Reads `field` into `out` when present and of the right type. Missing fields keep `out` as it is
    // (logged only when `required`); a wrong type is always logged.
    bool Read(std::string_view field, float& out, bool required = true) const;
    bool Read(std::string_view field, double& out, bool required = true) const;
    bool Read(std::string_view field, int& out, bool required = true) const;
    bool Read(std::string_view field, bool& out, bool required = true) const;
    bool Read(std::string_view field, std::string& out, bool required = true) const;
    bool Read(std::string_view field, std::vector<std::string>& out, bool required = true) const;
    bool Read(std::string_view field, std::vector<float>& out, bool required = true) const;
    bool Read(std::string_view field, std::vector<int>& out, bool required = true) const;
    // A vector written as [x, y, z].
    bool Read(std::string_view field, Vector3& out, bool required = true) const;

    // A nested object or array; none (and an error when required) when missing or not of that kind.
    const nlohmann::json* Object(std::string_view field, bool required = true) const;
    const nlohmann::json* Array(std::string_view field, bool required = true) const;

    // Keeps `value` when it is above 0; otherwise reports the field and puts `fallback` in its place.
    void RequirePositive(std::string_view field, float& value, float fallback) const;

    // Reports a bad value found by the record's own checks.
    void Error(std::string_view field, std::string_view problem) const;

private:
    template <class T> bool ReadScalar(std::string_view field, T& out, bool required, const char* kind) const;
    const nlohmann::json* root;
    std::string path;
};

class Assets
{
public:
    // Where the resource tree lives; process-wide, set once at start-up.
    static void SetRoot(const std::string& directory);
    static const std::string& Root();

    // Registers a record type under the name its files use, with the name of its base record type
    // (empty for none). Registrations are process-wide and made at start-up.
    template <class T> static void RegisterType(std::string_view baseTypeName = {})
    {
        RegisterFactory(T::TypeName, baseTypeName, [] { return std::unique_ptr<Asset>(new T()); });
    }
    static bool IsA(std::string_view typeName, std::string_view wantedTypeName);

    // The parsed JSON of one asset, or none (logged) when missing or malformed.
    static std::optional<nlohmann::json> LoadJson(std::string_view resourcePath);
    static bool Exists(std::string_view resourcePath);
    // Resource paths of the assets under `folder` ("" is the root), sorted by full path.
    static std::vector<std::string> List(std::string_view folder, bool recursive);

    // The record at `resourcePath` as T, loaded on first use and cached for the world; none (logged)
    // when missing, malformed or of another type.
    template <class T> static T* Load(std::string_view resourcePath)
    {
        return dynamic_cast<T*>(LoadRecord(resourcePath, T::TypeName));
    }
    // Every record of type T (or derived) under `folder` and its subfolders, in full-path order.
    template <class T> static std::vector<T*> LoadAll(std::string_view folder)
    {
        std::vector<T*> result;
        for (Asset* asset : LoadAllRecords(folder, T::TypeName))
        {
            if (T* typed = dynamic_cast<T*>(asset))
            {
                result.push_back(typed);
            }
        }
        return result;
    }
    // Drops the world's cached copy (the next Load reads the file again).
    static void Unload(std::string_view resourcePath);
    static bool IsLoaded(std::string_view resourcePath);

    static Asset* LoadRecord(std::string_view resourcePath, std::string_view wantedTypeName);
    static std::vector<Asset*> LoadAllRecords(std::string_view folder, std::string_view wantedTypeName);

private:
    static void RegisterFactory(std::string_view typeName, std::string_view baseTypeName,
                                std::function<std::unique_ptr<Asset>()> factory);
};

// A reference to another record by resource path, resolved when first needed.
template <class T> class AssetRef
{
public:
    AssetRef() = default;
    explicit AssetRef(std::string resourcePath) : path(std::move(resourcePath)) {}

    const std::string& Path() const { return path; }
    bool IsSet() const { return !path.empty(); }
    T* Get() const
    {
        if (path.empty())
        {
            return nullptr;
        }
        return Assets::Load<T>(path);
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::string path;
};

} // namespace engine
