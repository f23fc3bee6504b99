#pragma once
// OfflineSettings ("Offline System/Settings"): the bounds of a time away that counts, in seconds.

#include "engine/assets/Assets.h"

namespace game
{

class OfflineSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "OfflineSettings";

    // A time away shorter than this raises no threshold notification (seconds).
    int minimumTimeAway = 60;
    // Longer times away count as this long (seconds).
    int maximumTimeAway = 86400;

    void Read(engine::AssetReader& reader) override;
    void Validate(engine::AssetReader& reader) override;
};

} // namespace game
