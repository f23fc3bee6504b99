#pragma once
// AnalyticsClient: our own analytics service. Activated once at launch; afterwards each reported
// event is one "event" line of the report log and each send request one "send" line. Reports made
// before activation are dropped, as the service would not have started yet.

#include "Corvel/Systems/AnalyticsSystem/ReportLog.h"

#include <string_view>

namespace game
{

class AnalyticsClient
{
public:
    // Starts the service for this run (one "activate" line).
    static void Activate();
    static bool IsActive();

    static void ReportEvent(std::string_view name, const ReportParameters& parameters);
    // Sends the events reported so far at once.
    static void SendBufferedEvents();
};

} // namespace game
