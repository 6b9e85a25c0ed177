// Recording and replay of input: the text form, its round trip, incremental writing, and the
// faults a replay file is refused for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/input/Key.h"
#include "engine/input/PadAxis.h"
#include "engine/input/PadButton.h"

namespace {

using engine::InputEvent;
using engine::InputEventKind;
using engine::InputFrame;
using engine::InputRecorder;
using engine::InputReplay;
using engine::Key;

// Binary mode keeps the bytes as they are on disk, so that line ends are compared too. A file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A scripted run of 12 frames: a drag with awkward coordinates, a key, a resize, two fingers.
std::vector<InputFrame> Script() {
    // Index and frame number are the same, so 12 frames after frame 0 need 13 entries. Frames 0
    // and 1 stay quiet.
    std::vector<InputFrame> frames(13);
    for (size_t i = 0; i < frames.size(); ++i) {
        // All copies are made before any event is added, so a value set further down does not
        // spread to later frames by itself. Pointer and screen are therefore set in loops that run
        // to frame 12.
        if (i > 0) frames[i] = frames[i - 1];
        frames[i].BeginNext(static_cast<int64_t>(i));
    }
    auto at = [&](int n) -> InputFrame& { return frames[static_cast<size_t>(n)]; };
    // The pointer's x differs in every frame from 2 on, so frame 4 has a change to record although
    // it has no event. 1/3 has no exact decimal or binary form, which tests the digits written.
    for (int n = 2; n <= 12; ++n)
        at(n).mousePosition = {0.1f * static_cast<float>(n), 1.0f / 3.0f};
    at(2).Add({InputEventKind::TouchBegan, 0, {0.2f, 1.0f / 3.0f}});
    at(2).Add({InputEventKind::ButtonDown, 0, {}});
    // A tiny negative number checks that sign and exponent survive the text form.
    at(3).Add({InputEventKind::TouchMoved, 0, {0.3f, -1e-7f}});
    at(5).Add({InputEventKind::TouchEnded, 0, {12345.678f, -0.5f}});
    at(5).Add({InputEventKind::ButtonUp, 0, {}});
    // Down and up of one key in the same frame: their order has to survive as well, since the
    // reverse order would mean something else.
    at(6).Add({InputEventKind::KeyDown, static_cast<int>(Key::F11), {}});
    at(6).Add({InputEventKind::KeyUp, static_cast<int>(Key::F11), {}});
    at(7).Add({InputEventKind::Background, 1, {}});  // a call comes in, and ends
    at(8).Add({InputEventKind::Background, 0, {}});
    // The screen changes at frame 8 and stays so. A replay has to carry it through the later
    // frames, not only the one where it changed.
    for (int n = 8; n <= 12; ++n)
        at(n).screen = {720, 1280, 401.5f};
    at(9).Add({InputEventKind::TouchBegan, 1, {1, 2}});
    at(9).Add({InputEventKind::TouchBegan, 2, {3, 4}});
    at(10).Add({InputEventKind::TouchCanceled, 1, {1, 2}});
    at(10).Add({InputEventKind::TouchEnded, 2, {3, 5}});
    at(10).Add({InputEventKind::KeyDown, static_cast<int>(Key::Back), {}});
    at(11).Add({InputEventKind::PadButtonDown, static_cast<int>(engine::PadButton::DPadRight), {}});
    // An axis event has its value in the x of the position; y is unused and left at 0.
    at(11).Add({InputEventKind::PadAxis, static_cast<int>(engine::PadAxis::LeftY), {-0.1f, 0}});
    at(12).Add({InputEventKind::PadButtonUp, static_cast<int>(engine::PadButton::DPadRight), {}});
    return frames;
}

class InputRecordingTest : public ::testing::Test {
protected:
    // Writes the frames to a file in the test's folder and returns its bytes. Frame i is expected
    // to carry the number i, so the end is the size less one: 12 for the script's 13 frames.
    // EXPECT is used because ASSERT cannot return from a function that gives back a value.
    std::string Record(const std::vector<InputFrame>& frames, const std::string& name) {
        InputRecorder rec;
        std::string error;
        EXPECT_TRUE(rec.Open((dir.path() / name).string(), error)) << error;
        for (const InputFrame& f : frames)
            rec.Write(f);
        rec.Finish(static_cast<int64_t>(frames.size()) - 1);
        // The recorder is still alive here, so Finish must have brought everything to the file by
        // itself.
        return ReadAll(dir.path() / name);
    }
    edo::test::TempDir dir;
};

TEST_F(InputRecordingTest, ARecordingReadsBackToTheSameFramesAndTheSameBytes) {
    const std::vector<InputFrame> script = Script();
    const std::string text = Record(script, "a.txt");

    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Parse(text, error)) << error;
    EXPECT_EQ(replay.endFrame(), 12);
    std::vector<InputFrame> back(script.size());
    // Each frame filled here starts out as a default one, so Fill has to supply pointer and screen
    // from the replay, not from what the caller's frame held. Frame 9, for example, must get the
    // screen that changed at frame 8.
    for (size_t i = 0; i < back.size(); ++i) {
        replay.Fill(static_cast<int64_t>(i), back[i]);
        EXPECT_TRUE(back[i] == script[i]) << "frame " << i;
    }
    // Recording the frames read back must give the same bytes, so no number drifts by being
    // written and read once more.
    EXPECT_EQ(Record(back, "b.txt"), text);
}

