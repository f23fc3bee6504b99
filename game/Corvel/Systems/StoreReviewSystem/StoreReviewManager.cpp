/*
 * Loads the review settings asset into per-world state and opens its store link on request.
 * Settings falls back to a default-constructed record held in the same state, so callers get a
 * usable reference even when no asset was loaded.
 */
#include "Corvel/Systems/StoreReviewSystem/StoreReviewManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Links.h"

namespace game
{

namespace
{
struct StoreReviewState
{
    StoreReviewSettings defaults;
    StoreReviewSettings* settings = nullptr;
};
} // namespace

void StoreReviewSettings::Read(engine::AssetReader& reader)
{
    reader.Read("minIntervalInHoursBetweenRequests", minIntervalInHoursBetweenRequests);
    reader.Read("appStoreLink", appStoreLink);
}

void StoreReviewManager::Initialize()
{
    engine::WorldState<StoreReviewState>::Get().settings =
        engine::Assets::Load<StoreReviewSettings>(SettingsPath);
}

const StoreReviewSettings& StoreReviewManager::Settings()
{
    StoreReviewState& state = engine::WorldState<StoreReviewState>::Get();
    return state.settings ? *state.settings : state.defaults;
}

bool StoreReviewManager::RequestStoreReviewFromLink()
{
    const std::string& link = Settings().appStoreLink;
    // The fallback record has no link, so a request made without a loaded asset ends here with a
    // warning.
    if (link.empty())
    {
        engine::Log::Warning("store review", "no store link is set; nothing to open");
        return false;
    }
    return engine::Links::Open(link);
}

} // namespace game
