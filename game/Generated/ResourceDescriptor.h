#pragma once
// ResourceDescriptor: one asset of the resource tree as the generated ResourceCatalog names it: its
// name, resource path and record type, and the calls that load and release it through
// engine::Assets. Descriptors are small values that point at text with static lifetime (the
// catalogue's string literals); copying one is as cheap as copying three string views.
//
// The typed descriptor only forward-declares its record class: Load() is a member of a class
// template, so it is compiled only where someone calls it, and only that code needs the record's
// header. That keeps the catalogue header free of every record header of the game.

#include "engine/assets/Assets.h"

#include <span>
#include <string_view>
#include <vector>

namespace game
{

// An asset whose record type the catalogue does not know (its file has no readable "type"), and what
// every typed descriptor shares.
class ResourceDescriptorBase
{
public:
    constexpr ResourceDescriptorBase(std::string_view assetName, std::string_view resourcePath,
                                     std::string_view recordTypeName)
        : name(assetName), path(resourcePath), typeName(recordTypeName)
    {
    }

    // The file name without extension ("Level 1"), the resource path ("Level Settings/Location 1/Level 1")
    // and the "type" field of the file (empty when the file has none).
    std::string_view name;
    std::string_view path;
    std::string_view typeName;

    // The record, loaded on the first call and cached for the world; none (logged) when it cannot be read.
    engine::Asset* LoadAsset() const { return engine::Assets::LoadRecord(path, typeName); }
    // Drops the world's copy; the next load reads the file again.
    void Unload() const { engine::Assets::Unload(path); }
    bool IsLoaded() const { return engine::Assets::IsLoaded(path); }
};

// The descriptors of one catalogue folder, pointing at the catalogue's own descriptors.
using ResourceList = std::span<const ResourceDescriptorBase* const>;

template <class Record> class ResourceDescriptor : public ResourceDescriptorBase
{
public:
    using RecordType = Record;

    constexpr ResourceDescriptor(std::string_view assetName, std::string_view resourcePath,
                                 std::string_view recordTypeName)
        : ResourceDescriptorBase(assetName, resourcePath, recordTypeName)
    {
    }
    // The same asset seen as a Record; the caller has checked that its type is a Record.
    constexpr explicit ResourceDescriptor(const ResourceDescriptorBase& untyped)
        : ResourceDescriptorBase(untyped)
    {
    }

    // The record, loaded on the first call and cached for the world; none (logged) when it cannot be
    // read or is no Record.
    Record* Load() const { return engine::Assets::Load<Record>(path); }
};

// The descriptors of `descriptors` whose record type is Record or derives from it, in their order.
// Each comes back as a ResourceDescriptor<Record>, whatever its own record type.
template <class Record> std::vector<ResourceDescriptor<Record>> ResourcesOfType(ResourceList descriptors)
{
    std::vector<ResourceDescriptor<Record>> result;
    for (const ResourceDescriptorBase* descriptor : descriptors)
    {
        if (engine::Assets::IsA(descriptor->typeName, Record::TypeName))
        {
            result.emplace_back(*descriptor);
        }
    }
    return result;
}

inline void UnloadResources(ResourceList descriptors)
{
    for (const ResourceDescriptorBase* descriptor : descriptors)
    {
        descriptor->Unload();
    }
}

} // namespace game