TEST_F(InputRecordingTest, TheTextFormSkipsQuietFramesAndCarriesPointerAndScreen) {
    std::vector<InputFrame> frames(5);
    for (size_t i = 0; i < frames.size(); ++i)
        frames[i].BeginNext(static_cast<int64_t>(i));
    // The touch begins at 512 300 while the pointer's position is left alone, so the line for
    // frame 1 has no mouse item.
    frames[1].Add({InputEventKind::TouchBegan, 0, {512, 300}});
    // Pointer and screen are state, so they are set in frame 4 too. Being the same as in frame 3,
    // they are not written again there.
    frames[3].mousePosition = frames[4].mousePosition = {512.5f, 300};
    frames[3].screen = frames[4].screen = {1920, 1080, 96};
    frames[3].Add({InputEventKind::TouchEnded, 0, {512.5f, 300}});
    frames[3].Add({InputEventKind::KeyDown, static_cast<int>(Key::Escape), {}});
    frames[4].Add({InputEventKind::ButtonUp, 2, {}});
    frames[4].Add({InputEventKind::PadButtonDown, static_cast<int>(engine::PadButton::West), {}});
    frames[4].Add({InputEventKind::PadAxis, static_cast<int>(engine::PadAxis::RightX), {1, 0}});
    // Frames 0 and 2 get no line. Within a line the screen comes first, then the pointer, then the
    // events in the order they were added. Pad buttons and axes are written as numbers, keys by
    // name.
    EXPECT_EQ(Record(frames, "r.txt"),
              "edo-input 1\n"
              "f 1 touch 0 began 512 300\n"
              "f 3 screen 1920 1080 96 mouse 512.5 300 touch 0 ended 512.5 300 key escape down\n"
              "f 4 button 2 up pad button 2 down pad axis 2 1\n"
              "end 4\n");
}

TEST_F(InputRecordingTest, EachFrameIsInTheFileBeforeTheNextAndARunCutShortStillReplays) {
    const auto path = dir.path() / "crash.txt";
    {
        // The inner scope destroys the recorder without Finish, so the file has no end line.
        InputRecorder rec;
        std::string error;
        ASSERT_TRUE(rec.Open(path.string(), error)) << error;
        InputFrame f;
        f.BeginNext(1);
        f.Add({InputEventKind::KeyDown, static_cast<int>(Key::A), {}});
        rec.Write(f);
        // Read while the recorder is still open: Write must have pushed the whole line out, not
        // left it in a buffer that a crash would lose.
        EXPECT_EQ(ReadAll(path), "edo-input 1\nf 1 key a down\n");
    }  // gone without Finish, as in a crash
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Load(path.string(), error)) << error;
    // Without an end line there is no end frame, yet the recording loads. The line count covers
    // frame lines only, not the header.
    EXPECT_FALSE(replay.endFrame());
    EXPECT_EQ(replay.lineCount(), 1u);
}

