/*
 * Turns authored JSON into typed records and hands out pointers to them from a cache held in
 * WorldState. A load checks the path, reads the text from the current source, parses it into an
 * AssetData, picks a factory by the "type" field, then lets the new record read and validate
 * itself through an AssetReader. Readers are light views into a parsed document, so that document
 * has to outlive them. Problems are logged and answered with none, null or the default already in
 * place, rather than thrown at the caller. Factories must be registered before the records that
 * name them are loaded, because a failed load is remembered too.
 */
#include "engine/assets/Assets.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

namespace engine
{

namespace
{

using Json = nlohmann::json;

// The cast is unchecked: `node` must point at a live Json value, which holds for the pointers this
// code gives to its readers.
const Json& JsonOf(const void* node)
{
    return *static_cast<const Json*>(node);
}

// What is known of one record type. The base is kept by name, so a type can be registered before
// its base is.
struct TypeEntry
{
    std::string baseTypeName;
    std::function<std::unique_ptr<Asset>()> factory;
};

// One registry serves the whole process, unlike the source and the cache, which live in
// WorldState; hence the mutex, which guards `types`.
struct TypeRegistry
{
    std::mutex mutex;
    std::map<std::string, TypeEntry, std::less<>> types;
};

TypeRegistry& Types()
{
    // Built on first use, so a registration that runs during static initialisation finds it ready
    // whatever the order of the source files.
    static TypeRegistry registry;
    return registry;
}

// A null source means the default one; CurrentSource and Assets::Source both apply that rule.
struct SourceState
{
    std::shared_ptr<const AssetSource> source;
};

// Where a world reads until it is given a source; it never changes.
const std::shared_ptr<const AssetSource>& DefaultSource()
{
    static const std::shared_ptr<const AssetSource> source =
        std::make_shared<const FolderAssetSource>("assets/Resources");
    return source;
}

// Returns a plain reference that does not keep the source alive. It must not be held across a call
// to UseSource, which may drop the last owner; use Assets::Source to keep one.
const AssetSource& CurrentSource()
{
    const std::shared_ptr<const AssetSource>& source = WorldState<SourceState>::Get().source;
    return source ? *source : *DefaultSource();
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
        // The empty path names the top folder, which List needs.
        return true;
    }
    if (path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
    {
        return false;
    }
    std::size_t start = 0;
    // The bound includes the size because of a trailing slash: in "Weapons/" the slash is at 7, so
    // the last round starts at 8, the size, where substr still allows an empty part.
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        std::string_view part =
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Whole parts are compared, so "Maps/../Rifle" is refused at its second part while a name
        // such as "a..b" passes.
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

std::unique_ptr<Asset> MakeRecord(std::string_view typeName)
{
    TypeRegistry& registry = Types();
    std::lock_guard lock(registry.mutex);
    auto found = registry.types.find(typeName);
    if (found == registry.types.end())
    {
        return nullptr;
    }
    // The factory runs with the registry locked, and the mutex is not recursive, so a factory must
    // not register types or ask IsA.
    return found->second.factory();
}

std::string NameOf(std::string_view resourcePath)
{
    std::size_t slash = resourcePath.rfind('/');
    return std::string(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
}

const char* TypeNameOf(const Json& value)
{
    return value.type_name();
}

AssetKind KindOfValue(const Json& value)
{
    switch (value.type())
    {
    case Json::value_t::null:
        return AssetKind::Null;
    case Json::value_t::boolean:
        return AssetKind::Bool;
    // The parser stores 3 as unsigned, -3 as integer and 3.0 as float; callers see one kind for
    // all of them.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return AssetKind::Number;
    case Json::value_t::string:
        return AssetKind::Text;
    case Json::value_t::array:
        return AssetKind::Array;
    case Json::value_t::object:
        return AssetKind::Object;
    default:
        return AssetKind::Null; // binary values never come out of the text parser
    }
}

// The value of `field` in `object`; none when it is no object or has no such field.
const Json* FieldOf(const Json& object, std::string_view field)
{
    if (!object.is_object())
    {
        return nullptr;
    }
    auto found = object.find(field);
    return found == object.end() ? nullptr : &*found;
}

// An integer that fits an int. Unsigned JSON numbers are checked as such: read as int64_t,
// 18446744073709551615 would pass as -1.
bool FitsInt(const Json& value)
{
    if (value.is_number_unsigned())
    {
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
    }
    // Reached by negative and other signed integers. A number written with a fraction or exponent,
    // even 3.0, is stored as a float and so does not count as whole.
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

// --- AssetData -------------------------------------------------------------------------------------

AssetData::AssetData() : document(std::make_shared<const Json>()) {}

// The error text goes to `problem`, which may be null when the caller does not want it.
std::optional<AssetData> AssetData::Parse(std::string_view text, std::string* problem)
{
    try
    {
        AssetData data;
        data.document = std::make_shared<const Json>(Json::parse(text));
        return data;
    }
    // Not only syntax: a number too large for a double is refused with out_of_range.
    catch (const Json::exception& error)
    {
        if (problem)
        {
            *problem = error.what();
        }
        return std::nullopt;
    }
}

AssetReader AssetData::Reader(std::string_view assetPath) const
{
    // The reader gets a bare pointer into the document and no share of it, so the AssetData must
    // stay alive while the reader, or a reader made from it, is in use.
    return AssetReader(document.get(), std::string(assetPath));
}

// --- AssetReader -----------------------------------------------------------------------------------

AssetKind AssetReader::Kind() const
{
    return KindOfValue(JsonOf(node));
}

// Tells an absent field from one written as null: {"a": null} gives Null for "a" and Missing for
// "b".
AssetKind AssetReader::KindOf(std::string_view field) const
{
    const Json* value = FieldOf(JsonOf(node), field);
    return value ? KindOfValue(*value) : AssetKind::Missing;
}

// Shared by the scalar Read overloads. `out` is written only on success, so it should hold the
// default beforehand; that value is also what the messages report as used. An absent field is
// logged only when required, but a value of the wrong type is logged even when the field is
// optional.
template <class T>
bool AssetReader::ReadScalar(std::string_view field, T& out, bool required, const char* kind) const
{
    const Json* found = FieldOf(JsonOf(node), field);
    if (!found)
    {
        if (required)
        {
            Log::Error("assets", "\"{}\": field \"{}\" is missing; using {}", path, field, Json(out).dump());
        }
        return false;
    }
    const Json& value = *found;
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>)
    {
        ok = value.is_boolean();
    }
    else if constexpr (std::is_same_v<T, int>)
    {
        // Checked before get, which would convert quietly: 3.5 would be cut to 3 and a large
        // number would wrap.
        ok = FitsInt(value);
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        // Whole numbers count too, so a float field may be written as 2 instead of 2.0.
        ok = value.is_number();
    }
    else
    {
        ok = value.is_string();
    }
    if (!ok)
    {
        Log::Error("assets", "\"{}\": field \"{}\" should be {} but is {} ({}); using {}", path, field, kind,
                   TypeNameOf(value), value.dump(), Json(out).dump());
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
// Reads a list all or nothing: one bad item fails the whole field. `object` must be the value that
// `reader` views, because the field is checked through the one and fetched through the other.
template <class T, class Check>
bool ReadList(const AssetReader& reader, const Json& object, std::string_view field, std::vector<T>& out,
              bool required, Check check, const char* kind)
{
    if (!reader.Array(field, required))
    {
        return false;
    }
    // Not null here, since Array has just found the field and seen that it is a list.
    const Json& array = *FieldOf(object, field);
    // Filled on the side so that a failure part way leaves `out` as it was. For [1, "x"] read as
    // numbers, the error names item [1] and the caller keeps its old list.
    std::vector<T> values;
    for (std::size_t i = 0; i < array.size(); ++i)
    {
        const Json& item = array[i];
        if (!check(item))
        {
            reader.Error(fmt::format("{}[{}]", field, i),
                         fmt::format("should be {} but is {}", kind, item.dump()));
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
    return ReadList(
        *this, JsonOf(node), field, out, required, [](const Json& j) { return j.is_string(); }, "a text");
}
bool AssetReader::Read(std::string_view field, std::vector<float>& out, bool required) const
{
    return ReadList(
        *this, JsonOf(node), field, out, required, [](const Json& j) { return j.is_number(); }, "a number");
}
bool AssetReader::Read(std::string_view field, std::vector<int>& out, bool required) const
{
    return ReadList(*this, JsonOf(node), field, out, required, FitsInt, "a whole number");
}

bool AssetReader::Read(std::string_view field, Vector3& out, bool required) const
{
    // Goes through the float list overload, which already reports a missing field or an item that
    // is no number; only the length and the range are left to check here.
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
        // A number such as 1e300 is a valid double and passes the parser, but it is beyond the
        // range of float and can arrive here as infinity.
        if (!std::isfinite(value))
        {
            Error(field, "holds a number that is not finite");
            return false;
        }
    }
    out = Vector3{values[0], values[1], values[2]};
    return true;
}

// Gives 0 for a value that is not a number, without a message; check Kind first where that
// difference matters. AsText does the same with an empty text.
float AssetReader::AsFloat() const
{
    const Json& value = JsonOf(node);
    return value.is_number() ? value.get<float>() : 0.0f;
}

std::string AssetReader::AsText() const
{
    const Json& value = JsonOf(node);
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::string AssetReader::Dump() const
{
    return JsonOf(node).dump();
}

std::optional<AssetReader> AssetReader::Field(std::string_view field) const
{
    const Json* value = FieldOf(JsonOf(node), field);
    if (!value)
    {
        return std::nullopt;
    }
    // The path grows with each step down, so an error inside a nested value says where it is:
    // "Weapons/Rifle" becomes "Weapons/Rifle: recoil".
    return AssetReader(value, fmt::format("{}: {}", path, field));
}

std::optional<AssetReader> AssetReader::Object(std::string_view field, bool required) const
{
    const Json* value = FieldOf(JsonOf(node), field);
    if (value && value->is_object())
    {
        return AssetReader(value, fmt::format("{}: {}", path, field));
    }
    // An optional field may be absent without a message, but one that is present with another kind
    // of value, null included, is logged as a mistake. Array follows the same rule.
    if (required || value)
    {
        Log::Error("assets", "\"{}\": field \"{}\" should be an object", path, field);
    }
    return std::nullopt;
}

std::optional<AssetReader> AssetReader::Array(std::string_view field, bool required) const
{
    const Json* value = FieldOf(JsonOf(node), field);
    if (value && value->is_array())
    {
        return AssetReader(value, fmt::format("{}: {}", path, field));
    }
    if (required || value)
    {
        Log::Error("assets", "\"{}\": field \"{}\" should be a list", path, field);
    }
    return std::nullopt;
}

// Anything but a list has size 0, so a loop over Item simply does not run.
std::size_t AssetReader::Size() const
{
    const Json& value = JsonOf(node);
    return value.is_array() ? value.size() : 0;
}

AssetReader AssetReader::Item(std::size_t index) const
{
    // A shared null value stands in for an item past the end or of something that is no list.
    // Being static, it outlives the readers that point at it; they report kind Null, size 0 and no
    // fields.
    static const Json none;
    const Json& value = JsonOf(node);
    const Json* item = value.is_array() && index < value.size() ? &value[index] : &none;
    return AssetReader(item, fmt::format("{}[{}]", path, index));
}

// Copies the value with all that lies under it into a document of its own, so the result stays
// usable after the document it came from is gone.
AssetData AssetReader::Keep() const
{
    AssetData data;
    data.document = std::make_shared<const Json>(JsonOf(node));
    return data;
}

// Lays the fields of `over` on top of this object, one level deep: {"a": 1, "b": {"x": 1, "y": 2}}
// under {"b": {"x": 5}} gives {"a": 1, "b": {"x": 5}}, with "y" gone. Neither input changes.
AssetData AssetReader::Overlaid(const AssetReader& over) const
{
    const Json& base = JsonOf(node);
    const Json& top = JsonOf(over.node);
    AssetData data;
    // Fields can only be merged between two objects; otherwise the upper value replaces the lower
    // one whole, even when it is null.
    if (!base.is_object() || !top.is_object())
    {
        data.document = std::make_shared<const Json>(top);
        return data;
    }
    Json merged = base;
    for (auto field = top.begin(); field != top.end(); ++field)
    {
        merged[field.key()] = field.value();
    }
    data.document = std::make_shared<const Json>(std::move(merged));
    return data;
}

void AssetReader::RequirePositive(std::string_view field, float& value, float fallback) const
{
    // Written as a negated test so that NaN, for which each comparison is false, also gets the
    // fallback. The fallback itself is not checked.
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

void Assets::UseSource(std::shared_ptr<const AssetSource> source)
{
    // Only later reads see the new source. Records already cached stay as they are until Unload. A
    // null pointer goes back to the default folder.
    WorldState<SourceState>::Get().source = std::move(source);
}

// Returns a share in the source, so a caller can go on reading from it after the world switches to
// another.
std::shared_ptr<const AssetSource> Assets::Source()
{
    const std::shared_ptr<const AssetSource>& source = WorldState<SourceState>::Get().source;
    return source ? source : DefaultSource();
}

void Assets::SetRoot(const std::string& directory)
{
    UseSource(std::make_shared<const FolderAssetSource>(directory));
}

void Assets::RegisterFactory(std::string_view typeName, std::string_view baseTypeName,
                             std::function<std::unique_ptr<Asset>()> factory)
{
    TypeRegistry& registry = Types();
    std::lock_guard lock(registry.mutex);
    // Registering a name again replaces its earlier entry. An empty base name marks the top of a
    // chain.
    registry.types[std::string(typeName)] = TypeEntry{std::string(baseTypeName), std::move(factory)};
}

// Climbs from a type through its base names. With "Rifle" based on "Weapon", asking whether
// "Rifle" is a "Weapon" misses on the first round and matches on the second. A name equals itself
// even if it was never registered.
bool Assets::IsA(std::string_view typeName, std::string_view wantedTypeName)
{
    TypeRegistry& registry = Types();
    std::lock_guard lock(registry.mutex);
    // A view: the names live in the registry, and type checks run on every record lookup.
    std::string_view current = typeName;
    // The limit of 16 names ends the climb should base names form a ring.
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
    return Exists(CurrentSource(), resourcePath);
}

bool Assets::Exists(const AssetSource& source, std::string_view resourcePath)
{
    // A path outside the tree simply does not exist here; unlike LoadData, this logs nothing.
    return IsSafeResourcePath(resourcePath) && source.Exists(resourcePath);
}

std::optional<AssetData> Assets::LoadData(std::string_view resourcePath)
{
    return LoadData(CurrentSource(), resourcePath);
}

// Works from the given source alone and touches neither the world's state nor the record cache, so
// each call reads and parses afresh.
std::optional<AssetData> Assets::LoadData(const AssetSource& source, std::string_view resourcePath)
{
    if (!IsSafeResourcePath(resourcePath))
    {
        Log::Error("assets", "\"{}\" is not a resource path inside the resource tree", resourcePath);
        return std::nullopt;
    }
    std::optional<std::string> text = source.Read(resourcePath);
    if (!text)
    {
        Log::Error("assets", "\"{}\" is missing ({})", resourcePath, source.Where(resourcePath));
        return std::nullopt;
    }
    std::string problem;
    std::optional<AssetData> data = AssetData::Parse(*text, &problem);
    if (!data)
    {
        Log::Error("assets", "\"{}\" is not valid JSON: {}", resourcePath, problem);
    }
    return data;
}

std::vector<std::string> Assets::List(std::string_view folder, bool recursive)
{
    return List(CurrentSource(), folder, recursive);
}

std::vector<std::string> Assets::List(const AssetSource& source, std::string_view folder, bool recursive)
{
    if (!IsSafeResourcePath(folder))
    {
        Log::Error("assets", "\"{}\" is not a folder inside the resource tree", folder);
        return {};
    }
    std::optional<std::vector<std::string>> paths = source.List(folder, recursive);
    if (!paths)
    {
        Log::Warning("assets", "folder \"{}\" does not exist in the resource tree", folder);
        return {};
    }
    // Sources may list in any order, such as that of the file system; sorting makes the order of
    // loading the same everywhere.
    std::sort(paths->begin(), paths->end());
    // The list sits inside an optional, so without the move it would be copied.
    return std::move(*paths);
}

// Returns the cached record, loading it on first use. The cache keeps ownership, and the pointer
// stays good while other records are added, until Unload removes this one. The wanted type is
// checked after caching, so asking with the wrong type gives null but leaves the record ready for
// a caller who asks with the right one.
Asset* Assets::LoadRecord(std::string_view resourcePath, std::string_view wantedTypeName)
{
    AssetCache& cache = WorldState<AssetCache>::Get();
    auto found = cache.records.find(resourcePath);
    if (found == cache.records.end())
    {
        std::unique_ptr<Asset> record;
        // `data` has to live to the end of this block, since `reader` points into it during both
        // Read and Validate.
        if (std::optional<AssetData> data = LoadData(resourcePath))
        {
            AssetReader reader = data->Reader(resourcePath);
            std::string typeName;
            // Checked by kind first, so a missing or mistyped "type" gives one message here and
            // none from Read.
            if (reader.KindOf("type") != AssetKind::Text)
            {
                Log::Error("assets", "\"{}\": field \"type\" is missing or not a text", resourcePath);
            }
            else
            {
                reader.Read("type", typeName);
                record = MakeRecord(typeName);
                if (!record)
                {
                    Log::Error("assets", "\"{}\": field \"type\" names an unknown record type \"{}\"",
                               resourcePath, typeName);
                }
            }
            if (record)
            {
                // Set before Read and Validate so that both can already use the record's name,
                // path and type.
                record->name = NameOf(resourcePath);
                record->path = std::string(resourcePath);
                record->typeName = typeName;
                RunRecordStep(resourcePath, "read", [&] { record->Read(reader); });
                // Runs even when Read threw, so that fields left at their defaults are validated
                // as well.
                RunRecordStep(resourcePath, "validated", [&] { record->Validate(reader); });
            }
        }
        // A null record is stored like a good one. If Read or Validate has meanwhile cached this
        // same path, emplace keeps that entry and drops the new record.
        found = cache.records.emplace(std::string(resourcePath), std::move(record)).first;
    }
    Asset* asset = found->second.get();
    // An empty wanted type accepts a record of whatever type.
    if (asset && !wantedTypeName.empty() && !IsA(asset->typeName, wantedTypeName))
    {
        Log::Error("assets", "\"{}\" is a {}, not a {}", resourcePath, asset->typeName, wantedTypeName);
        return nullptr;
    }
    return asset;
}

// Loads the records of the wanted type, or of types based on it, in the folder and its subfolders,
// in path order. Files of other types are passed over without a message.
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
            std::optional<AssetData> data = LoadData(resourcePath);
            if (!data)
            {
                // Logged by LoadData; remembered as none so it is reported once, as Load does.
                cache.records.emplace(resourcePath, nullptr);
                continue;
            }
            std::string typeName;
            const AssetReader reader = data->Reader(resourcePath);
            const bool typed = reader.KindOf("type") == AssetKind::Text && reader.Read("type", typeName);
            if (!typed || !IsRegistered(typeName))
            {
                // A missing, mistyped or unknown type: Load reports it and remembers the asset as none.
                LoadRecord(resourcePath, {});
                continue;
            }
            // Not entered in the cache, so a file of another type is read and peeked at again on
            // the next call, and can still be loaded later under its own type.
            if (!IsA(typeName, wantedTypeName))
            {
                continue;
            }
        }
        else if (!cached->second || !IsA(cached->second->typeName, wantedTypeName))
        {
            // Either an earlier load failed and was reported then, or the cached record is of
            // another type.
            continue;
        }
        // For a file only peeked at so far, this reads and parses it a second time to build the
        // record; for a cached one it is just a lookup.
        if (Asset* asset = LoadRecord(resourcePath, wantedTypeName))
        {
            records.push_back(asset);
        }
    }
    return records;
}

// Destroys the record, so pointers obtained from LoadRecord or LoadAllRecords must no longer be
// used. It also forgets a failed load, which lets a repaired asset be tried again. A path that is
// not cached is ignored.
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
    // A remembered failure has an entry but no record, and counts as not loaded.
    return found != cache.records.end() && found->second;
}

} // namespace engine
