// Input recordings: a recording that reads is written back through the recorder, frame by
// frame as a run would hand it over, and read again; both must hand out the same input for
// every frame that has a line, and end at the same frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    edo::fuzz::Quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::InputReplay first;
    std::string error;
    if (!first.Parse(text, error)) {
        edo::fuzz::Require(!error.empty(), "a refused recording gives no reason");
        return 0;
    }

    static const std::string path = edo::fuzz::ScratchFolder() + "/replay.txt";
    {
        engine::InputReplay played = first;
        engine::InputRecorder recorder;
        edo::fuzz::Require(recorder.Open(path, error), "cannot record: " + error);
        engine::InputFrame frame;
        for (size_t i = 0; i < first.lineCount(); ++i) {
            played.Fill(first.lineFrameNumber(i), frame);
            recorder.Write(frame);
        }
        if (first.endFrame()) recorder.Finish(*first.endFrame());
    }

    engine::InputReplay second;
    edo::fuzz::Require(second.Parse(edo::fuzz::ReadFile(path), error),
                       "a written recording does not read back: " + error);
    edo::fuzz::Require(first.endFrame() == second.endFrame(), "the end frame changed");
    edo::fuzz::Require(second.lineCount() <= first.lineCount(), "writing added lines");
    // A replay hands a frame's events out once, as a run asks for each frame once; the
    // comparison asks a fresh copy of the first reading.
    engine::InputReplay again = first;
    engine::InputFrame a, b;
    for (size_t i = 0; i < first.lineCount(); ++i) {
        const int64_t n = first.lineFrameNumber(i);
        again.Fill(n, a);
        second.Fill(n, b);
        edo::fuzz::Require(a == b, "frame " + std::to_string(n) + " reads back different");
    }
    return 0;
}
