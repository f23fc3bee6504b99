#pragma once
// SocialClient: our own app-events service of the social network. Initializing takes a frame: the
// callback arrives on the main thread in a later frame, and only then is the client initialized.
// Every call is one line of the report log ("initialize", "activate_app", "app_event").

#include "Corvel/Systems/AnalyticsSystem/ReportLog.h"
#include "engine/core/Event.h"

#include <string_view>

namespace game
{

class SocialClient
{
public:
    // The standard app event of a level reached and its parameters.
    static constexpr std::string_view LevelAchievedEvent = "fb_mobile_level_achieved";
    static constexpr std::string_view ContentIdParameter = "fb_content_id";
    static constexpr std::string_view LevelParameter = "fb_level";
    static constexpr std::string_view SuccessParameter = "fb_success";

    static bool IsInitialized();
    // Starts initializing with the client's own settings and `locale`; `onInitialized` is called once
    // when done. A second call while one is pending only adds its callback.
    static void Initialize(std::string_view locale, const engine::Action<>& onInitialized);
    // An app activation (the app came to the front).
    static void ActivateApp();
    static void LogAppEvent(std::string_view name, const ReportParameters& parameters);
};

} // namespace game
