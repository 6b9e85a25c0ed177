/*
 * Sends log messages to the spdlog sinks and to any live captures. One shared state holds the
 * logger, the level and the list of captures; captures register themselves on construction and
 * receive messages of every level, while the sinks get only those at or above the set level. Init
 * replaces the sinks, so files are added after it.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> logger;
    LogLevel level = LogLevel::Info;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    // Made on first use, so logging works before Init, though with no sinks yet.
    static LogState s;
    if (!s.logger) {
        s.logger = std::make_shared<spdlog::logger>("edo");
        s.logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
        // The logger itself lets everything through; filtering is done in Write and by each sink.
        // Flushing from trace up writes out each message at once, so the last lines survive a
        // crash of the program.
        s.logger->set_level(spdlog::level::trace);
        s.logger->flush_on(spdlog::level::trace);
    }
    return s;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Trace:
            return spdlog::level::trace;
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Off:
            return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Init(LogLevel level, bool console) {
    LogState& s = State();
    // Drops file sinks as well as the console, and keeps a repeated Init from printing each line
    // twice.
    s.logger->sinks().clear();
    if (console)
        s.logger->sinks().push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    s.logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    // Comes after the sink is added, because SetLevel only reaches sinks already in the list.
    SetLevel(level);
}

void Log::SetLevel(LogLevel level) {
    LogState& s = State();
    s.level = level;
    for (auto& sink : s.logger->sinks())
        sink->set_level(ToSpd(level));
}

LogLevel Log::level() {
    return State().level;
}

bool Log::AddFile(const std::string& path) {
    try {
        // The true truncates an existing file. Level and pattern are set on the sink itself, since
        // those given earlier to the logger do not carry over to a sink added later.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        sink->set_level(ToSpd(State().level));
        sink->set_pattern("[%H:%M:%S.%e] [%l] %v");
        State().logger->sinks().push_back(sink);
        return true;
    } catch (const std::exception& e) {
        Error("cannot open log file {}: {}", path, e.what());
        return false;
    }
}

// Matches exact lower-case words; on anything else it returns false and leaves out unchanged.
bool Log::ParseLevel(std::string_view t, LogLevel& out) {
    if (t == "trace")
        out = LogLevel::Trace;
    else if (t == "debug")
        out = LogLevel::Debug;
    else if (t == "info")
        out = LogLevel::Info;
    else if (t == "warning" || t == "warn")
        out = LogLevel::Warning;
    else if (t == "error")
        out = LogLevel::Error;
    else if (t == "off")
        out = LogLevel::Off;
    else
        return false;
    return true;
}

bool Log::Enabled(LogLevel level) {
    LogState& s = State();
    // A live capture enables every level: with the level at Warning, a Debug message still reaches
    // the capture but not the sinks.
    return level >= s.level || !s.captures.empty();
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    for (LogCapture* c : s.captures)
        c->Add(level, message);
    // Passed as an argument, not as the format, so braces in the message are printed as they
    // stand.
    if (level >= s.level) s.logger->log(ToSpd(level), "{}", message);
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& c = State().captures;
    // Must happen before the capture is gone, or Write would call through a dangling pointer.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(mMutex);
    mLines.push_back({level, std::string(text)});
}

// Returns a copy, because the lock ends with the call and lines may be added afterwards.
std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(mMutex);
    return mLines;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts matching lines, not occurrences: a line with the text twice adds one. An empty text
// matches every line.
int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mMutex);
    return static_cast<int>(std::count_if(mLines.begin(), mLines.end(), [&](const Line& l) {
        return l.text.find(text) != std::string::npos;
    }));
}

int LogCapture::CountAtLevel(LogLevel level) const {
    std::lock_guard lock(mMutex);
    return static_cast<int>(std::count_if(mLines.begin(), mLines.end(),
                                          [&](const Line& l) { return l.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mMutex);
    mLines.clear();
}

}  // namespace engine
