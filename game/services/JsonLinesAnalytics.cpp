/*
 * Writes events to disk on a worker thread fed through a queue. LogEvent stamps and queues an
 * event under mMutex, Run takes the whole queue at once and passes each event to Write with the
 * mutex released, and the destructor asks Run to stop and joins it. The stream and the failure
 * flag are touched by the worker only, so they need no lock.
 */
#include "game/services/JsonLinesAnalytics.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace edo {
namespace {

int64_t SystemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// ISO 8601 in UTC with milliseconds, so lines from different machines sort alike.
std::string IsoTime(int64_t millis) {
    // For example, 1500 gives 1 second and a remainder of 500, printed as
    // 1970-01-01T00:00:01.500Z.
    const std::time_t secs = static_cast<std::time_t>(millis / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    char out[40];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(millis % 1000));
    return out;
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::string folder, std::function<int64_t()> clock)
    : mFolder(std::move(folder)), mClock(std::move(clock)) {
    if (!mClock) mClock = SystemMillis;
    mPath = mFolder.empty() ? std::string(kFileName) : mFolder + "/" + kFileName;
    // Started last, because Run may use the other members at once.
    mWorker = std::thread([this] { Run(); });
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mWorker.join();
}

void JsonLinesAnalytics::LogEvent(std::string_view category, std::string_view action,
                                  std::string_view label, int64_t value) {
    // Copies the views, since the caller's text may be gone when the worker writes, and takes the
    // time now, so a backlog does not shift it.
    Event e{std::string(category), std::string(action), std::string(label), value, mClock()};
    {
        std::lock_guard lock(mMutex);
        mQueue.push_back(std::move(e));
    }
    mWake.notify_one();
}

void JsonLinesAnalytics::Flush() {
    std::unique_lock lock(mMutex);
    // An empty queue is not enough: Run takes a batch out before writing it, and mBusy covers that
    // time.
    mIdle.wait(lock, [this] { return mQueue.empty() && !mBusy; });
}

void JsonLinesAnalytics::Run() {
    std::unique_lock lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
        // Waking with nothing queued means stopping; events queued before the stop are written
        // first.
        if (mQueue.empty()) break;
        std::deque<Event> batch;
        batch.swap(mQueue);
        mBusy = true;
        lock.unlock();
        for (const Event& e : batch)
            Write(e);
        if (mOut.is_open()) mOut.flush();
        lock.lock();
        mBusy = false;
        if (mQueue.empty()) mIdle.notify_all();
    }
    mIdle.notify_all();
}

void JsonLinesAnalytics::Write(const Event& e) {
    // The first failure is final: later events are still taken off the queue but discarded, so
    // Flush() keeps returning.
    if (mFailed) return;
    if (!mOut.is_open()) {
        if (!mFolder.empty())
            if (engine::FileWriteResult r = engine::CreateDirectories(mFolder); !r) {
                mFailed = true;
                engine::Log::Error("analytics: no data folder {}: {}; events are dropped", mFolder,
                                   r.error);
                return;
            }
        mOut.open(mPath, std::ios::binary | std::ios::app);
        if (!mOut) {
            mFailed = true;
            engine::Log::Error("analytics: cannot append to {}; events are dropped", mPath);
            return;
        }
    }
    nlohmann::json j = {{"category", e.category},
                        {"action", e.action},
                        {"label", e.label},
                        {"value", e.value},
                        {"time", IsoTime(e.time)}};
    // Invalid UTF-8 in a label is replaced rather than thrown at: one odd event must not stop
    // the writer.
    mOut << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    if (!mOut) {
        mFailed = true;
        engine::Log::Error("analytics: cannot write to {}; events are dropped", mPath);
    }
}

}  // namespace edo
