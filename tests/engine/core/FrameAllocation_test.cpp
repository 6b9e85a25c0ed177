// Once running, a frame allocates nothing: updates, sequences, tweens and messages included.
#include <gtest/gtest.h>

#include <cmath>

#include "AllocationCounter.h"
#include "TestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Content.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"
#include "engine/core/World.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/input/PlatformInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/runtime/Frame.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/TextMesh.h"
#include "engine/sprite/UICamera.h"
#include "engine/tween/Tween.h"
#include "tests/engine/sprite/SpriteFixture.h"

namespace {

// Builds scenes, runs them for some warm-up frames so that tables and buffers reach their size,
// then counts heap allocations over further frames and expects zero. Setting a scene up may
// allocate freely, since it happens before the count begins. The fixture steps one engine frame at
// a time, and tests that need extra work per frame pass their own step instead. Small components
// keep the engine occupied from their callbacks and from the messages that tweens and animations
// send them. Several tests also look at a counter afterwards, so that a zero cannot come from a
// scene where nothing happened.
struct Busy : engine::Component {
    float x = 0.0f, received = 0.0f;
    void Update() override { x += engine::Time::deltaTime(); }
    void OnValue(float v) { received = v; }
    // Never ends, so the sequence is still being resumed while allocations are counted. Each round
    // waits once for a frame and once for a time, which exercises both kinds of wait.
    engine::Sequence Tick() {
        for (;;) {
            co_await engine::NextFrame();
            co_await engine::WaitSeconds(0.05f);
        }
    }
    static void Reflect(engine::TypeBuilder<Busy>& b) { b.Message("OnValue", &Busy::OnValue); }
};

class FrameAllocationTest : public edo::test::EngineTest {
protected:
    void SetUp() override {
        // Must come before the base SetUp: GTEST_SKIP returns from this function, so no engine is
        // built, and the test body is then not run.
        if (!edo::test::kNewIsCounted)
            GTEST_SKIP() << "allocations are counted in builds without the sanitizers";
        EngineTest::SetUp();
    }
    // Heap allocations over `counted` frames, after `warm` frames in which tables may grow.
    long AllocationsOver(int warm, int counted) {
        // The step is exactly one frame, so both arguments are numbers of frames.
        return edo::test::AllocationsAfterWarming(warm, counted, [this] { Frames(1); });
    }
};

TEST_F(FrameAllocationTest, AWarmFrameMakesNoHeapAllocation) {
    engine::Registry::Register<Busy>("AllocBusy");
    for (int i = 0; i < 1000; ++i) {
        auto* go = world().CreateGameObject("busy");
        auto* b = go->AddComponent<Busy>();
        // Picks 50 of the 1000 objects (0, 20, ... 980) to carry a sequence and a tween as well as
        // their Update.
        if (i % 20 == 0) {
            b->StartSequence("Tick", b->Tick());
            // The ping-pong loop keeps the half-second tween alive instead of letting it finish,
            // so it goes on sending OnValue in the counted frames.
            engine::TweenArgs args;
            args.Set("from", 0.0f)
                .Set("to", 1.0f)
                .Set("time", 0.5f)
                .Set("looptype", "pingPong")
                .Set("onupdate", "OnValue");
            engine::Tween::ValueTo(go, args);
        }
    }
    EXPECT_EQ(AllocationsOver(30, 200), 0);
}

// Showing and hiding parts of a character (a held bomb, a weapon) every frame, with an OnEnable
// that itself shows another object, as the enemies do.
TEST_F(FrameAllocationTest, ShowingAndHidingObjectsAllocatesNothing) {
    struct Shows : engine::Component {
        engine::GameObject* other = nullptr;
        void OnEnable() override {
            // The test is needed because AddComponent runs OnEnable before the caller can assign
            // the field, so the first call finds it null.
            if (other) other->SetActive(!other->activeSelf());
        }
    };
    engine::Registry::Register<Shows>("AllocShows");
    engine::GameObject* other = world().CreateGameObject("other");
    other->AddComponent<Busy>();
    std::vector<engine::GameObject*> parts;
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* part = world().CreateGameObject("part");
        part->AddComponent<Busy>();
        part->AddComponent<Shows>()->other = other;
        engine::GameObject* child = world().CreateGameObject("child");
        child->transform().SetParent(&part->transform());
        child->AddComponent<Busy>();
        parts.push_back(part);
    }
    int frame = 0;
    // Neighbouring parts are in opposite states and swap each frame: frame 0 shows the even ones,
    // frame 1 the odd ones. From frame 1 on, ten parts are switched on per frame, and each flips
    // the shared object, so its callbacks run ten times within one frame and it ends as it began.
    const long n = edo::test::AllocationsAfterWarming(30, 200, [&] {
        for (size_t i = 0; i < parts.size(); ++i)
            parts[i]->SetActive((frame + static_cast<int>(i)) % 2 == 0);
        ++frame;
        Frames(1);
    });
    EXPECT_EQ(n, 0);
}

