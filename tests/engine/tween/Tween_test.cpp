// Tweens over frames: their messages and timing, the time scale, loops, transforms, paths, values
// of every kind, stopping by name and kind, targets that go away, and receivers that start and
// stop tweens while tweens are being stepped.
#include "engine/tween/Tween.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenPath.h"

namespace {

using engine::EaseType;
using engine::GameObject;
using engine::LoopType;
using engine::MessageArg;
using engine::Tween;
using engine::TweenArgs;
using engine::TweenSystem;

// Turns an argument into the text used in the expected traces. A message without an argument gives
// an empty string, which is why a plain completion reads "8:done()". Floats print in their
// shortest form, so 2.25f gives "2.25" and 4.0f gives "4".
std::string Text(const MessageArg& a) {
    if (auto* f = std::get_if<float>(&a)) return fmt::format("{}", *f);
    if (auto* i = std::get_if<int>(&a)) return fmt::format("{}", *i);
    if (auto* b = std::get_if<bool>(&a)) return *b ? "true" : "false";
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* r = std::get_if<engine::Ref<GameObject>>(&a))
        return r->Get() ? r->Get()->name() : "null";
    if (auto* v = std::get_if<glm::vec3>(&a)) return fmt::format("{} {} {}", v->x, v->y, v->z);
    if (auto* c = std::get_if<glm::vec4>(&a))
        return fmt::format("{} {} {} {}", c->x, c->y, c->z, c->w);
    return "";
}

// One received message. The frame is the engine's frame counter at the moment of receipt, so the
// log shows timing as well as order, across all the receivers of a test.
struct Event {
    int64_t frame;
    std::string receiver;
    std::string message;
    MessageArg arg;
};

// Records the tween messages it receives into a log shared by the test, which outlives it.
class TweenProbe : public engine::Component {
public:
    // The message names on the left are what tweens are given as "onstart", "onupdate" and
    // "oncomplete". The log uses the short words that the handlers pass to Record(), such as
    // "update", and `react` compares against those.
    static void Reflect(engine::TypeBuilder<TweenProbe>& b) {
        b.Message("OnTweenStart", &TweenProbe::OnStart)
            .Message("OnTweenUpdate", &TweenProbe::OnUpdate)
            .Message("OnTweenDone", &TweenProbe::OnDone)
            .Message("OnTweenVector", &TweenProbe::OnVector)
            .Message("OnTweenColor", &TweenProbe::OnColor);
    }
    // Has to be set before the first message arrives, because Record() writes through it directly.
    // Make() does this as soon as the component is added.
    std::vector<Event>* log = nullptr;
    // Runs after each message is recorded, to act from inside the tween phase.
    std::function<void(const std::string& message)> react;

private:
    // The entry is written before `react` runs, so it stays in the log even if the reaction stops
    // the tween, clears the system or destroys this object. It also keeps the order right when the
    // reaction causes further messages.
    void Record(const char* message, const MessageArg& arg) {
        log->push_back({engine::Time::frameCount(), gameObject()->name(), message, arg});
        if (react) react(message);
    }
    // Taking a MessageArg lets these three handlers receive a value of any kind, or none, and keep
    // it as it was sent.
    void OnStart(MessageArg a) { Record("start", a); }
    void OnUpdate(MessageArg a) { Record("update", a); }
    void OnDone(MessageArg a) { Record("done", a); }
    // Typed as a game's receivers would be, so that the conversion to each type is used.
    void OnVector(const glm::vec3& v) { Record("vector", v); }
    void OnColor(glm::vec4 c) { Record("color", c); }
};

// Shared ground for the tween tests. Make() creates objects whose probes write into `events`,
// Tick() runs frames of kDt, and Trace(), Values(), CountOf() and LastValue() read the log back by
// receiver name. With kDt at an eighth of a second, a tween of one second takes eight frames, and
// in a fresh engine the first Tick is frame 1.
class TweenTest : public edo::test::EngineTest {
protected:
    // Exact in binary, so sums of frames land exactly on the durations used here.
    static constexpr float kDt = 0.125f;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Registry::Register<TweenProbe>("TweenProbe");
    }

    // The object's name is the key under which its messages are found again. Tests that loop over
    // rows therefore use a different name for each row, or the log of an earlier row would be
    // mixed in.
    GameObject* Make(const std::string& name) {
        GameObject* go = world().CreateGameObject(name);
        go->AddComponent<TweenProbe>()->log = &events;
        return go;
    }
    static TweenProbe& ProbeOf(GameObject* go) { return *go->GetComponent<TweenProbe>(); }
    void Tick(int frames = 1) { Frames(frames, kDt); }

    // "frame:message(arg)" for one receiver, in the order received.
    std::vector<std::string> Trace(const std::string& receiver) const {
        // Filters by name only, so two probes on one object both appear, one entry each for every
        // message sent to that object.
        std::vector<std::string> out;
        for (const Event& e : events)
            if (e.receiver == receiver)
                out.push_back(fmt::format("{}:{}({})", e.frame, e.message, Text(e.arg)));
        return out;
    }
    std::vector<float> Values(const std::string& receiver) const {
        // Meant for tweens of floats: std::get throws if an update carried another kind of
        // argument.
        std::vector<float> out;
        for (const Event& e : events)
            if (e.receiver == receiver && e.message == "update")
                out.push_back(std::get<float>(e.arg));
        return out;
    }
    int CountOf(const std::string& receiver, const std::string& message, int64_t frame = -1) const {
        // A negative `frame`, the default, counts over all frames. A frame number narrows the
        // count to messages received in exactly that frame.
        int n = 0;
        for (const Event& e : events)
            if (e.receiver == receiver && e.message == message && (frame < 0 || e.frame == frame))
                ++n;
        return n;
    }

    // The last value a receiver got, whichever kind it was.
    glm::vec4 LastValue(const std::string& receiver) const {
        // Shorter kinds are padded with zeros so that one comparison fits them all. Arguments of
        // other kinds, such as the empty one of a completion, leave the value as it was, and a
        // receiver that got nothing yields zeros.
        glm::vec4 v(0.0f);
        for (const Event& e : events) {
            if (e.receiver != receiver) continue;
            if (auto* f = std::get_if<float>(&e.arg)) v = glm::vec4(*f, 0, 0, 0);
            if (auto* p = std::get_if<glm::vec3>(&e.arg)) v = glm::vec4(*p, 0);
            if (auto* c = std::get_if<glm::vec4>(&e.arg)) v = *c;
        }
        return v;
    }
    GameObject* ParentOf(GameObject* child, const glm::vec3& position, const glm::vec3& euler) {
        GameObject* p = world().CreateGameObject("parent");
        p->transform().SetPosition(position);
        p->transform().SetEulerAngles(euler);
        // Passing false keeps the child's local position, so the child is carried along to the
        // parent's place instead of staying where it was in the world.
        child->transform().SetParent(&p->transform(), false);
        return p;
    }

    // A linear value tween reporting to the object itself.
    static TweenArgs Linear(float from, float to, float time) {
        // No targets are named, so the messages go to the tweened object. The result is returned
        // by value and the tests add to it or override entries with further Set() calls; a later
        // Set() of the same name replaces the earlier one.
        TweenArgs a;
        a.Set("from", from)
            .Set("to", to)
            .Set("time", time)
            .Set("easetype", EaseType::linear)
            .Set("onupdate", "OnTweenUpdate")
            .Set("oncomplete", "OnTweenDone");
        return a;
    }

    std::vector<Event> events;
};

// Checks the full order of messages. When the delay ends in frame 2, the start message and an
// update with the starting value go out in that same frame. The 2 units of motion then spread over
// eight frames, 0.25 each, and the completion follows the last update within frame 10.
TEST_F(TweenTest, ValueToSendsEveryFrameOfMotionThenCompletesOnce) {
    GameObject* a = Make("a");
    Tween::ValueTo(a, Linear(2.0f, 4.0f, 1.0f)
                          .Set("delay", 0.25f)
                          .Set("onstart", "OnTweenStart")
                          .Set("onstartparams", 7)
                          .Set("oncompleteparams", std::string("landed")));
    EXPECT_EQ(Tween::Count(a), 1);
    // Two frames more than the tween needs, so that a second completion or a stray update would
    // show in the trace.
    Tick(12);
    // The delay fills frames 1 and 2, so the motion runs from the end of frame 2 to frame 10.
    const std::vector<std::string> want = {
        "2:start(7)",     "2:update(2)",  "3:update(2.25)",  "4:update(2.5)",
        "5:update(2.75)", "6:update(3)",  "7:update(3.25)",  "8:update(3.5)",
        "9:update(3.75)", "10:update(4)", "10:done(landed)",
    };
    EXPECT_EQ(Trace("a"), want);
    EXPECT_EQ(Tween::Count(a), 0);
    EXPECT_EQ(TweenSystem::activeCount(), 0u);
}

TEST_F(TweenTest, DefaultsAreOneSecondOfEaseOutExpoWithoutLooping) {
    GameObject* a = Make("a");
    Tween::ValueTo(a, TweenArgs()
                          .Set("from", 0.0f)
                          .Set("to", 1.0f)
                          .Set("onupdate", "OnTweenUpdate")
                          .Set("oncomplete", "OnTweenDone"));
    // Four frames of 0.125 are half a second, which is half way only if the default duration is
    // one second. The value thus checks the default time and the default ease together.
    Tick(4);
    ASSERT_EQ(Values("a").size(), 4u);
    EXPECT_NEAR(Values("a").back(), 0.96875f, 1e-5f);  // easeOutExpo at half way: 1 - 2^-5
    Tick(8);
    EXPECT_EQ(Values("a").size(), 8u);
    // The exponential curve by itself gives 1 - 2^-10, about 0.999, at its end. Exact equality
    // therefore requires that the last update delivers the target value itself and not the curve's
    // result.
    EXPECT_EQ(Values("a").back(), 1.0f);
    EXPECT_EQ(Trace("a").back(), "8:done()");
}

