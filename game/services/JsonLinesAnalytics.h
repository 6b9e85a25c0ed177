#pragma once
// The desktop build's analytics: every event becomes one JSON line (category, action, label,
// value, time) appended to a file in the data folder. LogEvent only queues the event; a worker
// thread writes the queue out, so the frame never waits on the disk. What is queued is written
// before the writer goes.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "game/services/Analytics.h"

namespace edo {

class JsonLinesAnalytics final : public Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    // `clock` gives milliseconds since the epoch for each event's time; empty: the system clock.
    explicit JsonLinesAnalytics(std::string folder, std::function<int64_t()> clock = {});
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void LogEvent(std::string_view category, std::string_view action, std::string_view label,
                  int64_t value) override;
    // Waits until every event logged so far is in the file.
    void Flush();
    const std::string& path() const { return mPath; }

private:
    struct Event {
        std::string category, action, label;
        int64_t value = 0;
        int64_t time = 0;
    };
    void Run();
    void Write(const Event& e);

    std::string mFolder, mPath;
    std::function<int64_t()> mClock;
    std::ofstream mOut;  // the worker's alone
    bool mFailed = false;

    std::mutex mMutex;
    std::condition_variable mWake, mIdle;
    std::deque<Event> mQueue;
    bool mBusy = false, mStopping = false;
    std::thread mWorker;
};

}  // namespace edo
