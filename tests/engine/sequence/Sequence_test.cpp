// Timed sequences in game time and real time, by name, nested, and ending with their owner.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "engine/core/Sequence.h"
#include "engine/core/World.h"

namespace {

// Each sequence writes its progress into events, so a test can tell how far a body got and in what
// order. The bodies are coroutines, and what stands after a co_await is recorded only if the
// sequence is resumed.
struct Owner : engine::Component {
    std::vector<std::string> events;
    engine::Sequence Waits(float seconds, bool real) {
        events.push_back("begin");
        if (real)
            co_await engine::WaitRealSeconds(seconds);
        else
            co_await engine::WaitSeconds(seconds);
        events.push_back("end");
    }
    // Not to be confused with the fixture's Frames(), which advances the engine: owner->Frames(n)
    // makes a sequence that records one event per step and then waits for the next frame.
    engine::Sequence Frames(int n) {
        for (int i = 0; i < n; ++i) {
            events.push_back("frame" + std::to_string(i));
            co_await engine::NextFrame();
        }
    }
    engine::Sequence Inner() {
        events.push_back("inner-begin");
        co_await engine::WaitSeconds(0.1f);
        events.push_back("inner-end");
    }
    engine::Sequence Outer() {
        events.push_back("outer-begin");
        // Inner runs as part of this sequence under no name of its own; "outer-end" has to wait
        // until it has finished.
        co_await Inner();
        events.push_back("outer-end");
    }
    engine::Sequence StopsItself() {
        events.push_back("before");
        // Works only if the sequence was started under the name "Self". The call comes from inside
        // the running body, which still goes on to the co_await below; the stop shows in its never
        // being resumed.
        StopSequence("Self");
        co_await engine::NextFrame();
        events.push_back("after");
    }
};

class SequenceTest : public edo::test::EngineTest {
protected:
    Owner* owner = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        owner = world().CreateGameObject("o")->AddComponent<Owner>();
    }
    bool Has(const std::string& e) const {
        return std::find(owner->events.begin(), owner->events.end(), e) != owner->events.end();
    }
};

TEST_F(SequenceTest, RunsAtOnceUpToItsFirstWait) {
    owner->StartSequence("W", owner->Waits(1.0f, false));
    // No frame has run yet, so "begin" was recorded inside StartSequence.
    EXPECT_EQ(owner->events, std::vector<std::string>{"begin"});
    EXPECT_TRUE(owner->IsSequenceRunning("W"));
}

TEST_F(SequenceTest, WaitsCountGameOrRealTimeAsAsked) {
    struct Case {
        bool real;
        float timeScale;
        int framesAt10ms;
        bool ended;
    };
    // Each wait is 0.5 s in frames of 0.01 s. At scale 1, 49 frames make 0.49 s and 51 make 0.51
    // s; at scale 0.5, 51 frames make only 0.255 s and 101 make 0.505 s. At scale 0 game time
    // never gets there, while real time ignores the scale. The counts stay clear of exactly 50,
    // where float rounding would decide.
    const Case cases[] = {
        {false, 1.0f, 49, false}, {false, 1.0f, 51, true},   {false, 0.5f, 51, false},
        {false, 0.5f, 101, true}, {false, 0.0f, 500, false}, {true, 0.0f, 51, true},
        {true, 0.75f, 49, false},
    };
    for (const Case& c : cases) {
        owner->events.clear();
        // A case that has not ended leaves its sequence waiting, and its late "end" would be
        // counted for the next case.
        owner->StopAllSequences();
        engine::Time::SetTimeScale(c.timeScale);
        owner->StartSequence("W", owner->Waits(0.5f, c.real));
        Frames(c.framesAt10ms, 0.01f);
        EXPECT_EQ(Has("end"), c.ended)
            << "real " << c.real << " scale " << c.timeScale << " frames " << c.framesAt10ms;
    }
}

TEST_F(SequenceTest, NextFrameResumesOncePerFrame) {
    owner->StartSequence("F", owner->Frames(3));
    Frames(1);
    // "frame0" comes from the start itself and "frame1" from the one frame run since.
    EXPECT_EQ(owner->events, (std::vector<std::string>{"frame0", "frame1"}));
    Frames(5);
    // Three steps in all: "frame2" came on the next frame, the one after let the loop finish, and
    // the remaining frames add nothing.
    EXPECT_EQ(owner->events.size(), 3u);
    EXPECT_FALSE(owner->IsSequenceRunning("F"));
}

TEST_F(SequenceTest, StopByNameEndsOnlyThatName) {
    owner->StartSequence("A", owner->Waits(0.1f, false));
    // With 100 steps it cannot finish by itself within the 20 frames below.
    owner->StartSequence("B", owner->Frames(100));
    owner->StopSequence("A");
    Frames(20);
    EXPECT_FALSE(Has("end"));
    EXPECT_TRUE(owner->IsSequenceRunning("B"));
}

TEST_F(SequenceTest, AwaitingAnotherSequenceRunsItInside) {
    owner->StartSequence("Outer", owner->Outer());
    EXPECT_EQ(owner->events, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    // 20 * 0.01 = 0.2 s, well past the inner wait of 0.1 s.
    Frames(20, 0.01f);
    EXPECT_EQ(owner->events,
              (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST_F(SequenceTest, ASequenceMayStopItself) {
    owner->StartSequence("Self", owner->StopsItself());
    Frames(3);
    EXPECT_EQ(owner->events, std::vector<std::string>{"before"});
}

TEST_F(SequenceTest, DeactivationStopsTheSequencesOfTheObject) {
    owner->StartSequence("F", owner->Frames(100));
    owner->gameObject()->SetActive(false);
    // Active again, so the silence below means the sequence was ended and not merely paused.
    owner->gameObject()->SetActive(true);
    size_t n = owner->events.size();
    Frames(3);
    EXPECT_EQ(owner->events.size(), n);
}

TEST_F(SequenceTest, AnInactiveObjectCannotStartASequence) {
    owner->gameObject()->SetActive(false);
    owner->StartSequence("F", owner->Frames(3));
    // Even "frame0" is missing: the body was not entered at all, although a start normally runs it
    // up to its first wait.
    EXPECT_TRUE(owner->events.empty());
}

}  // namespace