// Delay and motion together last 0.2 seconds, less than the single frame of 0.3. Start, one update
// with the end value and the completion must all arrive in frame 1, and the starting value is not
// sent. The ticks afterwards would reveal a repeat.
TEST_F(TweenTest, ALongFrameFinishesTheTweenInThatFrameExactlyOnce) {
    GameObject* a = Make("a");
    Tween::ValueTo(a, Linear(0.0f, 1.0f, 0.1f).Set("delay", 0.1f).Set("onstart", "OnTweenStart"));
    Frames(1, 0.3f);  // past the delay and the motion at once
    Tick(3);
    EXPECT_EQ(Trace("a"), (std::vector<std::string>{"1:start()", "1:update(1)", "1:done()"}));
    EXPECT_EQ(TweenSystem::activeCount(), 0u);
}

TEST_F(TweenTest, FollowsTheTimeScaleUnlessIgnoringIt) {
    struct Row {
        float timeScale;
        bool ignoreTimeScale;
        std::optional<float> afterTwoFrames;  // none: it has not moved at all
    };
    // Two frames make 0.25 seconds of unscaled time, and the tween covers 1 unit per second. At
    // half speed it has reached 0.125 and at double speed 0.5. A tween that ignores the scale
    // reaches 0.25 whatever the scale is.
    const Row rows[] = {
        {0.0f, false, std::nullopt}, {0.0f, true, 0.25f}, {0.5f, false, 0.125f},
        {0.5f, true, 0.25f},         {2.0f, false, 0.5f},
    };
    for (const Row& r : rows) {
        const std::string name =
            fmt::format("scale {} ignoring {}", r.timeScale, r.ignoreTimeScale);
        SCOPED_TRACE(name);
        GameObject* go = Make(name);
        engine::Time::SetTimeScale(r.timeScale);
        Tween::ValueTo(go, Linear(0.0f, 1.0f, 1.0f).Set("ignoretimescale", r.ignoreTimeScale));
        Tick(2);
        if (r.afterTwoFrames) {
            ASSERT_EQ(Values(name).size(), 2u);
            EXPECT_EQ(Values(name).back(), *r.afterTwoFrames);
        } else {
            // At a scale of zero not even an update with the starting value is sent, although the
            // tween has no delay.
            EXPECT_TRUE(Trace(name).empty());
            EXPECT_EQ(Tween::Count(go), 1);  // standing still, not dropped
        }
        // The tween lasts a second but the row runs only two frames, so it is ended here to keep
        // it out of the following rows.
        Tween::Stop(go);
    }
}

TEST_F(TweenTest, SpeedSetsTheDurationFromTheDistanceAndOverridesTime) {
    struct Row {
        const char* label;
        std::function<void(GameObject*)> start;
    };
    // Every row also sets a time of 5 seconds, which would take 40 frames. Completion after four
    // frames is possible only if the speed wins over it.
    const Row rows[] = {
        {"value",
         [](GameObject* go) { Tween::ValueTo(go, Linear(0.0f, 10.0f, 5.0f).Set("speed", 20.0f)); }},
        {"move",
         [](GameObject* go) {
             Tween::MoveTo(go, TweenArgs()
                                   .Set("position", glm::vec3(3, 4, 0))
                                   .Set("time", 5.0f)
                                   .Set("speed", 10.0f)
                                   .Set("oncomplete", "OnTweenDone"));
         }},
        {"vector value",
         [](GameObject* go) {
             Tween::ValueTo(go, TweenArgs()
                                    .Set("from", glm::vec3(0))
                                    .Set("to", glm::vec3(3, 4, 0))
                                    .Set("time", 5.0f)
                                    .Set("speed", 10.0f)
                                    .Set("oncomplete", "OnTweenDone"));
         }},
        {"path",
         [](GameObject* go) {
             // The object stands at the origin, and the path begins there by default. The length
             // is therefore 6, from 0 through 3 to 6, and not just the 3 units between the two
             // given points.
             Tween::MoveTo(go, TweenArgs()
                                   .Set("path", {glm::vec3(3, 0, 0), glm::vec3(6, 0, 0)})
                                   .Set("time", 5.0f)
                                   .Set("speed", 12.0f)
                                   .Set("oncomplete", "OnTweenDone"));
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        GameObject* go = Make(r.label);
        // The frame counter runs on from row to row, so the expected frame is counted from the one
        // in which this row starts.
        const int64_t begun = engine::Time::frameCount();
        r.start(go);
        Tick(6);
        // 10 units at 20 per second, 5 at 10, or 6 along the path at 12: half a second is four
        // frames.
        EXPECT_EQ(CountOf(r.label, "done"), 1);
        // The count above shows that the tween completed once in the six frames; this one shows
        // that it did so in the fourth and neither earlier nor later.
        EXPECT_EQ(CountOf(r.label, "done", begun + 4), 1);
    }
}

// The messages go to a second object so that silence during the pause comes from the tween
// standing still and not from an inactive receiver. Two frames run before the pause and six after
// it, eight in all, which puts the completion of the one-second tween in frame 12.
TEST_F(TweenTest, AnInactiveObjectsTweensPauseUntilItIsActiveAgain) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");  // the listener, which stays active
    Tween::ValueTo(a, Linear(0.0f, 1.0f, 1.0f).Set("onupdatetarget", b).Set("oncompletetarget", b));
    Tick(2);
    a->SetActive(false);
    Tick(4);
    EXPECT_EQ(Values("b"), (std::vector<float>{0.125f, 0.25f}));
    a->SetActive(true);
    Tick(1);
    // The value goes on from 0.25 by one frame's worth. The four frames spent inactive are not
    // caught up.
    EXPECT_EQ(Values("b").back(), 0.375f);
    Tick(5);
    EXPECT_EQ(Trace("b").back(), "12:done()");
}

// The listener b stays alive throughout, so it would record an update or a completion sent on
// behalf of the destroyed object. It must have only the update of frame 1.
TEST_F(TweenTest, ADestroyedObjectsTweensAreDroppedWithoutMessages) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    Tween::ValueTo(a, Linear(0.0f, 1.0f, 1.0f).Set("onupdatetarget", b).Set("oncompletetarget", b));
    Tick(1);
    world().Destroy(a);
    Tick(10);
    EXPECT_EQ(Trace("b"), std::vector<std::string>{"1:update(0.125)"});
    EXPECT_EQ(TweenSystem::activeCount(), 0u);
}

// A named target that has gone must not be confused with one that was never named. In the second
// case messages go to the tweened object, while here the start and the completion go nowhere. The
// tween still runs its course: one frame of delay, then 0, 0.5 and 1.
TEST_F(TweenTest, AGoneMessageTargetGetsNothingAndTheTweenStillFinishes) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    GameObject* c = Make("c");
    Tween::ValueTo(a, Linear(0.0f, 1.0f, 0.25f)
                          .Set("delay", kDt)
                          .Set("onstart", "OnTweenStart")
                          .Set("onstarttarget", c)
                          .Set("oncompletetarget", b));
    world().Destroy(b);  // still resolving, but being destroyed, in frame 1
    world().Destroy(c);
    Tick(4);
    // The own object keeps its updates and is never sent what was meant for the others.
    EXPECT_EQ(Trace("a"),
              (std::vector<std::string>{"1:update(0)", "2:update(0.5)", "3:update(1)"}));
    EXPECT_TRUE(Trace("b").empty());
    EXPECT_TRUE(Trace("c").empty());
    EXPECT_EQ(TweenSystem::activeCount(), 0u);
}

// Both tweens belong to a, and the first is stepped before the second. In frame 2 the first one's
// update destroys a, so its completion has no receiver left, and the second tween must not send
// its frame 2 update to b even though b is alive.
TEST_F(TweenTest, AReceiverMayDestroyTheTweensObject) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    ProbeOf(a).react = [&](const std::string& m) {
        if (m == "update" && engine::Time::frameCount() == 2) world().Destroy(a);
    };
    Tween::ValueTo(a, Linear(0.0f, 1.0f, 0.25f));  // its last frame is frame 2
    Tween::ValueTo(a, Linear(0.0f, 1.0f, 1.0f).Set("onupdatetarget", b));
    Tick(4);
    // The completion goes to an object being destroyed; the later tween is dropped at once.
    EXPECT_EQ(Trace("a"), (std::vector<std::string>{"1:update(0.5)", "2:update(1)"}));
    EXPECT_EQ(Trace("b"), std::vector<std::string>{"1:update(0.125)"});
    EXPECT_EQ(TweenSystem::activeCount(), 0u);
}

// Stops two tweens of different kinds on one object after a frame of motion. The neighbour's tween
// of half a second must go on undisturbed and complete in frame 4.
TEST_F(TweenTest, StopEndsOnlyThatObjectsTweensAndSendsNothingFurther) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    Tween::ValueTo(a, Linear(0.0f, 1.0f, 0.5f));
    Tween::MoveTo(a, TweenArgs().Set("x", 5.0f).Set("oncomplete", "OnTweenDone"));
    Tween::ValueTo(b, Linear(0.0f, 1.0f, 0.5f));
    Tick(1);
    Tween::Stop(a);
    // Stopping on no object must leave everything alone; the count of b's tweens below would show
    // otherwise.
    Tween::Stop(nullptr);
    EXPECT_EQ(Tween::Count(a), 0);
    EXPECT_EQ(Tween::Count(b), 1);
    EXPECT_EQ(TweenSystem::activeCount(), 1u);
    // Read after the stop, so the comparison eight frames later detects any movement that happens
    // once the tween should be gone.
    const float x = a->transform().position().x;
    Tick(8);
    EXPECT_EQ(Trace("a"), std::vector<std::string>{"1:update(0.25)"});
    EXPECT_EQ(a->transform().position().x, x);
    EXPECT_EQ(Trace("b").back(), "4:done()");
}

