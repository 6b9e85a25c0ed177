/*
 * Reads a recording into memory and gives its input back frame by frame. Load checks and reads the
 * file and hands the text to Parse, which stores one FrameLine per frame line, each naming a run
 * of events in mEvents. Fill walks those lines with the cursor mNext as frame numbers rise, and
 * starts over when asked for an earlier frame. A fault in the text leaves the replay empty, with a
 * message that names the line.
 */
#include "engine/input/InputReplay.h"

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "InputFormat.h"
#include "engine/input/Key.h"
#include "engine/input/PadAxis.h"
#include "engine/input/PadButton.h"

namespace engine {
namespace {

// The words of one line, and the first fault found in it.
class Words {
public:
    // Keeps a view only, so the line's text must outlive this object.
    explicit Words(std::string_view line) : mRest(line) {}

    // An empty result means the end of the line, since a word has at least one character. From "
    // touch 3" it returns "touch" and leaves " 3".
    std::string_view Next() {
        size_t b = mRest.find_first_not_of(" \t");
        if (b == std::string_view::npos) {
            mRest = {};
            return {};
        }
        size_t e = mRest.find_first_of(" \t", b);
        std::string_view w = mRest.substr(b, e == std::string_view::npos ? e : e - b);
        mRest = e == std::string_view::npos ? std::string_view() : mRest.substr(e);
        return w;
    }
    // The next word for `what`, or a fault when the line ends first.
    std::string_view Need(std::string_view what) {
        std::string_view w = Next();
        // Only the first fault is kept; later ones would merely follow from it.
        if (w.empty() && error.empty()) error = fmt::format("the line ends before {}", what);
        return w;
    }

    // The whole word has to be a number within lo and hi, both included: "12x" fails because
    // parsing stops before the x. `out` may have changed even when this returns false.
    bool Int(std::string_view what, int64_t lo, int64_t hi, int64_t& out) {
        std::string_view w = Need(what);
        if (!error.empty()) return false;
        auto r = std::from_chars(w.data(), w.data() + w.size(), out);
        if (r.ec != std::errc() || r.ptr != w.data() + w.size()) {
            error = fmt::format("bad number '{}' for {}", w, what);
            return false;
        }
        if (out < lo || out > hi) {
            error = fmt::format("{} {} is out of range ({} to {})", what, w, lo, hi);
            return false;
        }
        return true;
    }

    bool Float(std::string_view what, float& out) {
        std::string_view w = Need(what);
        if (!error.empty()) return false;
        auto r = std::from_chars(w.data(), w.data() + w.size(), out);
        // from_chars also reads "inf" and "nan", which the isfinite test turns away.
        if (r.ec != std::errc() || r.ptr != w.data() + w.size() || !std::isfinite(out)) {
            error = fmt::format("bad number '{}' for {}", w, what);
            return false;
        }
        return true;
    }

    bool DownUp(std::string_view what, bool& down) {
        std::string_view w = Need(what);
        if (!error.empty()) return false;
        if (w != "down" && w != "up") {
            error = fmt::format("'{}' is not down or up, for {}", w, what);
            return false;
        }
        down = w == "down";
        return true;
    }

    // Once set it stays, and Int, Float and DownUp then return false, so calls can be chained with
    // || and reported once.
    std::string error;

private:
    std::string_view mRest;
};

// Upper bound for numbers that are later cast to int32_t.
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

}  // namespace

// A failure before Parse leaves a recording loaded earlier in place; Parse itself starts by
// clearing it. The error names the path in both cases.
bool InputReplay::Load(const std::string& path, std::string& error) {
    // Checked before reading: a device (/dev/zero) or a pipe would never end, and a folder
    // opens as a stream that reads as empty.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (ec) {
        error = fmt::format("{}: cannot read: {}", path, ec.message());
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = fmt::format("{}: not a regular file", path);
        return false;
    }
    const auto tooLarge = [&] {
        error = fmt::format("{}: larger than {} MB, too large for a recording", path,
                            kMaxFileBytes / (1024 * 1024));
        return false;
    };
    // If the size cannot be had, reading goes on and the limit on the text read still applies.
    if (const std::uintmax_t size = std::filesystem::file_size(path, ec);
        !ec && size > kMaxFileBytes)
        return tooLarge();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot read: {}", path, std::strerror(errno));
        return false;
    }
    // Read in pieces up to one byte past the limit: a file that grows after the size check is
    // refused too, without ever being held whole.
    std::string text;
    char buffer[64 * 1024];
    while (in && text.size() <= kMaxFileBytes) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and sets the stream's fail bit, but gcount still
        // tells how many bytes arrived.
        text.append(buffer, static_cast<size_t>(in.gcount()));
    }
    // Tests bad() and not fail(), which is also set by an ordinary end of file.
    if (in.bad()) {
        error = fmt::format("{}: cannot read: {}", path, std::strerror(errno));
        return false;
    }
    if (text.size() > kMaxFileBytes) return tooLarge();
    if (!Parse(text, error)) {
        error = fmt::format("{}: {}", path, error);
        return false;
    }
    return true;
}

