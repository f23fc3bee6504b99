#pragma once
// ReportLog: where our outside-service clients put what they would have sent. Each report (a named
// event with its parameters, an app activation, a send request) is one JSON line in
// `analytics.jsonl` in the data directory; nothing leaves the machine. Past MaxFileBytes the file
// becomes `analytics.jsonl.1` (replacing the older one) and a new file starts.
//
// The directory belongs to the process, like the log file: none is set until the app names one, so
// tests and the simulator write nothing. A failed write is logged once (until the directory is set
// again) and the report is dropped; reports never stop the game.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace game
{

struct ReportParameter
{
    std::string name;
    std::variant<int, bool, std::string> value;
};
using ReportParameters = std::vector<ReportParameter>;

class ReportLog
{
public:
    static constexpr std::string_view FileName = "analytics.jsonl";
    static constexpr std::string_view PreviousFileName = "analytics.jsonl.1";
    static constexpr std::uintmax_t MaxFileBytes = 1024 * 1024;

    // Reports go to `directory`/analytics.jsonl from now on; an empty directory turns them off.
    static void SetDirectory(std::string directory);
    static const std::string& Directory();

    // Appends {"kind", "name", "parameters", "timestamp"} as one line (UTC, milliseconds).
    static void Write(std::string_view kind, std::string_view name, const ReportParameters& parameters);
};

} // namespace game
