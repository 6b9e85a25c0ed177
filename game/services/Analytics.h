#pragma once
// The game's analytics events (a stage cleared, …). The desktop build installs a writer that
// appends one JSON line per event to a file in the data folder, away from the frame; with none
// installed events are dropped.
#include <cstdint>
#include <string_view>

namespace edo {

class Analytics {
public:
    virtual ~Analytics() = default;
    // Returns at once; never waits on a disk.
    virtual void LogEvent(std::string_view category, std::string_view action,
                          std::string_view label, int64_t value) = 0;

    static Analytics& Current();
    // Not owned; null goes back to dropping events.
    static void Install(Analytics* analytics);
};

}  // namespace edo