TEST_F(FrameAllocationTest, InputFromThePlatformOrAReplayAndItsRecordingAllocateNothing) {
    edo::test::TempDir dir;
    engine::InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open((dir.path() / "rec.txt").string(), error)) << error;
    engine::InputReplay replay;
    // The touch is held from frame 1 to frame 300, a longer span than the 230 frames run here, so
    // the replay has a finger down rather than running dry.
    ASSERT_TRUE(
        replay.Parse("edo-input 1\nf 1 touch 0 began 1 1\nf 300 touch 0 ended 1 1\n", error));
    engine::PlatformInput platform;
    engine::InputFrame replayed;
    // Captures the test's locals by reference, so frames may run with this hook only while they
    // are alive.
    engine::Frame::SetInputHook([&] {
        using Kind = engine::PlatformInput::Event::Kind;
        const int64_t n = engine::Time::frameCount();
        const float x = static_cast<float>(n % 100);
        platform.BeginFrame(n);
        // Button and key change on each frame: down on odd frames, up on even ones. On frame 7 the
        // button goes down at (7, 10), the pointer moves to (8, 12) and key 5 goes down.
        platform.Add({n % 2 ? Kind::MouseDown : Kind::MouseUp, 0, {x, 10.0f}});
        platform.Add({Kind::MouseMove, 0, {x + 1.0f, 12.0f}});
        platform.Add({n % 2 ? Kind::KeyDown : Kind::KeyUp, 5, {}});
        // The platform's frame is recorded and applied first, then the replayed one is applied
        // over it, so one engine frame passes through both input sources and the recorder.
        recorder.Write(platform.frame());
        engine::Input::Apply(platform.frame());
        replay.Fill(n, replayed);
        engine::Input::Apply(replayed);
    });
    EXPECT_EQ(AllocationsOver(30, 200), 0);
    // Input is driven through static calls, so what the hook applied is cleared before another
    // test can see it.
    engine::Input::Reset();
}

TEST_F(FrameAllocationTest, InterfaceSpritesAndButtonsAllocateNothing) {
    engine::Registry::Register<Busy>("AllocBusy");
    edo::test::TempDir dir;
    // The atlas has to be on disk before the content root points at the folder and the sprites are
    // added.
    edo::test::WriteFixtureAtlas(dir);
    engine::Content::SetRoot(dir.str());
    edo::test::AddButtonSprites(world(), 50, "OnValue");
    engine::InputFrame input;
    engine::Frame::SetInputHook([&] {
        const int64_t n = engine::Time::frameCount();
        input.BeginNext(n);
        // A press lasts 29 frames out of every 40. The 45 warm-up frames are longer than that
        // period, so they contain at least one touch going down and one being lifted, and the
        // counted frames repeat them.
        if (n % 40 == 1) input.Add({engine::InputEventKind::TouchBegan, 0, {640, 360}});
        if (n % 40 == 30) input.Add({engine::InputEventKind::TouchEnded, 0, {640, 360}});
        engine::Input::Apply(input);
    });
    // Sprite preparation runs as the render hook, so its work falls inside the counted frames
    // without a graphics device.
    engine::Frame::SetRenderHook([] { engine::SpriteRenderer::Prepare(); });
    EXPECT_EQ(AllocationsOver(45, 200), 0);
    // Shows that the sprites really were prepared; with none, the zero above would mean nothing.
    EXPECT_EQ(engine::SpriteRenderer::lastStats().sprites, 50);
    engine::Input::Reset();
    // The engine goes first, so that no object of its world is left using a collection when the
    // shared cache is emptied. The cache is emptied because its content came from this test's
    // temporary folder.
    eng.reset();
    engine::SpriteCollection::ClearCache();
}

