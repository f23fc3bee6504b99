#pragma once
// Log: the one place every module writes its messages. Lines carry a module tag ("save", "assets")
// so a maintainer can tell at once which part of the game spoke.
//
// Output goes to stderr and, once the app has chosen a data directory, to a log file there. Each line
// is flushed as it is written, so a run that is killed or crashes keeps its log up to its last line.
// Tests capture the lines of their own thread with Log::Capture.

#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class LogLevel
{
    Debug,
    Info,
    Warning,
    Error,
};

struct LogLine
{
    LogLevel level;
    std::string tag;
    std::string message;
};

class Log
{
public:
    static void Write(LogLevel level, std::string_view tag, std::string_view message);

    template <class... Args>
    static void Debug(std::string_view tag, fmt::format_string<Args...> f, Args&&... args)
    {
        Write(LogLevel::Debug, tag, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Info(std::string_view tag, fmt::format_string<Args...> f, Args&&... args)
    {
        Write(LogLevel::Info, tag, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(std::string_view tag, fmt::format_string<Args...> f, Args&&... args)
    {
        Write(LogLevel::Warning, tag, fmt::format(f, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(std::string_view tag, fmt::format_string<Args...> f, Args&&... args)
    {
        Write(LogLevel::Error, tag, fmt::format(f, std::forward<Args>(args)...));
    }

    // Also write every line to this file (appending). Returns false when it cannot be opened.
    static bool OpenFile(const std::string& path);
    // Lowest level written to stderr and the file. Captures see every level.
    static void SetLevel(LogLevel level);
    static void Flush();

    // Records the lines written on this thread while it lives. Nested captures all receive the lines.
    class Capture
    {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<LogLine>& Lines() const { return lines; }
        bool Contains(std::string_view fragment) const;
        bool Contains(LogLevel level, std::string_view fragment) const;
        int Count(LogLevel level) const;
        void Clear() { lines.clear(); }

    private:
        friend class Log;
        std::vector<LogLine> lines;
    };
};

} // namespace engine
