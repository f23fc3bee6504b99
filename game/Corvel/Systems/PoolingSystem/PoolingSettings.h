#pragma once
// PoolingSettings ("Pooling System/Settings"): which templates get copies made ahead of time when a
// scene loads, and how many.

#include "engine/assets/Assets.h"

#include <string>
#include <vector>

namespace game
{

struct PooledObjectSettings
{
    // Resource path of the template; empty entries are skipped.
    std::string objectToPool;
    int minimumPooledAmount = 0;
};

class PoolingSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "PoolingSettings";

    std::vector<PooledObjectSettings> objectsToPool;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
