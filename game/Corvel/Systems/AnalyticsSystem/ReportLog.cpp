/*
 * Formats each report as a JSON line and appends it to the current file, opening and closing that
 * file on every write. Write checks the directory, builds the line, rotates the file if the line
 * would not fit, then appends. Failures at either file step drop the report and share one warning
 * flag, which SetDirectory resets.
 */
#include "Corvel/Systems/AnalyticsSystem/ReportLog.h"

#include "engine/core/Log.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <system_error>

namespace game
{

namespace
{
// One state for the process, not per world, so all worlds write to the same directory.
struct ReportLogState
{
    std::string directory;
    bool failureLogged = false;
};

ReportLogState& State()
{
    static ReportLogState state;
    return state;
}

// Appends the text as a JSON string. Bytes from 0x20 up, other than the quote and the backslash,
// are copied as they are, so UTF-8 text passes unchanged.
void AppendQuoted(std::string& out, std::string_view text)
{
    out.push_back('"');
    for (char c : text)
    {
        // Where char is signed, bytes above 0x7F are negative and would wrongly pass the control
        // character test below.
        auto byte = static_cast<unsigned char>(c);
        switch (c)
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20)
            {
                out += fmt::format("\\u{:04x}", byte);
            }
            else
            {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

std::string UtcTimestamp()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Keeps only the part within the second: 5123 ms since the epoch gives 123.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // tm counts years from 1900 and months from 0, so 124 and 0 print as 2024-01.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

void LogFailureOnce(ReportLogState& state, const std::filesystem::path& path, std::string_view problem)
{
    if (!state.failureLogged)
    {
        state.failureLogged = true;
        engine::Log::Warning("analytics", "cannot write reports to {}: {}; reports are dropped",
                             path.string(), problem);
    }
}
// A level start comes out as
// {"kind":"event","name":"level_start","parameters":{"level":3},"timestamp":"..."}. Parameters
// keep the order they were given in, and an empty list gives {}.
std::string Line(std::string_view kind, std::string_view name, const ReportParameters& parameters,
                 std::string_view timestamp)
{
    std::string line = "{\"kind\":";
    AppendQuoted(line, kind);
    line += ",\"name\":";
    AppendQuoted(line, name);
    line += ",\"parameters\":{";
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        if (i > 0)
        {
            line.push_back(',');
        }
        AppendQuoted(line, parameters[i].name);
        line.push_back(':');
        const auto& value = parameters[i].value;
        // Numbers and flags are written bare and only text is quoted, so a reader gets back the
        // JSON type.
        if (const int* number = std::get_if<int>(&value))
        {
            line += fmt::format("{}", *number);
        }
        else if (const bool* flag = std::get_if<bool>(&value))
        {
            line += *flag ? "true" : "false";
        }
        else
        {
            AppendQuoted(line, std::get<std::string>(value));
        }
    }
    line += "},\"timestamp\":";
    AppendQuoted(line, timestamp);
    line.push_back('}');
    return line;
}

} // namespace

void ReportLog::SetDirectory(std::string directory)
{
    ReportLogState& state = State();
    state.directory = std::move(directory);
    // A new directory gets its own warning if it fails too.
    state.failureLogged = false;
}

const std::string& ReportLog::Directory()
{
    return State().directory;
}

void ReportLog::Write(std::string_view kind, std::string_view name, const ReportParameters& parameters)
{
    ReportLogState& state = State();
    if (state.directory.empty())
    {
        return;
    }
    const std::filesystem::path directory(state.directory);
    const std::filesystem::path path = directory / FileName;
    // Built before the size check, which counts the line's full length with its newline.
    std::string line = Line(kind, name, parameters, UtcTimestamp());
    line.push_back('\n');

    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A missing file reports an error here, which just means there is nothing to rotate. A file of
    // 1048500 bytes and a line of 100 exceed 1048576 and rotate; landing exactly on the limit does
    // not.
    if (!error && size + line.size() > MaxFileBytes)
    {
        std::filesystem::rename(path, directory / PreviousFileName, error);
        if (error)
        {
            LogFailureOnce(state, path, error.message());
            // Appending anyway would let the file grow past its limit.
            return;
        }
    }
    // Creates the file if needed, but not its directory. Binary mode keeps the newline a single
    // byte.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out)
    {
        out << line;
        // Pushes the buffered text out now, so that a failed write shows in the stream state
        // tested next.
        out.flush();
    }
    if (!out)
    {
        LogFailureOnce(state, path, "the file cannot be opened or written");
    }
}

} // namespace game
