#pragma once
// StoreReviewSettings ("Store Review System/Settings"): when and where to ask for a store review.

#include "engine/assets/Assets.h"

#include <string>

namespace game
{

class StoreReviewSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "StoreReviewSettings";

    // Hours to wait after one request before the next.
    float minIntervalInHoursBetweenRequests = 72.0f;
    // The store page opened by a request from a link (http or https).
    std::string appStoreLink;

    void Read(engine::AssetReader& reader) override;
};

} // namespace game
