/*
 * Stands in for both services by writing their calls to ReportLog, with the clients' flags kept
 * per world. The analytics client only gates its lines on being active. The social client finishes
 * initializing in a delayed call, which sets its flags and then runs the callbacks queued
 * meanwhile.
 */
#include "Corvel/Systems/AnalyticsSystem/AnalyticsClient.h"
#include "Corvel/Systems/AnalyticsSystem/SocialClient.h"
#include "engine/core/World.h"

#include <string>
#include <utility>
#include <vector>

namespace game
{

namespace
{
struct AnalyticsClientState
{
    bool active = false;
};

// `pending` covers the time between the request and the delayed call; `initialized` stays true
// afterwards.
struct SocialClientState
{
    bool initialized = false;
    bool pending = false;
    std::vector<engine::Action<>> callbacks;
};
} // namespace

void AnalyticsClient::Activate()
{
    engine::WorldState<AnalyticsClientState>::Get().active = true;
    ReportLog::Write("activate", "analytics", {});
}

bool AnalyticsClient::IsActive()
{
    return engine::WorldState<AnalyticsClientState>::Get().active;
}

void AnalyticsClient::ReportEvent(std::string_view name, const ReportParameters& parameters)
{
    if (IsActive())
    {
        ReportLog::Write("event", name, parameters);
    }
}

void AnalyticsClient::SendBufferedEvents()
{
    if (IsActive())
    {
        ReportLog::Write("send", "analytics", {});
    }
}

bool SocialClient::IsInitialized()
{
    return engine::WorldState<SocialClientState>::Get().initialized;
}

void SocialClient::Initialize(std::string_view locale, const engine::Action<>& onInitialized)
{
    SocialClientState& state = engine::WorldState<SocialClientState>::Get();
    // Queued before the pending check, so two calls in a row write one "initialize" line yet both
    // callbacks run, in call order.
    state.callbacks.push_back(onInitialized);
    if (state.pending)
    {
        return;
    }
    state.pending = true;
    ReportLog::Write("initialize", "social", {{"locale", std::string(locale)}});
    engine::World::DelayedCall(0.0f,
                               []
                               {
                                   // Looked up again instead of captured, so the lambda holds no
                                   // reference to the state.
                                   SocialClientState& done = engine::WorldState<SocialClientState>::Get();
                                   // Both flags change before the callbacks run, so a callback
                                   // already sees IsInitialized() as true.
                                   done.pending = false;
                                   done.initialized = true;
                                   // The list is taken out first: a callback that calls Initialize
                                   // again would otherwise grow the vector being looped over.
                                   std::vector<engine::Action<>> callbacks = std::move(done.callbacks);
                                   // A moved-from vector has no guaranteed content, so it is
                                   // emptied explicitly.
                                   done.callbacks.clear();
                                   for (const engine::Action<>& callback : callbacks)
                                   {
                                       callback();
                                   }
                               });
}

void SocialClient::ActivateApp()
{
    ReportLog::Write("activate_app", "social", {});
}

void SocialClient::LogAppEvent(std::string_view name, const ReportParameters& parameters)
{
    ReportLog::Write("app_event", name, parameters);
}

} // namespace game