// Replaces what was loaded before. A text without an end line is accepted and leaves mEnd unset.
bool InputReplay::Parse(std::string_view text, std::string& error) {
    *this = InputReplay{};
    // Pointer and screen live outside the loop because each frame line starts from the values of
    // the one before.
    glm::vec2 mouse(0.0f);
    InputScreen screen;
    bool header = false;
    int lineNumber = 0;
    auto fail = [&](const std::string& what) {
        error = fmt::format("line {}: {}", lineNumber, what);
        *this = InputReplay{};
        return false;
    };

    size_t at = 0;
    while (at < text.size()) {
        ++lineNumber;
        // Every line needs its newline, as a cut number can still look valid: "mouse 30 45" cut by
        // one character would read as 30 and 4.
        size_t nl = text.find('\n', at);
        if (nl == std::string_view::npos)
            return fail("cut short: the file ends inside this line, so it is truncated");
        std::string_view line = text.substr(at, nl - at);
        at = nl + 1;
        // Accepts files whose line ends were turned into CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        Words words(line);
        // Checked before blank lines and # lines are skipped, so the header really has to be the
        // first line.
        if (!header) {
            const std::string expected =
                fmt::format("{} {}", input_format::kMagic, input_format::kVersion);
            if (words.Next() != input_format::kMagic)
                return fail(
                    fmt::format("not an input recording: the first line must be '{}'", expected));
            int64_t version = 0;
            if (!words.Int("the version", 0, kIntMax, version)) return fail(words.error);
            if (version != input_format::kVersion)
                return fail(fmt::format("unknown version {} (this program reads version {})",
                                        version, input_format::kVersion));
            if (!words.Next().empty())
                return fail(fmt::format("more after the header '{}'", expected));
            header = true;
            continue;
        }

        std::string_view kind = words.Next();
        if (kind.empty() || kind.front() == '#') continue;
        // Blank lines and # lines may still follow the end line.
        if (mEnd) return fail("more after the end line");
        // -1 lets frame 0 be the first.
        const int64_t last = mFrames.empty() ? -1 : mFrames.back().number;
        if (kind == "end") {
            int64_t frames = 0;
            if (!words.Int("the frame count", 0, std::numeric_limits<int64_t>::max(), frames))
                return fail(words.error);
            // The count may equal the last frame's number: "end 120" after "f 120" passes.
            if (frames < last)
                return fail(fmt::format("the end at {} comes before frame {}", frames, last));
            if (!words.Next().empty()) return fail("more after the end's frame count");
            mEnd = frames;
            continue;
        }
        if (kind != "f") return fail(fmt::format("unknown line '{}' (f or end)", kind));

        FrameLine fl;
        if (!words.Int("the frame number", 0, std::numeric_limits<int64_t>::max(), fl.number))
            return fail(words.error);
        // Numbers must rise strictly; Fill relies on it to walk the lines once, in order.
        if (fl.number <= last)
            return fail(fmt::format("frame {} does not come after frame {}", fl.number, last));
        // An index and not a pointer, because mEvents may move its storage as it grows.
        fl.first = static_cast<uint32_t>(mEvents.size());
        for (std::string_view item = words.Next(); !item.empty(); item = words.Next()) {
            InputEvent e;
            bool down = false;
            // Screen and mouse change the values carried along and are not events, so they do not
            // count towards the limit below. Wherever they stand in the line, they hold for the
            // whole frame.
            if (item == "screen") {
                int64_t w = 0, h = 0;
                if (!words.Int("the screen width", 1, 65535, w) ||
                    !words.Int("the screen height", 1, 65535, h) ||
                    !words.Float("the screen dpi", screen.dpi))
                    return fail(words.error);
                if (screen.dpi <= 0.0f) return fail("the screen dpi must be above 0");
                screen.width = static_cast<int>(w);
                screen.height = static_cast<int>(h);
                continue;
            }
            if (item == "mouse") {
                if (!words.Float("the mouse's x", mouse.x) ||
                    !words.Float("the mouse's y", mouse.y))
                    return fail(words.error);
                continue;
            }
            if (item == "touch") {
                int64_t finger = 0;
                // Ids start at 0, so none can equal the -1 that Input uses for no finger.
                if (!words.Int("the touch's finger", 0, kIntMax, finger)) return fail(words.error);
                std::string_view phase = words.Need("the touch's phase");
                if (!words.error.empty()) return fail(words.error);
                auto k = input_format::TouchPhaseFromWord(phase);
                if (!k)
                    return fail(fmt::format(
                        "unknown touch phase '{}' (began, moved, ended or canceled)", phase));
                if (!words.Float("the touch's x", e.position.x) ||
                    !words.Float("the touch's y", e.position.y))
                    return fail(words.error);
                e.kind = *k;
                e.code = static_cast<int32_t>(finger);
            } else if (item == "button") {
                int64_t b = 0;
                if (!words.Int("the mouse button", 0, 2, b) || !words.DownUp("the button", down))
                    return fail(words.error);
                e.kind = down ? InputEventKind::ButtonDown : InputEventKind::ButtonUp;
                e.code = static_cast<int32_t>(b);
            } else if (item == "key") {
                std::string_view name = words.Need("the key's name");
                if (!words.error.empty()) return fail(words.error);
                Key key = KeyFromName(name);
                if (key == Key::None) return fail(fmt::format("unknown key '{}'", name));
                if (!words.DownUp("the key", down)) return fail(words.error);
                e.kind = down ? InputEventKind::KeyDown : InputEventKind::KeyUp;
                e.code = static_cast<int32_t>(key);
            } else if (item == "pad") {
                std::string_view what = words.Need("the pad's button or axis");
                if (!words.error.empty()) return fail(words.error);
                int64_t n = 0;
                if (what == "button") {
                    if (!words.Int("the pad button", 0, kPadButtonCount - 1, n) ||
                        !words.DownUp("the pad button", down))
                        return fail(words.error);
                    e.kind = down ? InputEventKind::PadButtonDown : InputEventKind::PadButtonUp;
                } else if (what == "axis") {
                    if (!words.Int("the pad axis", 0, kPadAxisCount - 1, n) ||
                        !words.Float("the pad axis value", e.position.x))
                        return fail(words.error);
                    if (e.position.x < -1.0f || e.position.x > 1.0f)
                        return fail("the pad axis value must be within -1 and 1");
                    e.kind = InputEventKind::PadAxis;
                } else {
                    return fail(fmt::format("unknown pad item '{}' (button or axis)", what));
                }
                e.code = static_cast<int32_t>(n);
            } else if (item == "app") {
                std::string_view where = words.Need("where the program went");
                if (!words.error.empty()) return fail(words.error);
                if (where != "background" && where != "foreground")
                    return fail(
                        fmt::format("unknown app item '{}' (background or foreground)", where));
                e.kind = InputEventKind::Background;
                e.code = where == "background" ? 1 : 0;
            } else {
                return fail(fmt::format(
                    "unknown item '{}' (screen, mouse, touch, button, key, pad or app)", item));
            }
            // Tested before the push, so exactly kMaxEvents events pass and the next one fails.
            // This lets Fill put a whole line into one InputFrame.
            if (mEvents.size() - fl.first >= static_cast<size_t>(InputFrame::kMaxEvents))
                return fail(
                    fmt::format("more than {} events in one frame", InputFrame::kMaxEvents));
            mEvents.push_back(e);
        }
        fl.count = static_cast<uint32_t>(mEvents.size() - fl.first);
        // Each line stores the full pointer and screen, even when its text names neither, so Fill
        // can take them from the latest line alone.
        fl.mouse = mouse;
        fl.screen = screen;
        mFrames.push_back(fl);
    }
    if (!header) {
        lineNumber = 1;
        return fail(fmt::format("empty file: an input recording starts with '{} {}'",
                                input_format::kMagic, input_format::kVersion));
    }
    return true;
}

void InputReplay::Fill(int64_t number, InputFrame& out) {
    // Going back restarts from the first line, so that pointer and screen are built up again as
    // they were at that frame.
    if (number < mLastAsked) {
        mNext = 0;
        mMouse = glm::vec2(0.0f);
        mScreen = InputScreen{};
    }
    mLastAsked = number;
    out.BeginNext(number);
    while (mNext < mFrames.size() && mFrames[mNext].number <= number) {
        const FrameLine& fl = mFrames[mNext++];
        mMouse = fl.mouse;
        mScreen = fl.screen;
        // Events of skipped frames are dropped, not added late to this one.
        if (fl.number == number)
            for (uint32_t i = 0; i < fl.count; ++i)
                out.Add(mEvents[fl.first + i]);
    }
    // Set on every call, also for frames without a line. Before the first line they are (0, 0) and
    // InputScreen's defaults.
    out.mousePosition = mMouse;
    out.screen = mScreen;
}

}  // namespace engine
