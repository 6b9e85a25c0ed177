/*
 * Writes input frames as lines of text, leaving out frames that bring nothing new. Open writes the
 * header and sets the starting screen and pointer, Write adds a line per changed frame, and Finish
 * adds the end line and closes. Each line is built in mLine and sent out by Put. A failed write
 * closes the file, after which Write and Finish do nothing.
 */
#include "engine/input/InputRecorder.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "InputFormat.h"
#include "engine/core/Log.h"
#include "engine/input/Key.h"

namespace engine {
namespace {

template <typename T>
void Append(std::string& s, T value) {
    // Enough for any value passed here: the longest int64_t takes 20 characters, and a float's
    // shortest form is shorter still. No terminator is written; r.ptr marks the end.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    s.append(buf, r.ptr);
}

// Literals are wrapped in string_view by the callers to reach this overload; a bare literal would
// match the template, which handles numbers only.
void Append(std::string& s, std::string_view w) {
    s.append(w);
}

// Puts a space before every word, so the line's first word must already be there.
template <typename... T>
void Words(std::string& s, const T&... words) {
    ((s.push_back(' '), Append(s, words)), ...);
}

}  // namespace

// Closing this way writes no end line; only Finish does.
InputRecorder::~InputRecorder() {
    Close();
}

bool InputRecorder::Open(const std::string& path, std::string& error) {
    Close();
    mFile = std::fopen(path.c_str(), "wb");
    if (!mFile) {
        error = fmt::format("{}: cannot write: {}", path, std::strerror(errno));
        return false;
    }
    mPath = path;
    // Must equal the values the reader starts from, because Write records only differences from
    // them.
    mMouse = glm::vec2(0.0f);
    mScreen = InputScreen{};
    // Room for a full frame, so the buffer never grows during the run.
    mLine.reserve(64 + 48 * InputFrame::kMaxEvents);
    mLine.assign(input_format::kMagic);
    Words(mLine, input_format::kVersion);
    Put();
    // Put closes the file if the header cannot be written, so this can still be false.
    return isOpen();
}

void InputRecorder::Write(const InputFrame& f) {
    if (!mFile) return;
    const bool screen = f.screen != mScreen;
    const bool mouse = f.mousePosition != mMouse;
    if (!screen && !mouse && f.empty()) return;
    mLine.clear();
    mLine.push_back('f');
    Words(mLine, f.number);
    if (screen)
        Words(mLine, std::string_view("screen"), f.screen.width, f.screen.height, f.screen.dpi);
    if (mouse) Words(mLine, std::string_view("mouse"), f.mousePosition.x, f.mousePosition.y);
    for (const InputEvent& e : f.events()) {
        switch (e.kind) {
            case InputEventKind::TouchBegan:
            case InputEventKind::TouchMoved:
            case InputEventKind::TouchEnded:
            case InputEventKind::TouchCanceled:
                Words(mLine, std::string_view("touch"), e.code,
                      input_format::TouchPhaseWord(e.kind), e.position.x, e.position.y);
                break;
            case InputEventKind::ButtonDown:
            case InputEventKind::ButtonUp:
                Words(mLine, std::string_view("button"), e.code,
                      std::string_view(e.kind == InputEventKind::ButtonDown ? "down" : "up"));
                break;
            case InputEventKind::KeyDown:
            case InputEventKind::KeyUp:
                Words(mLine, std::string_view("key"), KeyName(static_cast<Key>(e.code)),
                      std::string_view(e.kind == InputEventKind::KeyDown ? "down" : "up"));
                break;
            case InputEventKind::PadButtonDown:
            case InputEventKind::PadButtonUp:
                Words(mLine, std::string_view("pad"), std::string_view("button"), e.code,
                      std::string_view(e.kind == InputEventKind::PadButtonDown ? "down" : "up"));
                break;
            case InputEventKind::PadAxis:
                Words(mLine, std::string_view("pad"), std::string_view("axis"), e.code,
                      e.position.x);
                break;
            case InputEventKind::Background:
                Words(mLine, std::string_view("app"),
                      std::string_view(e.code != 0 ? "background" : "foreground"));
                break;
        }
    }
    mScreen = f.screen;
    mMouse = f.mousePosition;
    Put();
}

void InputRecorder::Finish(int64_t frames) {
    if (!mFile) return;
    mLine.assign("end");
    Words(mLine, frames);
    Put();
    Close();
}

// Flushes after every line, so the lines already written outlast a crash of the program.
void InputRecorder::Put() {
    mLine.push_back('\n');
    if (std::fwrite(mLine.data(), 1, mLine.size(), mFile) != mLine.size() ||
        std::fflush(mFile) != 0) {
        Log::Error("input recording {}: cannot write: {}; recording stops", mPath,
                   std::strerror(errno));
        Close();
    }
}

void InputRecorder::Close() {
    if (mFile) std::fclose(mFile);
    // A null mFile makes a second Close harmless and marks the recorder as not open.
    mFile = nullptr;
}

}  // namespace engine
