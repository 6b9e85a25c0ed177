#pragma once
// A recorded run's input, read whole before the run starts and handed out frame by frame in
// place of the platform's events. Reading checks everything up front: a fault anywhere is an
// error naming the line, so a replay never stops half-way.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputFrame.h"

namespace engine {

class InputReplay {
public:
    // The largest recording read. A frame's line is a few dozen bytes, so an hour with input in
    // every frame at 60 frames a second is about 15 MB; past this a file is not a recording of
    // ours, and reading it would only fill memory.
    static constexpr size_t kMaxFileBytes = 64u * 1024 * 1024;

    // False with `error` = "<path>: line N: what is wrong" (or why the file can't be read: also
    // "not a regular file", and a file larger than kMaxFileBytes).
    bool Load(const std::string& path, std::string& error);
    // The text of a recording; false with `error` = "line N: what is wrong".
    bool Parse(std::string_view text, std::string& error);

    // Fills `out` with the input of frame `number`: its events if it has a line, none
    // otherwise, and the screen and pointer as they were last recorded. Asked in increasing
    // order, it costs nothing per frame beyond the copy.
    void Fill(int64_t number, InputFrame& out);

    // How many frames the recorded run ran, when it came to its normal end.
    std::optional<int64_t> endFrame() const { return mEnd; }
    // Frames that have a line.
    size_t lineCount() const { return mFrames.size(); }
    // The frame of line `i` (below lineCount()), in increasing order: what a reader walking the
    // recorded frames asks Fill for.
    int64_t lineFrameNumber(size_t i) const { return mFrames[i].number; }

private:
    struct FrameLine {
        int64_t number = 0;
        glm::vec2 mouse{0.0f};
        InputScreen screen;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    std::vector<FrameLine> mFrames;
    std::vector<InputEvent> mEvents;
    std::optional<int64_t> mEnd;
    size_t mNext = 0;
    int64_t mLastAsked = -1;
    glm::vec2 mMouse{0.0f};
    InputScreen mScreen;
};

}  // namespace engine
