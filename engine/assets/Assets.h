#pragma once
// Assets: the authored data of the game, one JSON asset per record, addressed by slash paths without
// extension: "Level Settings/Location 1/Level 1". Each world reads them from its own AssetSource: the
// folder assets/Resources until it is given another (a folder, or JSON texts held in memory).
//
// Typed records: a record class derives from Asset, names itself with a static TypeName and reads
// its fields in Read(). Each file names its record type in a "type" field; loading through a base
// class picks the concrete class from that name (progressions, ability effects). A record is loaded
// once per world and handed out as the same object to everyone who asks.
//
// Errors never crash: a missing file, malformed JSON (a number too large for a double included), a
// missing or mistyped field, a number that is not finite or lies outside the field's sane range is
// logged with the asset path and field, and the caller's defaults stay in place. Each problem line is
// logged once per world however often it comes up; texts quoted in it are cut to a few hundred
// characters.

#include "engine/assets/AssetSource.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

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

// One parsed JSON document, never changed once made and shared by its copies. Records that read their
// fields later (templates built on demand) keep one; tests make them from text.
class AssetData
{
public:
    // A document holding null.
    AssetData();
    // The document in `text`; none when it is not valid JSON (a number too large for a double, nesting
    // deeper than 64 levels included), with "line L, column C: reason" in `problem`. Never throws.
    static std::optional<AssetData> Parse(std::string_view text, std::string* problem = nullptr);

    // A reader over the whole document whose errors name `assetPath`.
    AssetReader Reader(std::string_view assetPath) const;

private:
    friend class AssetReader;
    // The parsed value; its type stays inside Assets.cpp so this header needs no JSON library.
    std::shared_ptr<const void> document;
};

// What a JSON value holds. Missing is a field that is not there.
enum class AssetKind
{
    Missing,
    Null,
    Bool,
    Number,
    Text,
    Array,
    Object,
};

// The sane range of an authored number, both ends included unless `aboveMin` (speeds and rates where 0
// would stall a rule). Records keep one table of them next to their field reads.
struct FloatRange
{
    float min;
    float max;
    bool aboveMin = false;

    static constexpr FloatRange Above(float min, float max) { return {min, max, true}; }
    bool Contains(float value) const { return (aboveMin ? value > min : value >= min) && value <= max; }
};

struct IntRange
{
    int min;
    int max;

    bool Contains(int value) const { return value >= min && value <= max; }
};

// The longest text a field takes; longer ones are refused (names, paths and labels are far shorter).
inline constexpr std::size_t MaxTextLength = 4096;

// `text` cut to about `limit` characters with "... (N characters)" after it, for log lines.
std::string ClipForLog(std::string_view text, std::size_t limit = 300);

// Reads one JSON value of an asset (the whole asset, or an object, list or value inside it) with
// errors that name the asset and the field. A reader is a view: the document it reads must outlive it.
// Readers of nested values name their place: "<asset>: layers[2]: filter".
class AssetReader
{
public:
    std::string_view Path() const { return path; }

    // What this value holds, and what its `field` holds (Missing when this is no object or has no such
    // field).
    AssetKind Kind() const;
    AssetKind KindOf(std::string_view field) const;
    bool Has(std::string_view field) const { return KindOf(field) != AssetKind::Missing; }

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

    // Reads a number that must lie in `range`: one outside it (or not finite, or mistyped) is reported
    // with the value and the range, and `out` keeps its default.
    bool Read(std::string_view field, float& out, FloatRange range, bool required = true) const;
    bool Read(std::string_view field, int& out, IntRange range, bool required = true) const;
    // Every item of a list of numbers must lie in `range`; otherwise the whole list keeps its default.
    bool Read(std::string_view field, std::vector<float>& out, FloatRange range, bool required = true) const;
    bool Read(std::string_view field, std::vector<int>& out, IntRange range, bool required = true) const;

    // For values checked after reading (derived or cross-field): keeps `value` inside `range`, otherwise
    // reports it and puts `fallback` in its place. Returns whether it was kept.
    bool Require(std::string_view field, float& value, FloatRange range, float fallback) const;
    bool Require(std::string_view field, int& value, IntRange range, int fallback) const;

    // This value itself, once its kind is known: a number as float (0 for anything else), a text (empty
    // for anything else), and the value written as JSON (for messages).
    float AsFloat() const;
    std::string AsText() const;
    std::string Dump() const;

    // `field` whatever it holds; none when missing.
    std::optional<AssetReader> Field(std::string_view field) const;
    // A nested object or list; none (and an error when required, or when present but of another kind)
    // otherwise.
    std::optional<AssetReader> Object(std::string_view field, bool required = true) const;
    std::optional<AssetReader> Array(std::string_view field, bool required = true) const;
    // The items of a list (none for anything else); item i is named "<path>[i]".
    std::size_t Size() const;
    AssetReader Item(std::size_t index) const;

    // A copy of this value that lives on its own.
    AssetData Keep() const;
    // A copy of this object with each field of the object `over` put in place of its own (a nested
    // object is replaced whole, not merged); a copy of `over` when either is no object.
    AssetData Overlaid(const AssetReader& over) const;

    // Keeps `value` when it is above 0; otherwise reports the field and puts `fallback` in its place.
    void RequirePositive(std::string_view field, float& value, float fallback) const;

    // Reports a bad value found by the record's own checks (once per world and line).
    void Error(std::string_view field, std::string_view problem) const;

private:
    friend class AssetData;
    AssetReader(const void* value, std::string valuePath) : node(value), path(std::move(valuePath)) {}
    template <class T> bool ReadScalar(std::string_view field, T& out, bool required, const char* kind) const;

    // The JSON value read, inside a document someone else keeps.
    const void* node;
    std::string path;
};

class Assets
{
public:
    // Where this world's assets come from; the folder "assets/Resources" (from the working directory)
    // until it is given a source. World::Reset forgets it. Give the source before the first load: a
    // loaded record stays in the world's cache.
    static void UseSource(std::shared_ptr<const AssetSource> source);
    static std::shared_ptr<const AssetSource> Source();
    // This world reads the folder `directory` (a FolderAssetSource).
    static void SetRoot(const std::string& directory);

    // Registers a record type under the name its files use, with the name of its base record type
    // (empty for none). Registrations are process-wide and made at start-up.
    template <class T> static void RegisterType(std::string_view baseTypeName = {})
    {
        RegisterFactory(T::TypeName, baseTypeName, [] { return std::unique_ptr<Asset>(new T()); });
    }
    static bool IsA(std::string_view typeName, std::string_view wantedTypeName);

    // Logs an error about authored data once per world: the same line again (a spawn that keeps
    // failing on the same broken asset) is dropped. Returns whether it was written.
    static bool ReportOnce(std::string_view tag, std::string_view message);

    // The parsed JSON of one asset from this world's source, or from `source`; none (logged) when missing
    // or malformed. A text held elsewhere (a buffer) goes through AssetData::Parse or a MemoryAssetSource.
    static std::optional<AssetData> LoadData(std::string_view resourcePath);
    static std::optional<AssetData> LoadData(const AssetSource& source, std::string_view resourcePath);
    static bool Exists(std::string_view resourcePath);
    static bool Exists(const AssetSource& source, std::string_view resourcePath);
    // Resource paths of the assets under `folder` ("" is the root) in this world's source, or in
    // `source`, sorted by full path.
    static std::vector<std::string> List(std::string_view folder, bool recursive);
    static std::vector<std::string> List(const AssetSource& source, std::string_view folder, bool recursive);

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
