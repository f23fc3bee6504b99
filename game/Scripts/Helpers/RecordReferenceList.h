#pragma once
// Reading references between records: one resource path, or a list of them, into RecordReference
// values that resolve when first needed. Nothing is loaded while a record is read, so a record may
// name assets that later content adds.

#include "Corvel/Utilities/RecordReference.h"
#include "engine/assets/Assets.h"

#include <string>
#include <string_view>
#include <vector>

namespace game
{

template <class T>
bool ReadRecordReference(const engine::AssetReader& reader, std::string_view field, RecordReference<T>& out,
                         bool required = true)
{
    std::string resourcePath;
    if (!reader.Read(field, resourcePath, required))
    {
        return false;
    }
    out = RecordReference<T>(std::move(resourcePath));
    return true;
}

template <class T>
bool ReadRecordReferences(const engine::AssetReader& reader, std::string_view field,
                          std::vector<RecordReference<T>>& out, bool required = true)
{
    std::vector<std::string> resourcePaths;
    if (!reader.Read(field, resourcePaths, required))
    {
        return false;
    }
    out.clear();
    out.reserve(resourcePaths.size());
    for (std::string& resourcePath : resourcePaths)
    {
        out.emplace_back(std::move(resourcePath));
    }
    return true;
}

// The records of `references` that resolve, in order; the others are logged once by their reference.
template <class T>
std::vector<T*> ResolveAll(const std::vector<RecordReference<T>>& references, const engine::Asset& owner,
                           std::string_view field)
{
    std::vector<T*> records;
    records.reserve(references.size());
    for (std::size_t i = 0; i < references.size(); ++i)
    {
        if (T* record = references[i].Resolve(owner, std::string(field) + "[" + std::to_string(i) + "]"))
        {
            records.push_back(record);
        }
    }
    return records;
}

} // namespace game
