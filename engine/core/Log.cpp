/*
 * Hands each message first to the captures of the calling thread and then, if its level reaches
 * the threshold, to a stderr logger and an optional file logger. The loggers and threshold sit in
 * one process-wide record, while the capture list is per thread. The console logger is made by the
 * first line that passes the threshold; the file logger exists only after a successful OpenFile,
 * so earlier lines of the run are missing from the file.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace engine
{

namespace
{

struct Sinks
{
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    LogLevel level = LogLevel::Info;
};

// Built on first call, so logging from another file's static initialiser works whatever the
// initialisation order.
Sinks& GetSinks()
{
    static Sinks sinks;
    return sinks;
}

// Non-owning pointers. A Capture must be destroyed on the thread that made it, or its pointer
// stays behind in that thread's list.
thread_local std::vector<Log::Capture*> captures;

spdlog::level::level_enum ToSpd(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

std::shared_ptr<spdlog::logger> MakeConsole()
{
    auto logger =
        std::make_shared<spdlog::logger>("console", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // Lets everything through, leaving the check in Write as the one filter; spdlog's default
    // level would drop Debug lines.
    logger->set_level(spdlog::level::trace);
    return logger;
}

} // namespace

void Log::Write(LogLevel level, std::string_view tag, std::string_view message)
{
    // Runs before the threshold check, so a capture holds Debug lines even while the threshold is
    // Info.
    for (Capture* capture : captures)
    {
        capture->lines.push_back(LogLine{level, std::string(tag), std::string(message)});
    }

    Sinks& sinks = GetSinks();
    if (level < sinks.level)
    {
        return;
    }
    std::lock_guard lock(sinks.mutex);
    if (!sinks.console)
    {
        sinks.console = MakeConsole();
    }
    // The message is passed as an argument, not as the format, so braces in it print unchanged.
    sinks.console->log(ToSpd(level), "[{}] {}", tag, message);
    if (sinks.file)
    {
        sinks.file->log(ToSpd(level), "[{}] {}", tag, message);
    }
}

bool Log::OpenFile(const std::string& path)
{
    Sinks& sinks = GetSinks();
    std::lock_guard lock(sinks.mutex);
    try
    {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
        sinks.file = std::make_shared<spdlog::logger>("file", sink);
        sinks.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        sinks.file->set_level(spdlog::level::trace);
        // Every line reaches the file as it is written: a killed or crashed run leaves its log.
        sinks.file->flush_on(spdlog::level::trace);
        return true;
    }
    catch (const spdlog::spdlog_ex&)
    {
        // A failed call also drops a file opened earlier; later lines then go to stderr alone.
        sinks.file.reset();
        return false;
    }
}

void Log::SetLevel(LogLevel level)
{
    GetSinks().level = level;
}

void Log::Flush()
{
    Sinks& sinks = GetSinks();
    std::lock_guard lock(sinks.mutex);
    if (sinks.console)
    {
        sinks.console->flush();
    }
    if (sinks.file)
    {
        sinks.file->flush();
    }
}

Log::Capture::Capture()
{
    captures.push_back(this);
}

Log::Capture::~Capture()
{
    // Removes by value rather than from the back, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool Log::Capture::Contains(std::string_view fragment) const
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& line) { return line.message.find(fragment) != std::string::npos; });
}

bool Log::Capture::Contains(LogLevel level, std::string_view fragment) const
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& line)
                       { return line.level == level && line.message.find(fragment) != std::string::npos; });
}

int Log::Capture::Count(LogLevel level) const
{
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const LogLine& line) { return line.level == level; }));
}

} // namespace engine