// Moves its text each frame and turns it between two pages now and then.
struct TextPager : engine::Component {
    engine::TextMesh* text = nullptr;
    int frames = 0;
    void Update() override {
        ++frames;
        transform().SetPosition({static_cast<float>(frames % 7), 0.0f, 0.0f});
        // Alpha steps through 0, 0.1, ... 0.9, so the colour differs from one frame to the next
        // while the text itself stays the same.
        text->color.a = static_cast<float>(frames % 10) / 10.0f;
        // Frames 20, 60, 100 give the first text and 40, 80, 120 the second. The 45 warm-up frames
        // reach both, so the ten changes in the 200 counted frames (60 to 240) go back to texts
        // that were laid out before.
        if (frames % 20 == 0) text->SetText(frames % 40 ? "AB BA\nBB" : "BA AB\nAA");
    }
};

TEST_F(FrameAllocationTest, InterfaceTextsAllocateNothingOnceLaidOut) {
    engine::Registry::Register<TextPager>("AllocTextPager");
    edo::test::TempDir dir;
    edo::test::WriteFixtureAtlas(dir);
    // A font with just a space, A and B, which are the characters the pager uses. It draws from
    // the image of the fixture atlas, so that atlas must be written to the same folder.
    dir.Write("sprites/Glyphs@1x.json", R"({"scale": 1, "image": "Fixture@1x.png",
      "size": [4, 4], "sprites": [], "fonts": [{"name": "mono", "size": 10, "ascent": 8,
      "descent": 2, "lineHeight": 12, "glyphs": [{"code": 32, "advance": 3},
      {"code": 65, "rect": [0, 0, 2, 4], "bearing": [1, 4], "advance": 5},
      {"code": 66, "rect": [2, 0, 2, 4], "bearing": [1, 4], "advance": 5}]}]})");
    engine::Content::SetRoot(dir.str());
    world().CreateGameObject("GUICamera")->AddComponent<engine::UICamera>();
    for (int i = 0; i < 20; ++i) {
        auto* t = world().CreateGameObject("text")->AddComponent<engine::TextMesh>();
        t->collection = "Glyphs";
        t->font = "mono";
        // By the advances above, "AB" is 10 wide and "AB BA" is 23 (5 + 5 + 3 + 5 + 5). In the
        // font's units a width of 12 thus holds one pair per line, and the layout has to wrap
        // besides breaking at the newline.
        t->wrapWidth = 12.0f;
        t->SetText("AB BA\nBB");
        // The pointer is set before any frame runs, because Update uses it without a null test.
        t->gameObject()->AddComponent<TextPager>()->text = t;
    }
    engine::Frame::SetRenderHook([] { engine::SpriteRenderer::Prepare(); });
    EXPECT_EQ(AllocationsOver(45, 200), 0);
    EXPECT_EQ(engine::SpriteRenderer::lastStats().texts, 20);
    eng.reset();
    engine::SpriteCollection::ClearCache();
}