TEST_F(InputRecordingTest, FramesWithoutALineHaveNoEventsAndAskingAgainFromTheStartWorks) {
    InputReplay replay;
    std::string error;
    // The note and the blank line are skipped, and a recording without an end line is accepted.
    ASSERT_TRUE(
        replay.Parse("edo-input 1\n# a note\n\nf 2 mouse 4 5 key a down\nf 6 key a up\n", error))
        << error;
    InputFrame f;
    // The jump from 7 back to 2 makes the replay go back to an earlier line. The pointer is 0 0
    // before frame 2 and 4 5 from there on, also in frames 3 and 7, which have no line. One frame
    // object serves all calls, so old events must be dropped each time.
    for (int64_t n : {0, 1, 2, 3, 6, 7, 2}) {
        SCOPED_TRACE(n);
        replay.Fill(n, f);
        EXPECT_EQ(f.number, n);
        EXPECT_EQ(f.events().size(), (n == 2 || n == 6) ? 1u : 0u);
        EXPECT_EQ(f.mousePosition, n >= 2 ? glm::vec2(4, 5) : glm::vec2(0, 0));
    }
}

TEST_F(InputRecordingTest, AFaultyRecordingIsRefusedNamingTheLineAndTheFault) {
    const struct {
        const char* name;
        const char* text;
        const char* error;
    } cases[] = {
        {"empty file", "", "line 1: empty file"},
        {"bad header", "edo-replay 1\nf 1\n", "line 1: not an input recording"},
        {"header without a version", "edo-input\n", "line 1: the line ends before the version"},
        {"unknown version", "edo-input 2\nf 1\n", "line 1: unknown version 2"},
        {"bad number", "edo-input 1\nf 1\nf 3 mouse 1x 2\n",
         "line 3: bad number '1x' for the mouse's x"},
        {"not a finite number", "edo-input 1\nf 3 touch 0 began nan 2\n",
         "line 2: bad number 'nan' for the touch's x"},
        {"frames going backwards", "edo-input 1\nf 5\nf 4\n",
         "line 3: frame 4 does not come after frame 5"},
        {"a frame twice", "edo-input 1\nf 5\nf 5\n", "line 3: frame 5 does not come after frame 5"},
        {"truncated last line", "edo-input 1\nf 1 touch 0 began 1 2\nf 2 touch 0 mo",
         "line 3: cut short"},
        {"a value missing", "edo-input 1\nf 2 touch 0 began 5\n",
         "line 2: the line ends before the touch's y"},
        {"unknown phase", "edo-input 1\nf 2 touch 0 stationary 5 5\n",
         "line 2: unknown touch phase 'stationary'"},
        {"unknown key", "edo-input 1\nf 2 key hyper down\n", "line 2: unknown key 'hyper'"},
        {"neither down nor up", "edo-input 1\nf 2 key a pressed\n",
         "line 2: 'pressed' is not down or up"},
        {"button out of range", "edo-input 1\nf 2 button 3 down\n",
         "line 2: the mouse button 3 is out of range"},
        {"unknown item", "edo-input 1\nf 2 wheel 1\n", "line 2: unknown item 'wheel'"},
        {"pad button out of range", "edo-input 1\nf 2 pad button 15 down\n",
         "line 2: the pad button 15 is out of range"},
        {"pad axis out of range", "edo-input 1\nf 2 pad axis 6 0\n",
         "line 2: the pad axis 6 is out of range"},
        {"pad axis past full", "edo-input 1\nf 2 pad axis 0 1.5\n",
         "line 2: the pad axis value must be within -1 and 1"},
        {"unknown pad item", "edo-input 1\nf 2 pad stick 0\n", "line 2: unknown pad item 'stick'"},
        {"pad at the line's end", "edo-input 1\nf 2 pad\n",
         "line 2: the line ends before the pad's button or axis"},
        {"unknown app item", "edo-input 1\nf 2 app asleep\n", "line 2: unknown app item 'asleep'"},
        {"app at the line's end", "edo-input 1\nf 2 app\n",
         "line 2: the line ends before where the program went"},
        {"unknown line", "edo-input 1\nframe 2\n", "line 2: unknown line 'frame'"},
        {"text after the end", "edo-input 1\nend 4\nf 5\n", "line 3: more after the end line"},
        {"an end before the last frame", "edo-input 1\nf 9\nend 4\n",
         "line 3: the end at 4 comes before frame 9"},
        {"a bad screen", "edo-input 1\nf 1 screen 0 720 96\n",
         "line 2: the screen width 0 is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputReplay replay;
        std::string error;
        EXPECT_FALSE(replay.Parse(c.text, error));
        // rfind with position 0 only tries the very start, so this is a prefix test: a message may
        // go on after the part given in the table.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // A refused recording keeps nothing, not even the good lines before the fault, such as
        // frame 1 in the bad number case.
        EXPECT_EQ(replay.lineCount(), 0u);
    }
}

TEST_F(InputRecordingTest, TooManyEventsInOneFrameAreRefused) {
    std::string text = "edo-input 1\nf 1";
    // The loop runs one past the limit, giving kMaxEvents + 1 events. Repeated presses of a held
    // key count as well, because the limit is on events and not on changes.
    for (int i = 0; i <= InputFrame::kMaxEvents; ++i)
        text += " key a down";
    text += "\n";
    InputReplay replay;
    std::string error;
    EXPECT_FALSE(replay.Parse(text, error));
    EXPECT_EQ(error.rfind("line 2: more than", 0), 0u) << error;
}

TEST_F(InputRecordingTest, FileErrorsNameTheFile) {
    InputReplay replay;
    std::string error;
    const std::string missing = (dir.path() / "none.txt").string();
    EXPECT_FALSE(replay.Load(missing, error));
    // When the file itself cannot be read, the message starts with its path and there is no line
    // to name.
    EXPECT_EQ(error.rfind(missing + ": cannot read", 0), 0u) << error;
    dir.Write("bad.txt", "edo-input 1\nf x\n");
    const std::string bad = (dir.path() / "bad.txt").string();
    EXPECT_FALSE(replay.Load(bad, error));
    // A fault in the text keeps the message Parse gives, with the path put before it. Here the
    // whole message is compared.
    EXPECT_EQ(error, bad + ": line 2: bad number 'x' for the frame number");
    InputRecorder rec;
    // The folders in this path do not exist, and Open is expected to fail rather than create them.
    EXPECT_FALSE(rec.Open((dir.path() / "no/such/dir.txt").string(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST_F(InputRecordingTest, OnlyARegularFileOfARecordingsSizeIsRead) {
    // A device or a folder would be read without end or as nothing; a huge file would be held
    // whole in memory before its first line is even looked at.
    const std::string big = (dir.path() / "big.txt").string();
    {
        // The stream is closed at the end of this scope, so the header is on disk before the file
        // is resized.
        std::ofstream out(big);
        out << "edo-input 1\n";
    }
    // Growing the file to one byte past the limit avoids writing 64 MB of content. The header is
    // valid, so size is the only reason left to refuse it.
    std::filesystem::resize_file(big, InputReplay::kMaxFileBytes + 1);
    const std::string fits = (dir.path() / "fits.txt").string();
    dir.Write("fits.txt", "edo-input 1\nend 3\n");
    const struct {
        std::string path;
        std::string error;  // "" when the file is read
    } cases[] = {
        {"/dev/zero", "/dev/zero: not a regular file"},
        {dir.str(), dir.str() + ": not a regular file"},
        {big, big + ": larger than 64 MB, too large for a recording"},
        {fits, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        InputReplay replay;
        std::string error;
        // An empty expected message stands for success, and then the error string must have stayed
        // empty too.
        EXPECT_EQ(replay.Load(c.path, error), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

TEST(KeyNames, EveryKeyHasANameThatReadsBack) {
    // The loop starts at 1 because None is checked on its own below. A key without a name of its
    // own would fail here, since a shared name can read back to one key only.
    for (int k = 1; k < engine::kKeyCount; ++k) {
        auto key = static_cast<Key>(k);
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key) << engine::KeyName(key);
    }
    EXPECT_EQ(engine::KeyFromName("none"), Key::None);
    // A value past the last key gives the name "none" and not a read beyond the names.
    EXPECT_EQ(engine::KeyName(Key::Count), "none");
}

}  // namespace
