#pragma once
// The developer log: levels, an optional file sink, and a capturing sink for tests.
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Trace = 0, Debug, Info, Warning, Error, Off };

class Log {
public:
    // Console output at the given level; called once at program start (tests get a default).
    static void Init(LogLevel level = LogLevel::Info, bool console = true);
    static void SetLevel(LogLevel level);
    static LogLevel level();
    // Adds a file sink; returns false (and logs why) when the file cannot be opened.
    static bool AddFile(const std::string& path);
    // Parses "trace", "debug", "info", "warning"/"warn", "error", "off".
    static bool ParseLevel(std::string_view text, LogLevel& out);

    static void Write(LogLevel level, std::string_view message);

    template <typename... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        if (Enabled(LogLevel::Debug)) Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        if (Enabled(LogLevel::Info)) Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        if (Enabled(LogLevel::Warning))
            Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        if (Enabled(LogLevel::Error)) Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
    static bool Enabled(LogLevel level);
};

// Collects every line written while it lives (all levels, whatever the output level), for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    bool Contains(std::string_view text) const;  // any line containing text
    int Count(std::string_view text) const;      // lines containing text
    int CountAtLevel(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Add(LogLevel level, std::string_view text);
    mutable std::mutex mMutex;
    std::vector<Line> mLines;
};

}  // namespace engine
