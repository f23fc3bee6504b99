/*
 * Turns the level events of the bus into reports for two services, analytics and social. Each
 * Initialize registers a pair of handlers and keeps the subscriptions in per-world state; the
 * handlers translate an event into named parameters and pass it to the client. The social side
 * also has a host behaviour, which initializes its client on demand and reports an app activation
 * on start-up and on each return from pause.
 */
#include "Corvel/CorvelCore.h"
#include "Corvel/Systems/AnalyticsSystem/AnalyticsClient.h"
#include "Corvel/Systems/AnalyticsSystem/AnalyticsEventsManager.h"
#include "Corvel/Systems/AnalyticsSystem/SocialClient.h"
#include "Corvel/Systems/AnalyticsSystem/SocialEventsManager.h"
#include "Corvel/Systems/AnalyticsSystem/SocialEventsManagerBehaviour.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "engine/core/World.h"

#include <string>

namespace game
{

namespace
{
// Kept per world, so each world holds its own subscriptions.
struct AnalyticsEventsState
{
    engine::Subscription levelStart;
    engine::Subscription levelComplete;
};

struct SocialEventsState
{
    engine::ObjectRef<SocialEventsManagerBehaviour> host;
    engine::Subscription levelStart;
    engine::Subscription levelComplete;
};
} // namespace

void AnalyticsEventsManager::Initialize()
{
    // Activation precedes the listeners, because the client drops events reported while it is
    // inactive.
    AnalyticsClient::Activate();
    AnalyticsEventsState& state = engine::WorldState<AnalyticsEventsState>::Get();
    state.levelStart = PubSubManager::RegisterListener<LevelStartEvent>(
        ParameterizedAction<LevelStartEvent>::Bind<&AnalyticsEventsManager::HandleLevelStart>());
    state.levelComplete = PubSubManager::RegisterListener<LevelCompleteEvent>(
        ParameterizedAction<LevelCompleteEvent>::Bind<&AnalyticsEventsManager::HandleLevelComplete>());
}

void AnalyticsEventsManager::HandleLevelStart(const LevelStartEvent& levelStart)
{
    AnalyticsClient::ReportEvent("level_start", {{"level", levelStart.Level}});
    // A send follows each event, so a level start does not wait for the level's end to go out.
    AnalyticsClient::SendBufferedEvents();
}

void AnalyticsEventsManager::HandleLevelComplete(const LevelCompleteEvent& levelComplete)
{
    // The result is made a std::string explicitly so that the parameter holds text; under older
    // variant rules a bare character pointer could be stored as a bool.
    AnalyticsClient::ReportEvent("level_finish",
                                 {{"level", levelComplete.Level},
                                  {"result", std::string(levelComplete.Success ? "win" : "lose")},
                                  {"time", levelComplete.Time},
                                  {"progress", levelComplete.Score}});
    AnalyticsClient::SendBufferedEvents();
}

void SocialEventsManager::Initialize()
{
    SocialEventsState& state = engine::WorldState<SocialEventsState>::Get();
    // Needs CorvelCore's host object, under which the behaviour's own object is created.
    state.host = CorvelCore::InitializeManagerBehaviour<SocialEventsManagerBehaviour>();
    state.levelStart = PubSubManager::RegisterListener<LevelStartEvent>(
        ParameterizedAction<LevelStartEvent>::Bind<&SocialEventsManager::HandleLevelStart>());
    state.levelComplete = PubSubManager::RegisterListener<LevelCompleteEvent>(
        ParameterizedAction<LevelCompleteEvent>::Bind<&SocialEventsManager::HandleLevelComplete>());
}

void SocialEventsManager::HandleLevelStart(const LevelStartEvent& levelStart)
{
    // Starts and completions share one event name. The content id tells them apart, and only
    // completions carry the success parameter.
    SocialClient::LogAppEvent(SocialClient::LevelAchievedEvent,
                              {{std::string(SocialClient::ContentIdParameter), std::string("level_started")},
                               {std::string(SocialClient::LevelParameter), levelStart.Level}});
}

void SocialEventsManager::HandleLevelComplete(const LevelCompleteEvent& levelComplete)
{
    SocialClient::LogAppEvent(SocialClient::LevelAchievedEvent,
                              {{std::string(SocialClient::ContentIdParameter), std::string("leve_achieved")},
                               {std::string(SocialClient::LevelParameter), levelComplete.Level},
                               {std::string(SocialClient::SuccessParameter), levelComplete.Success}});
}

// Takes one of three paths: do nothing while initialization is under way, begin it if the client
// is not ready, or report an activation at once if it is.
void SocialEventsManagerBehaviour::StartUp()
{
    // Without this check a resume during initialization would queue a second callback, and one
    // start would count as two activations.
    if (isInitializing)
    {
        return;
    }
    if (!SocialClient::IsInitialized())
    {
        // Set before the call, so that OnInitialized is what clears it, however soon the callback
        // comes.
        isInitializing = true;
        SocialClient::Initialize("en_US",
                                 engine::Action<>::Bind<&SocialEventsManagerBehaviour::OnInitialized>(this));
        // No activation here: OnInitialized reports it once the client is ready.
        return;
    }
    SocialClient::ActivateApp();
}

void SocialEventsManagerBehaviour::OnApplicationPause(bool paused)
{
    // Only the return to the front counts; going into pause reports nothing.
    if (!paused)
    {
        StartUp();
    }
}

// Completes the path StartUp began. With the flag cleared, later resumes go straight to
// ActivateApp.
void SocialEventsManagerBehaviour::OnInitialized()
{
    SocialClient::ActivateApp();
    isInitializing = false;
}

} // namespace game
