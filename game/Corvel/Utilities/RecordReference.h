#pragma once
// RecordReference: a reference from one authored record to another by resource path, resolved when
// first needed. A reference that does not resolve (no path, a missing file, a record of another
// type) is logged once, naming the referring asset and its field, and reads as none from then on,
// so callers fall back to their safe defaults without flooding the log.
//
// A resolved record is looked up again on every use rather than kept: the asset cache owns it.

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <string>
#include <string_view>

namespace game
{

template <class T> class RecordReference
{
public:
    RecordReference() = default;
    explicit RecordReference(std::string resourcePath) : reference(std::move(resourcePath)) {}

    const std::string& Path() const { return reference.Path(); }

    T* Resolve(const engine::Asset& owner, std::string_view field) const
    {
        if (failed)
        {
            return nullptr;
        }
        T* record = reference.Get();
        if (!record)
        {
            failed = true;
            if (reference.IsSet())
            {
                engine::Log::Error("assets",
                                   "\"{}\": field \"{}\" names \"{}\", which is missing or not a {}; using a "
                                   "safe default",
                                   owner.path, field, reference.Path(), T::TypeName);
            }
            else
            {
                engine::Log::Error("assets", "\"{}\": field \"{}\" names no record; using a safe default",
                                   owner.path, field);
            }
        }
        return record;
    }

private:
    engine::AssetRef<T> reference;
    mutable bool failed = false;
};

} // namespace game