// Receives what tweens of every kind send, in the types a game's receivers take.
struct TweenSink : engine::Component {
    glm::vec3 vector{0.0f};
    glm::vec4 color{0.0f};
    int steps = 0;
    // Takes its value by reference while OnColor takes a copy, so messages are delivered to both
    // forms of parameter.
    void OnVector(const glm::vec3& v) { vector = v; }
    void OnColor(glm::vec4 c) { color = c; }
    void OnStep() { ++steps; }
    static void Reflect(engine::TypeBuilder<TweenSink>& b) {
        b.Message("OnVector", &TweenSink::OnVector)
            .Message("OnColor", &TweenSink::OnColor)
            .Message("OnStep", &TweenSink::OnStep);
    }
};

TEST_F(FrameAllocationTest, AWarmFrameOfTweensOfEveryKindMakesNoHeapAllocation) {
    engine::Registry::Register<TweenSink>("AllocTweenSink");
    using glm::vec3;
    for (int i = 0; i < 20; ++i) {
        auto* go = world().CreateGameObject("tweened");
        go->AddComponent<TweenSink>();
        // Returns a fresh set of shared settings per call, so what one tween adds does not leak
        // into the next. The ping-pong loop keeps the 0.3 second tweens from finishing before the
        // count.
        auto args = [] {
            engine::TweenArgs a;
            a.Set("time", 0.3f).Set("looptype", "pingPong").Set("easetype", "easeInOutBack");
            return a;
        };
        // OnStep takes no parameter, yet a text is sent with it. At 29 characters the text exceeds
        // the inline buffer of the common std::string implementations, so copying it on each
        // update would show up as an allocation.
        engine::Tween::MoveTo(go, args()
                                      .Set("path", {vec3(1, 0, 0), vec3(1, 1, 2), vec3(-2, 0, 3)})
                                      .Set("orienttopath", true)
                                      .Set("onupdate", "OnStep")
                                      .Set("onupdateparams", "text long enough for the heap"));
        // The type of "from" and "to" decides what is sent: four components here for OnColor,
        // three in the next call for OnVector.
        engine::Tween::ValueTo(
            go,
            args().Set("from", glm::vec4(0)).Set("to", glm::vec4(1)).Set("onupdate", "OnColor"));
        engine::Tween::ValueTo(
            go, args().Set("from", vec3(0)).Set("to", vec3(1)).Set("onupdate", "OnVector"));
        engine::Tween::ScaleBy(go, args().Set("amount", vec3(2)).Set("name", "pulse"));
        engine::Tween::RotateBy(go, args().Set("amount", vec3(0, 1, 0)).Set("space", "world"));
        engine::Tween::MoveFrom(go, args().Set("position", vec3(0, 3, 0)).Set("islocal", true));
        // Lays its curve out when its delay ends, which falls among the frames counted.
        engine::Tween::MoveTo(
            go, args().Set("path", {vec3(4, 0, 0), vec3(4, 0, 4)}).Set("delay", 1.0f));
    }
    EXPECT_EQ(AllocationsOver(30, 200), 0);
}

TEST_F(FrameAllocationTest, AWarmRenderedFrameMakesNoHeapAllocation) {
    std::string error;
    auto device = engine::GraphicsDevice::CreateHidden(160, 120, {}, error);
    // Machines without a display or GL driver skip the test instead of failing it.
    if (!device) GTEST_SKIP() << "no GL context: " << error;
    auto* cam = world().CreateGameObject("camera");
    cam->transform().SetPosition({0, 2, -10});
    cam->AddComponent<engine::Camera>();
    auto* block = world().CreateGameObject("block");
    block->AddComponent<engine::StaticBatch>();
    const char* meshes[] = {"box", "roof", "quad", "screen", "cylinder"};
    const char* shaders[] = {"Diffuse", "Sprite", "Unlit/Texture", "Sprite", "Diffuse"};
    for (int i = 0; i < 40; ++i) {
        auto* go = world().CreateGameObject("part");
        // Odd parts go under the static batch and even ones stand alone. Meshes repeat every 5 and
        // parity every 2, so each mesh occurs in both roles: the roof is batched as part 1 and
        // separate as part 6.
        if (i % 2) go->transform().SetParent(&block->transform(), false);
        // Set after the parent, so the position given is the one the part ends up with. The x runs
        // from -4 to 3 and repeats every eight parts, while z grows by one per part.
        go->transform().SetPosition({static_cast<float>(i % 8) - 4, 0, static_cast<float>(i)});
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = meshes[i % 5];
        r->material.shader = shaders[i % 5];
        // The roofs get a queue of their own, although the screens use the same shader, so the
        // renderer has two queues to order.
        r->material.renderQueue = i % 5 == 1 ? 3000 : 2000;
        r->material.color.a = 0.5f;
    }
    // One step is an engine frame followed by drawing it, so allocations in either half are
    // counted.
    const auto renderedFrame = [&] {
        Frames(1);
        device->RenderFrame();
    };
    EXPECT_EQ(edo::test::AllocationsAfterWarming(5, 50, renderedFrame), 0);
    // Guards against a zero that comes from drawing next to nothing.
    EXPECT_GT(device->lastFrameStats().drawCalls, 10);
}