TEST_F(TweenTest, LoopsRepeatAndNeverComplete) {
    struct Row {
        const char* label;
        LoopType loop;
        EaseType ease;
        std::vector<float> values;  // nine frames of a half-second tween from 0 to 1
    };
    // Half a second is four frames. In "loop" the fourth frame already shows 0, the start of the
    // next round, and 1 is not sent. In "pingPong" the fourth frame shows 1 and the eighth shows
    // 0. With easeInQuad the way out is t * t, for example 0.0625 at a quarter, and the way back
    // is 1 - t * t, so it begins with 0.9375.
    const Row rows[] = {
        {"loop", LoopType::loop, EaseType::linear, {.25f, .5f, .75f, 0, .25f, .5f, .75f, 0, .25f}},
        {"pingPong",
         LoopType::pingPong,
         EaseType::linear,
         {.25f, .5f, .75f, 1, .75f, .5f, .25f, 0, .25f}},
        // The way back eases from the far end, as a tween of its own would.
        {"pingPong eased",
         LoopType::pingPong,
         EaseType::easeInQuad,
         {.0625f, .25f, .5625f, 1, .9375f, .75f, .4375f, 0, .0625f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        GameObject* go = Make(r.label);
        Tween::ValueTo(go,
                       Linear(0.0f, 1.0f, 0.5f).Set("looptype", r.loop).Set("easetype", r.ease));
        Tick(9);
        EXPECT_EQ(Values(r.label), r.values);
        EXPECT_EQ(CountOf(r.label, "done"), 0);
        EXPECT_EQ(Tween::Count(go), 1);
        // A looping tween does not end by itself, so without this it would go on sending into the
        // rows that follow.
        Tween::Stop(go);
    }
}

// Gives the distance between two angles in degrees the short way round, from 0 to 180, so that
// 359.5 and 0 count as close. For a = 359.5 and b = 0 the sum is 899.5, the remainder 179.5, and
// less 180 that is -0.5, so 0.5 is returned. The 540 is half a turn plus a full one, which keeps
// the remainder positive when a is smaller than b.
float AngleOff(float a, float b) {
    float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return std::abs(d);
}

// Each row places a new object, starts a tween of half a second with linear easing and reads one
// property at half time and at the end. Checking the middle as well as the end catches a wrong
// starting value or a turn the wrong way round, which the end value alone would hide.
TEST_F(TweenTest, TransformTweensReachTheirEnd) {
    auto parentAt = [&](const glm::vec3& pos, const glm::vec3& euler, GameObject* child) {
        GameObject* p = world().CreateGameObject("parent");
        p->transform().SetPosition(pos);
        p->transform().SetEulerAngles(euler);
        child->transform().SetParent(&p->transform(), false);
    };
    using Read = glm::vec3 (*)(GameObject*);
    const Read worldPos = [](GameObject* go) { return go->transform().position(); };
    const Read local = [](GameObject* go) { return go->transform().localPosition(); };
    const Read scale = [](GameObject* go) { return go->transform().localScale(); };
    const Read euler = [](GameObject* go) { return go->transform().eulerAngles(); };
    const Read localEuler = [](GameObject* go) { return go->transform().localEulerAngles(); };
    const Read forward = [](GameObject* go) { return go->transform().forward(); };
    using glm::vec3;
    // Sine and cosine of 45 degrees: the components of a forward vector half way through a quarter
    // turn.
    const float h = std::sqrt(0.5f);
    // `place` runs before `start`, so parents, positions and rotations are settled when the tween
    // is created. `angles` marks rows whose values are degrees and must be compared round the
    // circle, since 360 and 0 are the same heading.
    struct Row {
        const char* label;
        std::function<void(GameObject*)> place;
        std::function<void(GameObject*, TweenArgs&)> start;
        Read read;
        vec3 half, end;
        bool angles;
    };
    // Where only one axis is given, the others must keep their values: moving y from 2 to 6 leaves
    // x at 1 and z at 3, and scaling x by 3 leaves y and z at 1.
    const Row rows[] = {
        {"MoveTo a world position under a parent",
         [&](GameObject* go) { parentAt(vec3(10, 0, 0), vec3(0), go); },
         [](GameObject* go, TweenArgs& a) { Tween::MoveTo(go, a.Set("position", vec3(12, 4, 0))); },
         worldPos, vec3(11, 2, 0), vec3(12, 4, 0), false},
        {"MoveTo a local position", [&](GameObject* go) { parentAt(vec3(10, 0, 0), vec3(0), go); },
         [](GameObject* go, TweenArgs& a) {
             // The parent stands at x = 10, so a local x of 2 is 12 in the world. Reading the
             // local position shows that the target was taken in the parent's space.
             Tween::MoveTo(go, a.Set("position", vec3(2, 4, 0)).Set("islocal", true));
         },
         local, vec3(1, 2, 0), vec3(2, 4, 0), false},
        {"MoveTo one axis", [](GameObject* go) { go->transform().SetPosition(vec3(1, 2, 3)); },
         [](GameObject* go, TweenArgs& a) { Tween::MoveTo(go, a.Set("y", 6.0f)); }, worldPos,
         vec3(1, 4, 3), vec3(1, 6, 3), false},
        {"MoveTo from and to vectors",
         [](GameObject* go) { go->transform().SetPosition(vec3(9, 9, 9)); },
         [](GameObject* go, TweenArgs& a) {
             // With both ends given, the object's own place at (9, 9, 9) plays no part. Half way
             // is (1, 0, 0), not a point between 9 and 2.
             Tween::MoveTo(go, a.Set("from", vec3(0, 0, 0)).Set("to", vec3(2, 0, 0)));
         },
         worldPos, vec3(1, 0, 0), vec3(2, 0, 0), false},
        {"MoveBy along the object's own axes",
         [](GameObject* go) {
             // Turned by 90 degrees about y, the object's own z axis points along the world's +x.
             // An amount of (0, 0, 2) therefore takes x from 1 to 3 and leaves z at 0.
             go->transform().SetPosition(vec3(1, 0, 0));
             go->transform().SetEulerAngles(vec3(0, 90, 0));  // facing +x
         },
         [](GameObject* go, TweenArgs& a) { Tween::MoveBy(go, a.Set("amount", vec3(0, 0, 2))); },
         worldPos, vec3(2, 0, 0), vec3(3, 0, 0), false},
        {"ScaleTo", [](GameObject*) {},
         [](GameObject* go, TweenArgs& a) { Tween::ScaleTo(go, a.Set("scale", vec3(3, 2, 1))); },
         scale, vec3(2, 1.5f, 1), vec3(3, 2, 1), false},
        {"RotateTo the short way round",
         [](GameObject* go) { go->transform().SetEulerAngles(vec3(0, 350, 0)); },
         [](GameObject* go, TweenArgs& a) {
             // From 350 to 10 is 20 degrees forwards through 0, so half way is 0. Blending the
             // plain numbers would give 180, the opposite heading.
             Tween::RotateTo(go, a.Set("rotation", vec3(0, 10, 0)));
         },
         euler, vec3(0, 0, 0), vec3(0, 10, 0), true},
        {"RotateTo a local rotation",
         [&](GameObject* go) { parentAt(vec3(0), vec3(0, 90, 0), go); },
         [](GameObject* go, TweenArgs& a) {
             // Under a parent turned by 90 degrees, a local 45 is 135 in the world. The reader
             // takes local angles, so a target treated as a world rotation would end at -45 here.
             Tween::RotateTo(go, a.Set("rotation", vec3(0, 45, 0)).Set("islocal", true));
         },
         localEuler, vec3(0, 22.5f, 0), vec3(0, 45, 0), true},
        {"RotateBy whole turns", [](GameObject*) {},
         [](GameObject* go, TweenArgs& a) {
             // RotateBy counts in whole turns: 0.5 is 180 degrees, and half way is 90. RotateAdd,
             // at the end of the table, takes degrees.
             Tween::RotateBy(go, a.Set("amount", vec3(0, 0.5f, 0)));
         },
         euler, vec3(0, 90, 0), vec3(0, 180, 0), true},
        {"MoveFrom a world position",
         [](GameObject* go) { go->transform().SetPosition(vec3(4, 0, 0)); },
         [](GameObject* go, TweenArgs& a) {
             // The From tweens run towards the value the object had when they started. It begins
             // at (0, 2, 0), passes (2, 1, 0) and ends back on (4, 0, 0).
             Tween::MoveFrom(go, a.Set("position", vec3(0, 2, 0)));
         },
         worldPos, vec3(2, 1, 0), vec3(4, 0, 0), false},
        {"MoveFrom a local position",
         [&](GameObject* go) {
             // The parent is both moved and turned, so mixing up local and world space would
             // change the numbers on every axis involved.
             parentAt(vec3(10, 0, 0), vec3(0, 90, 0), go);
             go->transform().SetLocalPosition(vec3(2, 0, 0));
         },
         [](GameObject* go, TweenArgs& a) {
             Tween::MoveFrom(go, a.Set("position", vec3(0, 4, 0)).Set("islocal", true));
         },
         local, vec3(1, 2, 0), vec3(2, 0, 0), false},
        {"MoveFrom one axis", [](GameObject* go) { go->transform().SetPosition(vec3(1, 2, 3)); },
         [](GameObject* go, TweenArgs& a) { Tween::MoveFrom(go, a.Set("y", 6.0f)); }, worldPos,
         vec3(1, 4, 3), vec3(1, 2, 3), false},
        {"MoveBy along the world's axes",
         [](GameObject* go) {
             // The same placing as in the row for the object's own axes, but with the space set to
             // "world". The amount now goes along the world's z, ending at (1, 0, 2) instead of
             // (3, 0, 0).
             go->transform().SetPosition(vec3(1, 0, 0));
             go->transform().SetEulerAngles(vec3(0, 90, 0));
         },
         [](GameObject* go, TweenArgs& a) {
             Tween::MoveBy(go, a.Set("amount", vec3(0, 0, 2)).Set("space", "world"));
         },
         worldPos, vec3(1, 0, 1), vec3(1, 0, 2), false},
        {"ScaleBy", [](GameObject* go) { go->transform().SetLocalScale(vec3(2)); },
         [](GameObject* go, TweenArgs& a) {
             // The amount multiplies the present scale per axis: (2, 2, 2) times (2, 0.5, 1) is
             // (4, 1, 2), and half way lies at (3, 1.5, 2).
             Tween::ScaleBy(go, a.Set("amount", vec3(2, 0.5f, 1)));
         },
         scale, vec3(3, 1.5f, 2), vec3(4, 1, 2), false},
        {"ScaleBy one axis", [](GameObject*) {},
         [](GameObject* go, TweenArgs& a) { Tween::ScaleBy(go, a.Set("x", 3.0f)); }, scale,
         vec3(2, 1, 1), vec3(3, 1, 1), false},
        {"ScaleFrom", [](GameObject* go) { go->transform().SetLocalScale(vec3(2)); },
         [](GameObject* go, TweenArgs& a) { Tween::ScaleFrom(go, a.Set("scale", vec3(0))); }, scale,
         vec3(1), vec3(2), false},
        {"RotateTo a world rotation under a turned parent",
         [&](GameObject* go) { parentAt(vec3(0), vec3(0, 90, 0), go); },
         [](GameObject* go, TweenArgs& a) {
             // The object inherits 90 degrees from its parent, so the world rotation goes from 90
             // to 180 and is 135 half way.
             Tween::RotateTo(go, a.Set("rotation", vec3(0, 180, 0)));
         },
         euler, vec3(0, 135, 0), vec3(0, 180, 0), true},
        {"RotateFrom a world rotation",
         [](GameObject* go) { go->transform().SetEulerAngles(vec3(0, 90, 0)); },
         [](GameObject* go, TweenArgs& a) { Tween::RotateFrom(go, a.Set("rotation", vec3(0))); },
         euler, vec3(0, 45, 0), vec3(0, 90, 0), true},
        {"RotateFrom a local rotation",
         [&](GameObject* go) {
             parentAt(vec3(0), vec3(0, 90, 0), go);
             // Set after the parent, because it is the local angle that counts here: 60 locally is
             // 150 in the world. The tween must run from local 0 to local 60.
             go->transform().SetLocalEulerAngles(vec3(0, 60, 0));
         },
         [](GameObject* go, TweenArgs& a) {
             Tween::RotateFrom(go, a.Set("rotation", vec3(0)).Set("islocal", true));
         },
         localEuler, vec3(0, 30, 0), vec3(0, 60, 0), true},
        // Rolled onto its side, the object's own up is the world's -x: the two spaces part.
        {"RotateBy about the object's own axes",
         [](GameObject* go) { go->transform().SetEulerAngles(vec3(0, 0, 90)); },
         [](GameObject* go, TweenArgs& a) {
             // These two rows read the forward vector instead of Euler angles, because it shows
             // directly which axis the turn went about. A quarter turn about the object's own up
             // swings forward to the world's +y.
             Tween::RotateBy(go, a.Set("amount", vec3(0, 0.25f, 0)));
         },
         forward, vec3(0, h, h), vec3(0, 1, 0), false},
        {"RotateBy about the world's axes",
         [](GameObject* go) { go->transform().SetEulerAngles(vec3(0, 0, 90)); },
         [](GameObject* go, TweenArgs& a) {
             // The same quarter turn about the world's up swings forward to +x, which sets it
             // apart from the row above.
             Tween::RotateBy(go, a.Set("amount", vec3(0, 0.25f, 0)).Set("space", "world"));
         },
         forward, vec3(h, 0, h), vec3(1, 0, 0), false},
        {"RotateAdd in degrees", [](GameObject*) {},
         [](GameObject* go, TweenArgs& a) {
             Tween::RotateAdd(go, a.Set("amount", vec3(0, 90, 0)));
         },
         euler, vec3(0, 45, 0), vec3(0, 90, 0), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        GameObject* go = Make(r.label);
        r.place(go);
        TweenArgs args;
        // Common settings go in first and the row adds its own. Half a second is four frames, so
        // the two ticks of two frames below land exactly on the middle and the end.
        args.Set("time", 0.5f).Set("easetype", "linear");
        r.start(go, args);
        auto expectAt = [&](const vec3& want) {
            const vec3 got = r.read(go);
            for (int k = 0; k < 3; ++k) {
                if (r.angles)
                    EXPECT_NEAR(AngleOff(got[k], want[k]), 0.0f, 1e-3f) << "axis " << k;
                else
                    EXPECT_NEAR(got[k], want[k], 1e-5f) << "axis " << k;
            }
        };
        Tick(2);
        expectAt(r.half);
        Tick(2);
        expectAt(r.end);
        EXPECT_EQ(Tween::Count(go), 0);
    }
}

// The start value has to be read when the delay ends, not when the tween is created. The object is
// moved to x = 4 during the delay, so the motion goes 4, 6, 8. With the start taken at creation it
// would stand at 0 when the delay ends and jump back.
TEST_F(TweenTest, TransformTweensStartFromWhereTheObjectIsWhenTheDelayEnds) {
    GameObject* a = Make("a");
    Tween::MoveTo(a, TweenArgs()
                         .Set("x", 8.0f)
                         .Set("delay", 0.25f)
                         .Set("time", 0.25f)
                         .Set("easetype", "linear"));
    Tick(1);
    a->transform().SetPosition(glm::vec3(4, 0, 0));
    Tick(1);  // the delay ends here
    EXPECT_EQ(a->transform().position().x, 4.0f);
    Tick(1);
    EXPECT_EQ(a->transform().position().x, 6.0f);
    Tick(1);
    EXPECT_EQ(a->transform().position().x, 8.0f);
}

TEST_F(TweenTest, ReceiversMayStartTweensWhileTweensStep) {
    GameObject* a = Make("a");
    GameObject* kids = Make("kids");
    // Enough new tweens per frame to make the pool grow under the step that runs the receiver.
    constexpr int kPerFrame = 40;
    // Reacts to updates only. The tween on a lasts two frames, so this runs twice and makes 80
    // tweens in all.
    ProbeOf(a).react = [&](const std::string& m) {
        if (m != "update") return;
        for (int i = 0; i < kPerFrame; ++i)
            Tween::ValueTo(kids, Linear(0.0f, 1.0f, 1.0f));
    };
    Tween::ValueTo(a, Linear(0.0f, 1.0f, 0.25f));
    Tick(1);
    // Tweens made during a frame's step begin with the next frame, wherever they landed.
    EXPECT_EQ(CountOf("kids", "update"), 0);
    EXPECT_EQ(TweenSystem::activeCount(), 1u + kPerFrame);
    Tick(1);
    EXPECT_EQ(CountOf("kids", "update", 2), kPerFrame);
    // The 40 from frame 1 and the 40 from frame 2 are left. The tween on a finished in this frame
    // and is no longer counted.
    EXPECT_EQ(TweenSystem::activeCount(), 2u * kPerFrame);
    Tick(1);
    // Both batches have started by now, so each of the 80 sends one update in frame 3.
    EXPECT_EQ(CountOf("kids", "update", 3), 2 * kPerFrame);
    EXPECT_EQ(Tween::Count(kids), 2 * kPerFrame);
}

// A receiver stops the tween whose message it is handling. In the second row the stop falls on the
// last update, with the value 1 already sent, and the completion that would follow in the same
// frame must not come.
TEST_F(TweenTest, AReceiverMayStopItsOwnTween) {
    struct Row {
        int64_t stopInFrame;
        std::vector<float> values;
    };
    // Midway, and in the last frame, between the last update and the completion.
    for (const Row& r : {Row{1, {0.5f}}, Row{2, {0.5f, 1.0f}}}) {
        const std::string name = fmt::format("stops in frame {}", r.stopInFrame);
        SCOPED_TRACE(name);
        GameObject* go = Make(name);
        const int64_t begun = engine::Time::frameCount();
        // The object is captured by value and the frame is compared relative to `begun`, because
        // the rows share one running frame counter.
        ProbeOf(go).react = [&, go](const std::string& m) {
            if (m == "update" && engine::Time::frameCount() == begun + r.stopInFrame)
                Tween::Stop(go);
        };
        Tween::ValueTo(go, Linear(0.0f, 1.0f, 0.25f));
        Tick(4);
        EXPECT_EQ(Values(name), r.values);
        EXPECT_EQ(CountOf(name, "done"), 0);
        EXPECT_EQ(TweenSystem::activeCount(), 0u);
    }
}

// The tween on b is replaced by one on a's message before its own turn in frame 1. The old one
// must then send nothing at all, and the new one must wait until frame 2. If the step took it
// along in frame 1, its trace would start with "1:update(5.5)".
TEST_F(TweenTest, AReceiverMayReplaceATweenNotYetSteppedThisFrame) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    bool replaced = false;
    // The probe calls this for each message, so the flag limits the replacement to the first one.
    // Without it a new tween would be made at every later message too.
    ProbeOf(a).react = [&](const std::string&) {
        if (replaced) return;
        replaced = true;
        Tween::Stop(b);
        // Lands in the slot b's tween left, which the step has not reached yet this frame.
        Tween::ValueTo(b, Linear(5.0f, 6.0f, 0.25f));
    };
    Tween::ValueTo(a, Linear(0.0f, 1.0f, 0.25f));
    Tween::ValueTo(b, Linear(0.0f, 1.0f, 0.25f));  // made later, so stepped after a's
    Tick(4);
    EXPECT_EQ(Trace("b"), (std::vector<std::string>{"2:update(5.5)", "3:update(6)", "3:done()"}));
    EXPECT_EQ(Trace("a").back(), "2:done()");
}

TEST_F(TweenTest, AReceiverMayReplaceItsOwnTweenFromItsStartOrItsUpdate) {
    // `replaceOn` is the short word the probe records, and `trace` holds frames counted from the
    // start of the row. Replacing on "start" means the old tween's first update must not follow;
    // replacing on "update" lets that one update through.
    struct Row {
        const char* replaceOn;
        std::vector<std::string> trace;
    };
    // The new tween takes the slot just freed, in the middle of the old one's step; it must
    // neither be stepped on in that frame nor lose its own first frame.
    const Row rows[] = {
        {"start", {"1:start()", "2:update(5.5)", "3:update(6)", "3:done()"}},
        {"update", {"1:start()", "1:update(0.125)", "2:update(5.5)", "3:update(6)", "3:done()"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.replaceOn);
        const std::string name = std::string("replaced on ") + r.replaceOn;
        GameObject* go = Make(name);
        const int64_t begun = engine::Time::frameCount();
        bool replaced = false;
        ProbeOf(go).react = [&, go](const std::string& m) {
            if (replaced || m != r.replaceOn) return;
            replaced = true;
            Tween::Stop(go);
            Tween::ValueTo(go, Linear(5.0f, 6.0f, 0.25f));
        };
        Tween::ValueTo(go, Linear(0.0f, 1.0f, 1.0f).Set("onstart", "OnTweenStart"));
        Tick(4);
        // Built by hand because Trace() prints absolute frame numbers, while the rows expect them
        // relative to `begun`.
        std::vector<std::string> trace;
        for (const Event& e : events)
            if (e.receiver == name)
                trace.push_back(fmt::format("{}:{}({})", e.frame - begun, e.message, Text(e.arg)));
        EXPECT_EQ(trace, r.trace);
        EXPECT_EQ(TweenSystem::activeCount(), 0u);
    }
}

// The old tween lasts a single frame, so at the moment of the clear its completion is the next
// thing due. The new tween must not receive it: its own completion comes in frame 3, after its two
// updates.
TEST_F(TweenTest, ClearingFromAReceiverEndsTheStepUnderWay) {
    GameObject* a = Make("a");
    bool cleared = false;
    ProbeOf(a).react = [&](const std::string&) {
        if (cleared) return;
        cleared = true;
        TweenSystem::Clear();
        // Lands where the cleared tween was; the step that sent the message must not take it
        // for its own and finish it.
        Tween::ValueTo(a, Linear(5.0f, 6.0f, 0.25f));
    };
    Tween::ValueTo(a, Linear(0.0f, 1.0f, 0.125f));  // its last update is its first
    Tick(4);
    EXPECT_EQ(Trace("a"), (std::vector<std::string>{"1:update(1)", "2:update(5.5)", "3:update(6)",
                                                    "3:done()"}));
    EXPECT_EQ(TweenSystem::activeCount(), 0u);
}

// Each tween lasts two frames, and a tween made while a completion is handled starts in the next
// frame. The three completions therefore fall in frames 2, 4 and 6 without a gap.
TEST_F(TweenTest, OnCompleteMayChainTheNextTween) {
    GameObject* a = Make("a");
    int chained = 0;
    std::vector<int> countsSeen;
    ProbeOf(a).react = [&](const std::string& m) {
        if (m != "done") return;
        countsSeen.push_back(Tween::Count(a));
        // Counts completions, not starts: the first and the second each start another tween, and
        // the third does not, so three tweens run in total.
        if (++chained < 3) Tween::ValueTo(a, Linear(0.0f, 1.0f, 0.25f));
    };
    Tween::ValueTo(a, Linear(0.0f, 1.0f, 0.25f));
    Tick(8);
    std::vector<std::string> done;
    for (const std::string& line : Trace("a"))
        if (line.find("done") != std::string::npos) done.push_back(line);
    EXPECT_EQ(done, (std::vector<std::string>{"2:done()", "4:done()", "6:done()"}));
    // The finished tween is gone by the time its completion arrives.
    EXPECT_EQ(countsSeen, (std::vector<int>{0, 0, 0}));
}

TEST_F(TweenTest, TweensMissingWhatTheyNeedAreNotStarted) {
    using glm::vec3;
    // The label must begin with the method's name followed by a space, because the loop cuts the
    // first word out and looks for it in the logged error.
    struct Row {
        const char* label;
        std::function<void(GameObject*)> start;
    };
    // The rows cover absent arguments, ends of different kinds, an empty path, no object, and
    // arguments that belong to another tween, such as "scale" for MoveTo. Each must leave no tween
    // behind.
    const Row rows[] = {
        {"ValueTo without to",
         [](GameObject* go) { Tween::ValueTo(go, TweenArgs().Set("from", 1.0f)); }},
        {"ValueTo with a float and a vector",
         [](GameObject* go) {
             Tween::ValueTo(go, TweenArgs().Set("from", 0.0f).Set("to", vec3(1)));
         }},
        {"ValueTo with a vector and a colour",
         [](GameObject* go) {
             Tween::ValueTo(go, TweenArgs().Set("from", vec3(0)).Set("to", glm::vec4(1)));
         }},
        {"ValueTo on no object",
         [](GameObject*) {
             Tween::ValueTo(nullptr, TweenArgs().Set("from", 0.0f).Set("to", 1.0f));
         }},
        {"MoveTo with nothing", [](GameObject* go) { Tween::MoveTo(go, TweenArgs()); }},
        {"MoveTo with another tween's argument",
         [](GameObject* go) { Tween::MoveTo(go, TweenArgs().Set("scale", vec3(1))); }},
        {"MoveTo with an empty path",
         [](GameObject* go) { Tween::MoveTo(go, TweenArgs().Set("path", std::vector<vec3>{})); }},
        {"MoveFrom with nothing", [](GameObject* go) { Tween::MoveFrom(go, TweenArgs()); }},
        {"MoveFrom with a to vector",
         [](GameObject* go) { Tween::MoveFrom(go, TweenArgs().Set("to", vec3(1))); }},
        {"MoveBy with nothing", [](GameObject* go) { Tween::MoveBy(go, TweenArgs()); }},
        {"MoveBy with a to vector",
         [](GameObject* go) { Tween::MoveBy(go, TweenArgs().Set("to", vec3(1))); }},
        {"ScaleTo with nothing", [](GameObject* go) { Tween::ScaleTo(go, TweenArgs()); }},
        {"ScaleFrom with nothing", [](GameObject* go) { Tween::ScaleFrom(go, TweenArgs()); }},
        {"ScaleBy with a scale instead of an amount",
         [](GameObject* go) { Tween::ScaleBy(go, TweenArgs().Set("scale", vec3(2))); }},
        {"RotateTo with nothing", [](GameObject* go) { Tween::RotateTo(go, TweenArgs()); }},
        {"RotateFrom with nothing", [](GameObject* go) { Tween::RotateFrom(go, TweenArgs()); }},
        {"RotateBy with nothing", [](GameObject* go) { Tween::RotateBy(go, TweenArgs()); }},
        {"RotateAdd with nothing", [](GameObject* go) { Tween::RotateAdd(go, TweenArgs()); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // A new object for each row matters because the same complaint about the same call and
        // object is logged only once per engine. With a shared object the second MoveTo row would
        // see no error.
        GameObject* go = Make(r.label);
        engine::LogCapture log;
        r.start(go);
        EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 1);
        const std::string fn = std::string(r.label).substr(0, std::string(r.label).find(' '));
        EXPECT_TRUE(log.Contains("Tween." + fn)) << "the error names the call";
        EXPECT_EQ(TweenSystem::activeCount(), 0u);
    }
}

// Adds nothing to TweenTest; it only groups the tests of the argument names under a name of their
// own.
class TweenArgsTest : public TweenTest {};

TEST_F(TweenArgsTest, SetTakesEveryNameTheGameUses) {
    GameObject* t = Make("t");
    engine::LogCapture log;
    TweenArgs a;
    // The values are deliberately of mixed types. Numbers may be int, float or double, names may
    // be literals or std::string, eases and loops may be given by name, and targets may be a
    // pointer or a reference wrapped in a MessageArg.
    a.Set("from", 1)
        .Set("to", 2.5f)
        .Set("time", 3)
        .Set("delay", 0.5)
        .Set("speed", 4.0f)
        .Set("easetype", "easeInOutBack")
        .Set("looptype", std::string("pingPong"))
        .Set("oncomplete", "Done")
        .Set("onupdate", std::string("Step"))
        .Set("onstart", "Begin")
        .Set("oncompletetarget", t)
        .Set("onupdatetarget", MessageArg(engine::Ref<GameObject>(t)))
        .Set("onstarttarget", t)
        .Set("oncompleteparams", 3)
        .Set("onstartparams", MessageArg(true))
        .Set("ignoretimescale", true)
        .Set("islocal", true)
        .Set("position", glm::vec3(1, 2, 3))
        .Set("scale", glm::vec3(4, 5, 6))
        .Set("amount", glm::vec3(7, 8, 9))
        .Set("rotation", glm::vec3(10, 11, 12))
        .Set("x", 1)
        .Set("y", 2.0f)
        .Set("z", 3.0)
        .Set("name", "slide")
        .Set("onupdateparams", "tick")
        .Set("space", "world")
        .Set("path", {glm::vec3(1, 0, 0), glm::vec3(2, 0, 0)})
        .Set("movetopath", false)
        .Set("orienttopath", true);
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 0);
    // The ends, the speed-independent targets such as `position`, and the single axes are optional
    // values. Comparing one with a plain value is false when it is unset, so these lines check
    // that it is present as well as correct.
    EXPECT_EQ(a.fromValue, 1.0f);
    EXPECT_EQ(a.toValue, 2.5f);
    EXPECT_EQ(a.time, 3.0f);
    EXPECT_EQ(a.delay, 0.5f);
    EXPECT_EQ(a.speed, 4.0f);
    EXPECT_EQ(a.easeType, EaseType::easeInOutBack);
    EXPECT_EQ(a.loopType, LoopType::pingPong);
    // The field holds an identifier of the message and not its text, so the name is looked up
    // again for the comparison.
    EXPECT_EQ(engine::MessageName(a.onComplete), "Done");
    EXPECT_EQ(engine::MessageName(a.onUpdate), "Step");
    EXPECT_EQ(engine::MessageName(a.onStart), "Begin");
    EXPECT_EQ(a.onCompleteTarget.Get(), t);
    EXPECT_EQ(a.onUpdateTarget.Get(), t);
    EXPECT_EQ(a.onStartTarget.Get(), t);
    // Parameters keep the type they were given: 3 stays an int here, whereas for "from" and "time"
    // an int turns into a float.
    EXPECT_EQ(a.onCompleteParams, MessageArg(3));
    EXPECT_EQ(a.onStartParams, MessageArg(true));
    EXPECT_TRUE(a.ignoreTimeScale);
    EXPECT_TRUE(a.isLocal);
    EXPECT_EQ(a.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(a.scale, glm::vec3(4, 5, 6));
    EXPECT_EQ(a.amount, glm::vec3(7, 8, 9));
    EXPECT_EQ(a.rotation, glm::vec3(10, 11, 12));
    EXPECT_EQ(a.x, 1.0f);
    EXPECT_EQ(a.y, 2.0f);
    EXPECT_EQ(a.z, 3.0f);
    EXPECT_EQ(a.name, "slide");
    EXPECT_EQ(a.onUpdateParams, MessageArg(std::string("tick")));
    EXPECT_EQ(a.space, engine::TweenSpace::world);
    EXPECT_EQ(a.path, (std::vector<glm::vec3>{glm::vec3(1, 0, 0), glm::vec3(2, 0, 0)}));
    EXPECT_FALSE(a.moveToPath);
    EXPECT_TRUE(a.orientToPath);
    // A float, a vector and a colour "from" replace each other: the last one set counts.
    a.Set("from", glm::vec3(1, 1, 1));
    EXPECT_FALSE(a.fromValue);
    EXPECT_EQ(a.fromVector, glm::vec3(1, 1, 1));
    a.Set("from", glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(a.fromVector);
    EXPECT_EQ(a.fromColor, glm::vec4(1, 0, 0, 1));
    a.Set("from", 2);
    EXPECT_FALSE(a.fromColor);
    EXPECT_EQ(a.fromValue, 2.0f);
}

TEST_F(TweenArgsTest, SetLogsAndIgnoresUnknownNamesAndWrongTypes) {
    using Check = bool (*)(const TweenArgs&);
    struct Row {
        const char* name;
        TweenArgs::Value value;
        // Reads the affected field and says whether it still has its default. Testing the field
        // and not only the log makes sure that a rejected value is not stored after it was
        // complained about.
        Check unchanged;
    };
    // Names are matched exactly, so "Time" is as unknown as "tiem". Types are not stretched
    // either: a bool is no number and the int 1 is no bool. Since a repeated problem is logged
    // only once, each row has to be a mistake not made by the rows before it.
    const Row rows[] = {
        {"tiem", 2.0f, [](const TweenArgs& a) { return a.time == 1.0f; }},
        {"Time", 2.0f, [](const TweenArgs& a) { return a.time == 1.0f; }},
        {"time", "slow", [](const TweenArgs& a) { return a.time == 1.0f; }},
        {"delay", true, [](const TweenArgs& a) { return a.delay == 0.0f; }},
        {"easetype", "easeInFast",
         [](const TweenArgs& a) { return a.easeType == EaseType::easeOutExpo; }},
        {"easetype", 3, [](const TweenArgs& a) { return a.easeType == EaseType::easeOutExpo; }},
        {"looptype", "forever", [](const TweenArgs& a) { return a.loopType == LoopType::none; }},
        {"looptype", EaseType::linear,
         [](const TweenArgs& a) { return a.loopType == LoopType::none; }},
        {"from", true, [](const TweenArgs& a) { return !a.fromValue && !a.fromVector; }},
        {"position", 2.0f, [](const TweenArgs& a) { return !a.position; }},
        {"x", glm::vec3(1), [](const TweenArgs& a) { return !a.x; }},
        {"islocal", 1, [](const TweenArgs& a) { return !a.isLocal; }},
        {"oncomplete", 5.0f, [](const TweenArgs& a) { return a.onComplete == 0; }},
        {"oncompletetarget", static_cast<GameObject*>(nullptr),
         [](const TweenArgs& a) { return !a.onCompleteTarget.isSet(); }},
        {"onupdatetarget", "b", [](const TweenArgs& a) { return !a.onUpdateTarget.isSet(); }},
        {"oncompleteparams", std::vector<glm::vec3>{glm::vec3(1)},
         [](const TweenArgs& a) { return a.onCompleteParams == MessageArg(); }},
        {"onupdateparams", EaseType::linear,
         [](const TweenArgs& a) { return a.onUpdateParams == MessageArg(); }},
        {"name", 3, [](const TweenArgs& a) { return a.name.empty(); }},
        {"space", "sideways",
         [](const TweenArgs& a) { return a.space == engine::TweenSpace::self; }},
        {"space", true, [](const TweenArgs& a) { return a.space == engine::TweenSpace::self; }},
        {"path", glm::vec3(1), [](const TweenArgs& a) { return a.path.empty(); }},
        {"orienttopath", 1, [](const TweenArgs& a) { return !a.orientToPath; }},
        {"to", std::vector<glm::vec3>{},
         [](const TweenArgs& a) { return !a.toValue && !a.toVector && !a.toColor; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        engine::LogCapture log;
        // Starts from the defaults each time: one second, no delay, easeOutExpo and no loop. These
        // are the values that the checks in the table expect to find untouched.
        TweenArgs a;
        a.Set(r.name, r.value);
        EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(fmt::format("'{}'", r.name))) << "the error names the argument";
        EXPECT_TRUE(r.unchanged(a));
    }
}

// Guards against a log flooded by code that makes the same mistake in each frame. Twenty rounds
// with four mistakes apiece must leave four errors and not eighty.
TEST_F(TweenArgsTest, BadArgumentsAreLoggedOncePerDistinctProblem) {
    GameObject* a = Make("a");
    engine::LogCapture log;
    // The same mistakes, made every frame as a per-frame caller would make them.
    for (int frame = 0; frame < 20; ++frame) {
        TweenArgs args;
        args.Set("tiem", 1.0f).Set("time", "slow").Set("easetype", "easeInFast");
        // Fails every time, and the object a is the same each time, so the complaint about the
        // call itself also appears once.
        Tween::MoveTo(a, args);  // without a position it cannot start
        Tick(1);
    }
    EXPECT_EQ(log.Count("'tiem'"), 1);
    EXPECT_EQ(log.Count("'time'"), 1);
    EXPECT_EQ(log.Count("easeInFast"), 1);
    EXPECT_EQ(log.Count("Tween.MoveTo"), 1);
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 4);
    EXPECT_EQ(TweenSystem::activeCount(), 0u);
    // Another problem with a name already reported, another name and another object are news.
    TweenArgs more;
    // The name "time" was reported before for a string; a bool is a different problem with it and
    // is logged again. Counts below are totals since the capture began, so "'time'" stands at 2.
    more.Set("time", true).Set("tiem2", 1.0f);
    Tween::MoveTo(Make("b"), more);
    EXPECT_EQ(log.Count("'time'"), 2);
    EXPECT_EQ(log.Count("'tiem2'"), 1);
    EXPECT_EQ(log.Count("Tween.MoveTo"), 2);
    // A new engine reports afresh.
    MakeEngine(EDO_FIXTURES_DIR);
    TweenArgs().Set("tiem", 1.0f);
    EXPECT_EQ(log.Count("'tiem'"), 2);
}

TEST_F(TweenTest, ValueTweensOfVectorsAndColoursDeliverTheirValues) {
    using glm::vec3;
    using glm::vec4;
    GameObject* v = Make("vector");
    GameObject* c = Make("colour");
    GameObject* any = Make("any");  // takes any message argument
    // Takes the arguments by value, completes them and returns a copy. All three tweens last half
    // a second, four frames, and differ only in their ends and in the handler that receives the
    // updates.
    auto linear = [](TweenArgs a, const char* onUpdate) {
        return a.Set("time", 0.5f)
            .Set("easetype", "linear")
            .Set("onupdate", onUpdate)
            .Set("oncomplete", "OnTweenDone");
    };
    Tween::ValueTo(v, linear(TweenArgs().Set("from", vec3(0, 2, 4)).Set("to", vec3(4, 2, 0)),
                             "OnTweenVector"));
    Tween::ValueTo(c, linear(TweenArgs().Set("from", vec4(1, 0, 0, 0)).Set("to", vec4(0, 1, 0, 1)),
                             "OnTweenColor"));
    Tween::ValueTo(any,
                   linear(TweenArgs().Set("from", vec3(0)).Set("to", vec3(-4)), "OnTweenUpdate"));
    // One frame beyond the end. Per frame the vector changes by (1, 0, -1), each changing colour
    // channel by 0.25, alpha included, and the last one by -1 on each axis. All of these are exact
    // in binary, so the traces can be compared as text.
    Tick(5);
    EXPECT_EQ(Trace("vector"),
              (std::vector<std::string>{"1:vector(1 2 3)", "2:vector(2 2 2)", "3:vector(3 2 1)",
                                        "4:vector(4 2 0)", "4:done()"}));
    EXPECT_EQ(Trace("colour"), (std::vector<std::string>{
                                   "1:color(0.75 0.25 0 0.25)", "2:color(0.5 0.5 0 0.5)",
                                   "3:color(0.25 0.75 0 0.75)", "4:color(0 1 0 1)", "4:done()"}));
    EXPECT_EQ(Trace("any"),
              (std::vector<std::string>{"1:update(-1 -1 -1)", "2:update(-2 -2 -2)",
                                        "3:update(-3 -3 -3)", "4:update(-4 -4 -4)", "4:done()"}));
}

TEST_F(TweenTest, PathMovesPassThroughEveryPointAndEndExactlyOnTheLast) {
    using glm::vec3;
    struct Row {
        const char* label;
        bool local;
        // When true, the curve starts where the object stands and leads to the first point. When
        // false, the object is put on the first point and the curve starts there.
        bool moveToPath;
        EaseType ease;
    };
    const Row rows[] = {
        {"world", false, true, EaseType::linear},
        {"local under a turned parent", true, true, EaseType::linear},
        {"from the first point", false, false, EaseType::linear},
        {"eased over the whole path", false, true, EaseType::easeInOutSine},
    };
    const vec3 start(0, 1, 0);
    const std::vector<vec3> points = {vec3(2, 1, 0), vec3(2, 1, 3), vec3(-1, 2, 3), vec3(-1, 2, 6)};
    constexpr int kFrames = 512;  // one second in frames exact in binary
    // With 512 frames, a route whose straight legs add up to about 11.2 units advances by some
    // 0.02 per frame. That is why passing within 0.05 of a point can stand for passing through it.
    constexpr float kStep = 1.0f / kFrames;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        GameObject* go = Make(r.label);
        GameObject* parent = r.local ? ParentOf(go, vec3(5, 0, 0), vec3(0, 90, 0)) : nullptr;
        // The start is set in local space. For the rows without a parent this is the same as the
        // world position, so one reading of localPosition() serves all rows.
        go->transform().SetLocalPosition(start);
        Tween::MoveTo(go, TweenArgs()
                              .Set("path", points)
                              .Set("islocal", r.local)
                              .Set("movetopath", r.moveToPath)
                              .Set("time", 1.0f)
                              .Set("easetype", r.ease)
                              .Set("oncomplete", "OnTweenDone"));
        // The same curve built here: the object must stand on it at the eased fraction.
        engine::TweenPath curve;
        // The comparison curve must have the same points as the tween's own. One point more or
        // fewer would change its shape and how far along each fraction lies.
        if (r.moveToPath) curve.Add(start);
        for (const vec3& p : points)
            curve.Add(p);
        curve.Build();
        // Holds the smallest distance seen to each point. The large starting value is replaced in
        // the first frame.
        std::vector<float> nearest(points.size(), 1e9f);
        // Stops one frame short of the end, so that the loop can check the motion under way and
        // the lines after it can check the final frame separately.
        for (int f = 1; f < kFrames; ++f) {
            Frames(1, kStep);
            const vec3 at = go->transform().localPosition();
            const float t = static_cast<float>(f) / kFrames;
            ASSERT_LT(glm::length(at - curve.PointAt(engine::Ease(r.ease, 0, 1, t))), 1e-4f) << f;
            for (size_t i = 0; i < points.size(); ++i)
                nearest[i] = std::min(nearest[i], glm::length(at - points[i]));
            // Right after the first step the object must still be close to where its curve begins,
            // which tells the two settings of movetopath apart.
            if (f == 1) {
                EXPECT_LT(glm::length(at - (r.moveToPath ? start : points[0])), 0.05f);
            }
        }
        for (size_t i = 0; i + 1 < points.size(); ++i)
            EXPECT_LT(nearest[i], 0.05f) << "point " << i;
        EXPECT_EQ(CountOf(r.label, "done"), 0);
        Frames(1, kStep);
        // Compared without a tolerance: the last frame has to put the object on the given point
        // itself, not on a value worked out from the curve. The last point is left out of the
        // distance check above for this reason.
        EXPECT_EQ(go->transform().localPosition(), points.back());
        if (parent) {
            // For the local path, the world position must be the last point as seen through the
            // parent, which would fail if the path had been taken as world coordinates.
            EXPECT_LT(glm::length(go->transform().position() -
                                  parent->transform().TransformPoint(points.back())),
                      1e-5f);
        }
        EXPECT_EQ(CountOf(r.label, "done"), 1);
        EXPECT_EQ(Tween::Count(go), 0);
    }
}

// Compares the object's forward direction with the step it has just made, out and back, for paths
// and straight moves, with and without a turned parent. Everything is measured in world space, so
// a facing worked out in the parent's space by mistake would not match.
TEST_F(TweenTest, OrientToPathFacesTheWayOfTravelBothWays) {
    using glm::vec3;
    struct Row {
        const char* label;
        std::function<void(GameObject*, TweenArgs&)> start;
    };
    const std::vector<vec3> points = {vec3(2, 0, 0), vec3(2, 1, 3), vec3(-1, 0, 3)};
    const Row rows[] = {
        {"a world path",
         [&](GameObject* go, TweenArgs& a) { Tween::MoveTo(go, a.Set("path", points)); }},
        {"a local path under a turned parent",
         [&](GameObject* go, TweenArgs& a) {
             // The parent is tilted about two axes, so the path as travelled in the world differs
             // in direction from the points as written.
             ParentOf(go, vec3(5, 0, 0), vec3(30, 90, 0));
             Tween::MoveTo(go, a.Set("path", points).Set("islocal", true));
         }},
        {"a straight move",
         [](GameObject* go, TweenArgs& a) {
             Tween::MoveTo(go, a.Set("position", vec3(3, 0, -4)));
         }},
        {"a move by an amount under a turned parent",
         [&](GameObject* go, TweenArgs& a) {
             ParentOf(go, vec3(0), vec3(0, 45, 0));
             Tween::MoveBy(go, a.Set("amount", vec3(1, 2, 0)));
         }},
    };
    constexpr int kFrames = 256;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        GameObject* go = Make(r.label);
        TweenArgs args;
        args.Set("orienttopath", true)
            .Set("time", 1.0f)
            .Set("easetype", "linear")
            .Set("looptype", "pingPong");
        r.start(go, args);
        vec3 before = go->transform().position();
        // One way takes 256 frames. The loop covers the way out and the way back but stops a frame
        // before the return is complete, where the object would turn round once more.
        for (int f = 1; f < 2 * kFrames; ++f) {
            Frames(1, 1.0f / kFrames);
            const vec3 at = go->transform().position();
            const vec3 moved = at - before;
            // Updated before the turning frame is skipped, so the first step of the way back is
            // measured from the far end and not from a frame earlier.
            before = at;
            if (f == kFrames) continue;  // it turns round here: it arrived, and faces back
            // A dot product of 0.99 between unit vectors allows about 8 degrees, enough for the
            // bend of the curve within one step. Linear easing keeps the object moving in each
            // frame, so there is a direction to normalize.
            ASSERT_GT(glm::dot(go->transform().forward(), glm::normalize(moved)), 0.99f) << f;
        }
        Tween::Stop(go);
    }
}

TEST_F(TweenTest, PingPongOfEveryKindReturnsToItsStart) {
    using glm::vec3;
    using glm::vec4;
    using Read = std::function<vec4(GameObject*)>;
    // A value tween changes nothing on the object, so its state is taken from the last message in
    // the log. The other readers look at the transform, padded to four components.
    const Read value = [&](GameObject* go) { return LastValue(go->name()); };
    const Read position = [](GameObject* go) { return vec4(go->transform().position(), 0); };
    const Read scale = [](GameObject* go) { return vec4(go->transform().localScale(), 0); };
    const Read forward = [](GameObject* go) { return vec4(go->transform().forward(), 0); };
    // `begin` is the state at the start of each round and `far` the state at the turning point.
    // For the From tweens `begin` is the value given and `far` is what the object had before.
    struct Row {
        const char* label;
        std::function<void(GameObject*, TweenArgs&)> start;
        Read read;
        vec4 begin, far;
    };
    const Row rows[] = {
        {"value",
         [](GameObject* go, TweenArgs& a) { Tween::ValueTo(go, a.Set("from", 2).Set("to", 6)); },
         value, vec4(2, 0, 0, 0), vec4(6, 0, 0, 0)},
        {"vector value",
         [](GameObject* go, TweenArgs& a) {
             Tween::ValueTo(go, a.Set("from", vec3(1, 2, 3)).Set("to", vec3(3, 2, 1)));
         },
         value, vec4(1, 2, 3, 0), vec4(3, 2, 1, 0)},
        {"colour value",
         [](GameObject* go, TweenArgs& a) {
             Tween::ValueTo(go, a.Set("from", vec4(0, 0, 0, 1)).Set("to", vec4(1, 1, 1, 0)));
         },
         value, vec4(0, 0, 0, 1), vec4(1, 1, 1, 0)},
        {"MoveTo",
         [](GameObject* go, TweenArgs& a) {
             go->transform().SetPosition(vec3(1, 0, 0));
             Tween::MoveTo(go, a.Set("position", vec3(3, 0, 0)));
         },
         position, vec4(1, 0, 0, 0), vec4(3, 0, 0, 0)},
        {"MoveTo along a path",
         [](GameObject* go, TweenArgs& a) {
             Tween::MoveTo(go, a.Set("path", {vec3(2, 0, 0), vec3(2, 0, 2)}));
         },
         position, vec4(0), vec4(2, 0, 2, 0)},
        {"MoveFrom",
         [](GameObject* go, TweenArgs& a) {
             go->transform().SetPosition(vec3(1, 0, 0));
             // Runs from 5 back to the object's own 1, so it turns at x = 1 and must return to 5,
             // not to where the object was placed.
             Tween::MoveFrom(go, a.Set("position", vec3(5, 0, 0)));
         },
         position, vec4(5, 0, 0, 0), vec4(1, 0, 0, 0)},
        {"MoveBy",
         [](GameObject* go, TweenArgs& a) { Tween::MoveBy(go, a.Set("amount", vec3(0, 0, 2))); },
         position, vec4(0), vec4(0, 0, 2, 0)},
        {"ScaleTo",
         [](GameObject* go, TweenArgs& a) { Tween::ScaleTo(go, a.Set("scale", vec3(2))); }, scale,
         vec4(1, 1, 1, 0), vec4(2, 2, 2, 0)},
        {"ScaleBy",
         [](GameObject* go, TweenArgs& a) { Tween::ScaleBy(go, a.Set("amount", vec3(3))); }, scale,
         vec4(1, 1, 1, 0), vec4(3, 3, 3, 0)},
        {"ScaleFrom",
         [](GameObject* go, TweenArgs& a) { Tween::ScaleFrom(go, a.Set("scale", vec3(0.5f))); },
         scale, vec4(0.5f, 0.5f, 0.5f, 0), vec4(1, 1, 1, 0)},
        {"RotateTo",
         [](GameObject* go, TweenArgs& a) {
             Tween::RotateTo(go, a.Set("rotation", vec3(0, 90, 0)));
         },
         forward, vec4(0, 0, 1, 0), vec4(1, 0, 0, 0)},
        {"RotateFrom",
         [](GameObject* go, TweenArgs& a) {
             go->transform().SetEulerAngles(vec3(0, 90, 0));
             Tween::RotateFrom(go, a.Set("rotation", vec3(0)));
         },
         forward, vec4(0, 0, 1, 0), vec4(1, 0, 0, 0)},
        {"RotateBy",
         [](GameObject* go, TweenArgs& a) {
             // A quarter turn about y takes forward from +z to +x. RotateAdd below goes by -90
             // degrees and so ends at -x, which shows that the sign is kept.
             Tween::RotateBy(go, a.Set("amount", vec3(0, 0.25f, 0)));
         },
         forward, vec4(0, 0, 1, 0), vec4(1, 0, 0, 0)},
        {"RotateAdd",
         [](GameObject* go, TweenArgs& a) {
             Tween::RotateAdd(go, a.Set("amount", vec3(0, -90, 0)));
         },
         forward, vec4(0, 0, 1, 0), vec4(-1, 0, 0, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        GameObject* go = Make(r.label);
        TweenArgs args;
        args.Set("time", 0.5f)
            .Set("easetype", "linear")
            .Set("looptype", "pingPong")
            .Set("onupdate", "OnTweenUpdate");
        r.start(go, args);
        auto expectAt = [&](const vec4& want, int frame) {
            const vec4 got = r.read(go);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(got[k], want[k], 1e-5f) << "frame " << frame << " axis " << k;
        };
        // One way is four frames, so the far end falls on frames 4 and 12 and the start on frames
        // 8 and 16. The second round would bring out a drift, for example an amount added again on
        // top of the first.
        for (int cycle = 0; cycle < 2; ++cycle) {
            Tick(4);
            expectAt(r.far, 8 * cycle + 4);
            Tick(4);
            expectAt(r.begin, 8 * cycle + 8);
        }
        EXPECT_EQ(Tween::Count(go), 1);
        Tween::Stop(go);
    }
}

TEST_F(TweenTest, StopAndCountPickTweensByNameAndByKind) {
    using engine::TweenKind;
    using Kinds = std::vector<TweenKind>;
    // `left` lists the kinds that must survive the stop. Each object carries exactly one tween of
    // each kind, so a kind identifies a tween.
    struct Row {
        const char* label;
        std::function<void(GameObject*)> stop;
        Kinds left;
    };
    const Row rows[] = {
        {"a name two share",
         [](GameObject* go) { Tween::Stop(go, "slide"); },
         {TweenKind::Value, TweenKind::Rotate}},
        {"a name one has",
         [](GameObject* go) { Tween::Stop(go, "fade"); },
         {TweenKind::Move, TweenKind::Scale, TweenKind::Rotate}},
        {"a name none has",
         [](GameObject* go) { Tween::Stop(go, "spin"); },
         {TweenKind::Value, TweenKind::Move, TweenKind::Scale, TweenKind::Rotate}},
        {"the moves",
         [](GameObject* go) { Tween::Stop(go, TweenKind::Move); },
         {TweenKind::Value, TweenKind::Scale, TweenKind::Rotate}},
        {"the rotations",
         [](GameObject* go) { Tween::Stop(go, TweenKind::Rotate); },
         {TweenKind::Value, TweenKind::Move, TweenKind::Scale}},
        {"all", [](GameObject* go) { Tween::Stop(go); }, {}},
    };
    const TweenKind kAll[] = {TweenKind::Value, TweenKind::Move, TweenKind::Scale,
                              TweenKind::Rotate};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        GameObject* go = Make(r.label);
        GameObject* other = Make(std::string(r.label) + " too");
        // Move and Scale share the name "slide", Value alone is called "fade", and Rotate has no
        // name, so a stop by name can hit two tweens, one or none.
        Tween::ValueTo(go, Linear(0.0f, 1.0f, 1.0f).Set("name", "fade"));
        Tween::MoveTo(go, TweenArgs().Set("x", 5.0f).Set("name", "slide"));
        Tween::ScaleTo(go, TweenArgs().Set("scale", glm::vec3(2)).Set("name", "slide"));
        Tween::RotateBy(go, TweenArgs().Set("amount", glm::vec3(0, 1, 0)));
        // A tween of the same name and kind on a second object, to show that stopping works on the
        // object given and not on the name wherever it occurs.
        Tween::MoveTo(other, TweenArgs().Set("x", 5.0f).Set("name", "slide"));
        EXPECT_EQ(Tween::Count(go, "slide"), 2);
        EXPECT_EQ(Tween::Count(go, "fade"), 1);
        EXPECT_EQ(Tween::Count(go, "spin"), 0);
        Tick(1);
        // Taken after one frame of motion and just before the stop. If the move survives, the two
        // ticks that follow carry the object away from here; if not, it must be found at this very
        // place.
        const glm::vec3 position = go->transform().position();
        r.stop(go);
        auto left = [&](TweenKind k) {
            return std::find(r.left.begin(), r.left.end(), k) != r.left.end();
        };
        for (TweenKind k : kAll)
            EXPECT_EQ(Tween::Count(go, k), left(k) ? 1 : 0) << static_cast<int>(k);
        EXPECT_EQ(Tween::Count(go), static_cast<int>(r.left.size()));
        EXPECT_EQ(Tween::Count(other, "slide"), 1);
        Tick(2);
        // What was stopped stands still and sends nothing more.
        EXPECT_EQ(go->transform().position() != position, left(TweenKind::Move));
        // One update came before the stop, and two more follow if the value tween is still
        // running.
        EXPECT_EQ(CountOf(r.label, "update"), left(TweenKind::Value) ? 3 : 1);
        Tween::Stop(go);
        Tween::Stop(other);
    }
}

TEST_F(TweenTest, TransformTweensSendTheirParamsToTheirTargets) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    // A string with storage of its own, sent with two successive updates, so both must deliver it
    // whole. A first send that moved it out of the tween would leave the second one empty.
    const std::string text = "long enough to be kept on the heap";
    Tween::MoveTo(a, TweenArgs()
                         .Set("x", 1.0f)
                         .Set("time", 0.25f)
                         .Set("onstart", "OnTweenStart")
                         .Set("onstarttarget", b)
                         .Set("onstartparams", 1)
                         .Set("onupdate", "OnTweenUpdate")
                         .Set("onupdatetarget", b)
                         .Set("onupdateparams", text)
                         .Set("oncomplete", "OnTweenDone")
                         .Set("oncompletetarget", b)
                         .Set("oncompleteparams", glm::vec3(1, 2, 3)));
    // The tween takes two frames and a third follows to show that nothing comes after the
    // completion. Unlike a value tween, a move sends the parameters it was given as its update
    // argument, the same ones each time.
    Tick(3);
    EXPECT_EQ(Trace("b"), (std::vector<std::string>{"1:start(1)", "1:update(" + text + ")",
                                                    "2:update(" + text + ")", "2:done(1 2 3)"}));
    EXPECT_TRUE(Trace("a").empty());
}

// Two probes on one object receive each message in turn. The first one replaces the tween while
// the second is still waiting, so the argument being sent has to outlast the tween it came from.
// Otherwise the second probe would see the new text, or a string already released, in frame 1.
TEST_F(TweenTest, EveryReceiverGetsTheParamsSentEvenWhenAnEarlierOneReplacesTheTween) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    b->AddComponent<TweenProbe>()->log = &events;  // a second receiver, after the first
    auto move = [&](const std::string& params) {
        Tween::MoveTo(a, TweenArgs()
                             .Set("x", 1.0f)
                             .Set("onupdate", "OnTweenUpdate")
                             .Set("onupdatetarget", b)
                             .Set("onupdateparams", params));
    };
    const std::string first = "first, long enough to be kept on the heap";
    const std::string second = "second, long enough to be kept on the heap";
    bool replaced = false;
    // Set on the probe that ProbeOf() finds, the first of the two, so the replacement happens
    // between the two deliveries.
    ProbeOf(b).react = [&](const std::string&) {
        if (replaced) return;
        replaced = true;
        Tween::Stop(a);
        move(second);  // into the slot of the tween whose message is being sent
    };
    move(first);
    Tick(2);
    // Two entries per frame, one for each probe. Both entries of frame 1 carry the first text, and
    // the new tween, begun in frame 2, brings the second text to both.
    EXPECT_EQ(Trace("b"),
              (std::vector<std::string>{"1:update(" + first + ")", "1:update(" + first + ")",
                                        "2:update(" + second + ")", "2:update(" + second + ")"}));
}

}  // namespace
