#pragma once
// Writes every frame's InputFrame to a recording file as the run goes (the form is told in
// InputFormat.h). Each line goes to the file within its frame, so a run that crashes keeps what
// it had recorded; the line is built in one reused buffer.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/input/InputFrame.h"

namespace engine {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();  // closes without the end line, as a run cut short would leave it
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Creates (or replaces) the file and writes the header; false with `error` when it can't.
    bool Open(const std::string& path, std::string& error);
    bool isOpen() const { return mFile != nullptr; }
    // Records one frame; frames with nothing new write nothing. A failed write is logged once
    // and ends the recording, not the run.
    void Write(const InputFrame& frame);
    // Writes the end line with the number of frames run, and closes.
    void Finish(int64_t frames);

private:
    void Put();
    void Close();

    std::FILE* mFile = nullptr;
    std::string mPath;
    std::string mLine;
    glm::vec2 mMouse{0.0f};
    InputScreen mScreen;
};

}  // namespace engine