// Drives animators the way game code does: bools by id, Play by hash, events received.
struct AnimDriver : engine::Component {
    engine::Animator* animator = nullptr;
    int frames = 0, marks = 0;
    void Update() override {
        // The hashes are compile-time constants, so no name has to be hashed or built as a string
        // during a frame.
        static constexpr uint32_t kJump = engine::Animator::StringToHash("Jump");
        static constexpr uint32_t kGo = engine::Animator::StringToHash("Go");
        static constexpr uint32_t kLoop = engine::Animator::StringToHash("Base Layer.Loop");
        ++frames;
        // The periods 5, 7 and 11 share no factor, so the three actions first coincide on frame
        // 385, after the 360 frames run here. The animators therefore keep meeting new mixtures of
        // changes.
        if (frames % 5 == 0) animator->SetBool(kJump, !animator->GetBool(kJump));
        if (frames % 7 == 0) animator->SetBool(kGo, !animator->GetBool(kGo));
        if (frames % 11 == 0) animator->Play(kLoop);
    }
    void Mark(const std::string&) { ++marks; }
    static void Reflect(engine::TypeBuilder<AnimDriver>& b) {
        b.Message("Mark", &AnimDriver::Mark);
    }
};

TEST_F(FrameAllocationTest, AWarmFrameOfAnimatorsAndTheirEventsMakesNoHeapAllocation) {
    engine::Registry::Register<AnimDriver>("AllocAnimDriver");
    std::vector<AnimDriver*> drivers;
    for (int i = 0; i < 40; ++i) {
        auto* go = world().CreateGameObject("animated");
        world().CreateGameObject("Body")->transform().SetParent(&go->transform(), false);
        auto* d = go->AddComponent<AnimDriver>();
        // Assigned before the first frame, since the driver's Update uses the animator without a
        // null test.
        d->animator = go->AddComponent<engine::Animator>();
        // Even objects use the "Events" controller, which is why the test reads the marks of
        // driver 0 at the end.
        d->animator->SetController(i % 2 ? "Moves" : "Events");
        drivers.push_back(d);
    }
    EXPECT_EQ(AllocationsOver(60, 300), 0);
    EXPECT_GT(drivers[0]->marks, 10) << "events were sent";
}

