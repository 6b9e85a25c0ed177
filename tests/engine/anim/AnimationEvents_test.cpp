// Animation events: each once per pass of its clip and in time order, over long frames and loop
// wraps, at time 0 and at the end; and receivers that destroy, switch off or replay the animator
// while its events are being sent.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

using engine::Animator;
using engine::GameObject;

// Writes "frame:arg" for every Mark it receives, frames counted from the probe's creation.
class MarkProbe : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<MarkProbe>& b) { b.Message("Mark", &MarkProbe::Mark); }
    std::vector<std::string>* log = nullptr;
    int64_t firstFrame = 0;
    // Runs after each mark is written, to act from inside the animators phase.
    std::function<void(const std::string&)> react;

private:
    void Mark(const std::string& what) {
        log->push_back(std::to_string(engine::Time::frameCount() - firstFrame) + ":" + what);
        if (react) react(what);
    }
};

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v)
        s += (s.empty() ? "" : " ") + x;
    return s;
}

class AnimationEventsTest : public edo::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Registry::Register<MarkProbe>("AnimMarkProbe");
    }
    // The "Events" fixture: a one-second clip marking start (0), a (0.25), b and b2 (0.5, in
    // that order) and end (1), looping as "Loop" and played once as "Once".
    Animator* Make(const char* state, float speed) {
        go = world().CreateGameObject("Drummer");
        probe = go->AddComponent<MarkProbe>();
        probe->log = &log;
        probe->firstFrame = engine::Time::frameCount();
        anim = go->AddComponent<Animator>();
        anim->SetController("Events");
        anim->speed = speed;
        anim->Play(state);
        return anim;
    }
    void Reset() {
        if (go) world().Destroy(go);
        Frames(1, 0.0f);
        log.clear();
        go = nullptr;
    }

    std::vector<std::string> log;
    GameObject* go = nullptr;
    MarkProbe* probe = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimationEventsTest, EachEventFiresOncePerPassInTimeOrder) {
    struct Case {
        const char* what;
        const char* state;
        float speed;  // clip seconds per frame = 0.25 x speed
        int frames;
        const char* marks;
    };
    const Case cases[] = {
        {"small frames over one pass: time 0 on entry, the end and the next start together", "Loop",
         0.5f, 8, "1:start 2:a 4:b 4:b2 8:end 8:start"},
        {"frames that straddle the loop's wrap", "Loop", 1.5f, 4,
         "1:start 1:a 2:b 2:b2 3:end 3:start 4:a 4:b 4:b2"},
        {"one long frame over several passes", "Loop", 10.0f, 1,
         "1:start 1:a 1:b 1:b2 1:end 1:start 1:a 1:b 1:b2 1:end 1:start 1:a 1:b 1:b2"},
        {"played once, one long frame", "Once", 10.0f, 2, "1:start 1:a 1:b 1:b2 1:end"},
        {"played once, the end reached exactly and then held", "Once", 1.0f, 6,
         "1:start 1:a 2:b 2:b2 4:end"},
        {"a speed of 0 sends the entry events only", "Loop", 0.0f, 3, "1:start"},
    };
    for (const Case& c : cases) {
        Make(c.state, c.speed);
        Frames(c.frames, 0.25f);
        EXPECT_EQ(Join(log), c.marks) << c.what;
        Reset();
    }
}

TEST_F(AnimationEventsTest, AStalledFrameOverManyPassesSendsABoundedRunOfTheLatest) {
    Make("Loop", 100.0f);  // 25 passes in one frame
    Frames(1, 0.25f);
    const std::vector<std::string> cycle = {"1:start", "1:a", "1:b", "1:b2", "1:end"};
    ASSERT_GE(log.size(), cycle.size());
    EXPECT_LT(log.size(), 25 * cycle.size() / 2) << "capped well below every pass";
    // Still whole passes in order, ending with the pass that the frame reached.
    for (size_t i = 0; i < log.size(); ++i)
        EXPECT_EQ(log[i], cycle[i % cycle.size()]) << i;
    EXPECT_EQ(log.back(), "1:start");
}

TEST_F(AnimationEventsTest, EnteringAStateSendsItsTimeZeroEvents) {
    struct Case {
        const char* what;
        std::function<void(Animator&)> act;  // before frame 4, after three frames of Loop
        const char* marks;
    };
    const Case cases[] = {
        {"Play of the playing state starts it over", [](Animator& a) { a.Play("Loop"); },
         "1:start 2:a 4:start 5:a"},
        {"Play of another state", [](Animator& a) { a.Play("Other"); },
         "1:start 2:a 4:other-start"},
        {"a transition, in the frame it is taken", [](Animator& a) { a.SetBool("Go", true); },
         "1:start 2:a 4:b 4:b2 4:other-start"},
    };
    for (const Case& c : cases) {
        Make("Loop", 0.5f);  // 0.125 s of clip per frame
        Frames(3, 0.25f);
        c.act(*anim);
        Frames(2, 0.25f);
        EXPECT_EQ(Join(log), c.marks) << c.what;
        Reset();
    }
}

TEST_F(AnimationEventsTest, ReceiversMayDestroySwitchOffOrReplayTheAnimatorSafely) {
    struct Case {
        const char* what;
        std::function<void()> onA;
        const char* marks;  // over two frames of one whole pass each
        bool objectRemains;
    };
    const Case cases[] = {
        {"destroy the object", [this] { world().Destroy(go); }, "1:start 1:a", false},
        {"destroy the animator", [this] { world().Destroy(anim); }, "1:start 1:a", true},
        {"disable the animator", [this] { anim->SetEnabled(false); }, "1:start 1:a", true},
        {"deactivate the object", [this] { go->SetActive(false); }, "1:start 1:a", true},
        {"play another state: at once, and the old state's later events are dropped",
         [this] { anim->Play("Other"); }, "1:start 1:a 1:other-start 2:other-mid", true},
        {"set a parameter: the transition follows after this frame's events",
         [this] { anim->SetBool("Go", true); },
         "1:start 1:a 1:b 1:b2 1:end 1:start 1:other-start 2:other-mid", true},
    };
    for (const Case& c : cases) {
        Make("Loop", 4.0f);
        bool done = false;
        probe->react = [&](const std::string& m) {
            if (m != "a" || done) return;
            done = true;
            c.onA();
        };
        const engine::Ref<GameObject> ref(go);
        Frames(2, 0.25f);
        EXPECT_EQ(Join(log), c.marks) << c.what;
        EXPECT_EQ(ref.Get() != nullptr, c.objectRemains) << c.what;
        if (!c.objectRemains) go = nullptr;
        Reset();
    }
}

TEST_F(AnimationEventsTest, AnEntryEventThatReplaysItsOwnStateDoesNotHangTheFrame) {
    Make("Loop", 1.0f);
    probe->react = [&](const std::string& m) {
        if (m == "start") anim->Play("Loop");
    };
    Frames(1, 0.25f);
    EXPECT_GE(log.size(), 2u);
    EXPECT_LT(log.size(), 50u);
}

}  // namespace
