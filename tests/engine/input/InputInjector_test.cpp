// Injected gestures: what Input sees of them frame by frame, their order in the queue, and that
// a recording of them replays to the same frames.
#include "engine/input/InputInjector.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/input/PlatformInput.h"

namespace {

using engine::Input;
using engine::InputFrame;
using engine::InputInjector;
using engine::TouchPhase;

// Input and InputInjector are reached through static calls, so a gesture left queued or a button
// left held would outlast the test that made it. Both are reset before and after each test, while
// the platform and the frame number are fresh members of each fixture.
class InputInjectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputInjector::Reset();
        Input::Reset();
        platform.SetScreen(1280, 720, 1280, 720, 96.0f);
    }
    void TearDown() override {
        InputInjector::Reset();
        Input::Reset();
    }
    // One frame as the program's input hook makes it; returns what was applied.
    const InputFrame& Frame() {
        // The order matters: the frame is begun first, then Drain puts the queued gesture into it,
        // and only then does Input see it. The number is raised before use, so the first frame is
        // 1.
        platform.BeginFrame(++number);
        InputInjector::Drain(platform);
        Input::Apply(platform.frame());
        return platform.frame();
    }
    void ExpectPointer(bool down, bool up, glm::vec2 at) {
        EXPECT_EQ(Input::GetMouseButtonDown(0), down) << "frame " << number;
        EXPECT_EQ(Input::GetMouseButtonUp(0), up) << "frame " << number;
        EXPECT_NEAR(Input::mousePosition().x, at.x, 1e-3f) << "frame " << number;
        EXPECT_NEAR(Input::mousePosition().y, at.y, 1e-3f) << "frame " << number;
    }

    engine::PlatformInput platform;
    int64_t number = 0;
};

TEST_F(InputInjectorTest, SwipeIsAPressThenItsReleaseOnThePrimaryPointer) {
    const glm::vec2 from(640.0f, 200.0f), to(645.5f, 333.25f);
    ASSERT_TRUE(InputInjector::Swipe(from, to));
    EXPECT_TRUE(InputInjector::busy());

    Frame();
    ExpectPointer(true, false, from);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // One swipe takes two frames, so after the press the injector is still busy with the release.
    EXPECT_TRUE(InputInjector::busy());

    Frame();
    ExpectPointer(false, true, to);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_NEAR(Input::GetTouch(0).position.y, to.y, 1e-3f);
    EXPECT_FALSE(InputInjector::busy());

    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputInjectorTest, QueuedSwipesFollowEachOtherAndAFullQueueRefuses) {
    // Swipe i is pressed in frame 2i + 1 and released in frame 2i + 2, so the third one runs in
    // frames 5 and 6.
    for (int i = 0; i < InputInjector::kMaxQueued; ++i)
        ASSERT_TRUE(InputInjector::Swipe({100.0f * static_cast<float>(i), 50.0f},
                                         {100.0f * static_cast<float>(i), 150.0f}));
    // The refused swipe must leave nothing behind, which the empty frame at the end of the test
    // confirms.
    EXPECT_FALSE(InputInjector::Swipe({0.0f, 0.0f}, {1.0f, 1.0f}));
    for (int i = 0; i < InputInjector::kMaxQueued; ++i) {
        const float x = 100.0f * static_cast<float>(i);
        Frame();
        ExpectPointer(true, false, {x, 50.0f});
        Frame();
        ExpectPointer(false, true, {x, 150.0f});
    }
    EXPECT_FALSE(InputInjector::busy());
    EXPECT_TRUE(Frame().empty());
}

TEST_F(InputInjectorTest, RecordingOfInjectedInputReplaysToTheSameFrames) {
    edo::test::TempDir dir;
    const std::string path = (dir.path() / "injected.txt").string();
    engine::InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path, error)) << error;
    std::vector<InputFrame> seen;
    // 641/3 has no exact decimal form, so the replayed frame is equal only if the text keeps
    // enough digits.
    InputInjector::Swipe({640.0f, 100.0f}, {641.0f / 3.0f, 433.7f});
    for (int i = 0; i < 6; ++i) {
        // The first swipe fills frames 1 and 2 and the second frames 4 and 5, which leaves 3 and 6
        // without events.
        if (i == 3) InputInjector::Swipe({10.0f, 700.0f}, {900.0f, 700.0f});
        const InputFrame& f = Frame();
        recorder.Write(f);
        // Frame() returns a reference to the platform's own frame, which the next call changes, so
        // a copy is kept.
        seen.push_back(f);
    }
    recorder.Finish(number);

    engine::InputReplay replay;
    ASSERT_TRUE(replay.Load(path, error)) << error;
    InputFrame replayed;
    for (const InputFrame& f : seen) {
        replay.Fill(f.number, replayed);
        EXPECT_EQ(replayed, f) << "frame " << f.number;
    }
}

}  // namespace