// Moves through trigger volumes in FixedUpdate, counts them by tag, and probes with rays and
// overlaps in Update, as moving objects do; now and then its collider goes off and on.
struct PhysicsProbe : engine::Component {
    float phase = 0.0f;
    int inside = 0, hits = 0, frames = 0, id = 0;
    // These lists are members rather than locals so that the capacity they gain while warming up
    // is kept for later frames.
    std::vector<engine::RaycastHit> all;
    std::vector<engine::Collider*> near;
    void FixedUpdate() override {
        phase += 0.05f;
        glm::vec3 p = transform().position();
        // Swings z between 5 and 55, along the rows of volumes at 0 to 54. A full swing takes 2π /
        // 0.05, about 126 fixed steps. The x never changes, so a mover stays in its column.
        p.z = 30.0f + 25.0f * std::sin(phase);
        transform().SetPosition(p);
    }
    void Update() override {
        const glm::vec3 p = transform().position();
        engine::RaycastHit hit;
        // Raycast gives a bool, so this adds one for each frame in which the downward ray found
        // something.
        hits += engine::Physics::Raycast(p + glm::vec3(0, 3, 0), {0, -1, 0}, 10,
                                         engine::Physics::kDefaultRaycastLayers, hit);
        // Crosses the whole field from x = -20 to 20 at the mover's z. At height 0.5 it passes
        // through the boxes, which reach from 0 to 2, so a row can yield several hits.
        engine::Physics::RaycastAll({-20, 0.5f, p.z}, {1, 0, 0}, 40, engine::Physics::kAllLayers,
                                    all);
        engine::Physics::OverlapSphere(p, 1.5f, engine::Physics::kAllLayers, near);
        // Adding the id staggers the switching: probe 29 toggles on its frame 11 and probe 0 on
        // frame 40. With 30 ids and a period of 40, no two probes toggle on the same frame.
        if ((++frames + id) % 40 == 0) {
            // Asks for the base type because movers carry different shapes. Each mover must have a
            // collider, as the result is used without a null test.
            auto* c = gameObject()->GetComponent<engine::Collider>();
            c->SetEnabled(!c->enabled());
        }
    }
    // CompareTag counts as 0 or 1, so volumes with another tag leave the number alone, and the
    // exit callback subtracts by the same test.
    void OnTriggerEnter(engine::Collider& other) override { inside += other.CompareTag("Counted"); }
    void OnTriggerExit(engine::Collider& other) override { inside -= other.CompareTag("Counted"); }
};

TEST_F(FrameAllocationTest, AWarmFrameOfTriggerContactsAndRayCastsMakesNoHeapAllocation) {
    engine::Registry::Register<PhysicsProbe>("AllocPhysicsProbe");
    for (int i = 0; i < 60; ++i) {
        auto* go = world().CreateGameObject("volume");
        go->SetTag(i % 2 ? "Counted" : "Other");
        go->SetLayer(13 + i % 2);
        // Six columns by ten rows: volume 7 stands at x = -6, z = 6. Since a row has an even
        // number of columns, the tags alternate by column and each column has a single tag.
        go->transform().SetPosition(
            {-10.0f + 4.0f * static_cast<float>(i % 6), 1, static_cast<float>(i / 6) * 6.0f});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = {3, 2, 4};
        box->isTrigger = true;
    }
    std::vector<PhysicsProbe*> probes;
    for (int i = 0; i < 30; ++i) {
        auto* go = world().CreateGameObject("mover");
        go->transform().SetPosition({-10.0f + 4.0f * static_cast<float>(i % 6), 1, 0});
        go->AddComponent<engine::Rigidbody>();
        auto* probe = go->AddComponent<PhysicsProbe>();
        // Phases from 0 to 8.7 cover more than a full circle, so the movers are spread along the
        // swing and do not enter volumes in step.
        probe->phase = 0.3f * static_cast<float>(i);
        probe->id = i;
        probes.push_back(probe);
        // A third of the movers get each shape, so contacts of spheres, capsules and boxes with
        // the trigger boxes are all exercised.
        if (i % 3 == 0) go->AddComponent<engine::SphereCollider>();
        if (i % 3 == 1) go->AddComponent<engine::CapsuleCollider>()->direction = 2;
        if (i % 3 == 2) go->AddComponent<engine::BoxCollider>();
    }
    // Warmed beyond a full swing of every mover, so every table has reached its size.
    EXPECT_EQ(AllocationsOver(400, 300), 0);
    EXPECT_GT(probes[0]->hits, 100) << "the rays found the volumes";
    EXPECT_GT(engine::Physics::stats().contacts, 5);
}

}  // namespace
