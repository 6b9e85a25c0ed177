// The frame's callback order, activation, destruction and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"
#include "engine/core/World.h"
#include "engine/runtime/Frame.h"

namespace {

// Records lifecycle callbacks as "label.Callback" strings in one shared list and compares it with
// the expected order. The fixture registers the recording components, builds the engine and
// empties the list; tests usually empty it again after their set-up, so that just the calls under
// test remain. Further tests cover deferred destruction and handles, lookups, copying with
// references, a throwing callback and the end of sequences.
std::vector<std::string> gCalls;

class Recorder : public engine::Component {
public:
    std::string label = "r";
    void Awake() override { gCalls.push_back(label + ".Awake"); }
    void OnEnable() override { gCalls.push_back(label + ".OnEnable"); }
    void Start() override { gCalls.push_back(label + ".Start"); }
    void FixedUpdate() override { gCalls.push_back(label + ".FixedUpdate"); }
    void Update() override { gCalls.push_back(label + ".Update"); }
    void LateUpdate() override { gCalls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(label + ".OnDestroy"); }
    // Reflecting the label is what lets Instantiate carry it over to a copy.
    static void Reflect(engine::TypeBuilder<Recorder>& b) { b.Field("label", &Recorder::label); }
};

// Runs before Recorder whatever the creation order, as probes run before what reads them.
class EarlyRecorder : public Recorder {
public:
    static void Reflect(engine::TypeBuilder<EarlyRecorder>& b) { b.ExecutionOrder(-10); }
};

class LifecycleTest : public edo::test::EngineTest {
protected:
    void SetUp() override {
        engine::Registry::Register<Recorder>("Recorder");
        // Naming Recorder as the base ties the derived type to what Recorder reflects.
        engine::Registry::Register<EarlyRecorder, Recorder>("EarlyRecorder");
        EngineTest::SetUp();
        gCalls.clear();
    }
    Recorder* Make(const std::string& label, engine::GameObject** out = nullptr) {
        auto* go = world().CreateGameObject(label);
        auto* r = go->AddComponent<Recorder>();
        // AddComponent has already run Awake and OnEnable by now, so on an active object those two
        // are logged as "r." and later calls under the given label.
        r->label = label;
        if (out) *out = go;
        return r;
    }
};

TEST_F(LifecycleTest, OneFrameRunsTheCallbacksInFrameOrder) {
    // Awake and OnEnable run when the component is added, with its default label.
    auto* go = world().CreateGameObject("a");
    go->AddComponent<Recorder>()->label = "a";
    gCalls.clear();
    // With the fixed step equal to the frame time, the frame contains exactly one FixedUpdate.
    engine::Time::SetFixedDeltaTime(0.02f);
    Frames(1, 0.02f);
    EXPECT_EQ(gCalls,
              (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, AddingAComponentAwakesItAtOnceAndStartsItBeforeItsFirstUpdate) {
    Make("a");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    gCalls.clear();
    Frames(2, 0.001f);  // too short for a fixed step
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                                "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ExecutionOrderDecidesBeforeCreationOrder) {
    Make("late");
    auto* go = world().CreateGameObject("early");
    go->AddComponent<EarlyRecorder>()->label = "early";
    Make("late2");
    gCalls.clear();
    Frames(1, 0.001f);
    std::vector<std::string> updates;
    for (auto& c : gCalls)
        if (c.ends_with(".Update")) updates.push_back(c);
    // The two ordinary recorders have equal execution order and keep the order in which they were
    // created.
    EXPECT_EQ(updates, (std::vector<std::string>{"early.Update", "late.Update", "late2.Update"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    struct Case {
        float timeScale;
        float frameDt;
        int frames;
        int expectedFixed;
    };
    // The expected count is frames × frame time × scale / 0.02, the fixed step. The second case
    // gives 10 × 0.01 / 0.02 = 5, so a step falls on every other frame; the last gives 4 × 0.05 /
    // 0.02 = 10, so some frames hold more than one step.
    const Case cases[] = {{1.0f, 0.02f, 10, 10},
                          {1.0f, 0.01f, 10, 5},
                          {0.5f, 0.02f, 10, 5},
                          {0.0f, 0.02f, 10, 0},
                          {1.0f, 0.05f, 4, 10}};
    for (const Case& c : cases) {
        // A new engine per case keeps objects and left-over fixed time of the previous case out of
        // the count.
        MakeEngine(EDO_FIXTURES_DIR);
        Make("a");
        // Follows the building of the engine, so the scale applies to the one that runs the
        // frames.
        engine::Time::SetTimeScale(c.timeScale);
        gCalls.clear();
        Frames(c.frames, c.frameDt);
        int fixed = 0;
        for (auto& s : gCalls)
            fixed += s == "a.FixedUpdate";
        EXPECT_EQ(fixed, c.expectedFixed) << "time scale " << c.timeScale << ", dt " << c.frameDt;
    }
}

TEST_F(LifecycleTest, AnInactiveObjectIsAwokenOnlyWhenFirstActivated) {
    auto* go = world().CreateGameObject("held");
    go->SetActive(false);
    // On an inactive object AddComponent holds Awake back, so the label is set in time and the
    // first entries already read "held".
    go->AddComponent<Recorder>()->label = "held";
    EXPECT_TRUE(gCalls.empty());
    Frames(2);
    EXPECT_TRUE(gCalls.empty());
    go->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"held.Awake", "held.OnEnable"}));
    gCalls.clear();
    go->SetActive(false);
    go->SetActive(true);
    // Switching off and on again enables the component once more but does not repeat Awake.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"held.OnDisable", "held.OnEnable"}));
}

TEST_F(LifecycleTest, ChildrenFollowTheirParentsActivation) {
    engine::GameObject* parent;
    Make("parent", &parent);
    engine::GameObject* child;
    Make("child", &child);
    child->transform().SetParent(&parent->transform());
    engine::GameObject* off;
    Make("off", &off);
    // Its own flag is cleared before it joins the parent, so switching the parent on must not
    // enable it. That is why it is missing from the expected calls.
    off->SetActive(false);
    off->transform().SetParent(&parent->transform());
    gCalls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // A parent's state affects activeInHierarchy but leaves the child's own flag alone, which is
    // how the child comes back with its parent.
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"parent.OnDisable", "child.OnDisable",
                                                "parent.OnEnable", "child.OnEnable"}));
    EXPECT_FALSE(off->activeInHierarchy());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndStopsCallbacksAtOnce) {
    engine::GameObject* go;
    Make("a", &go);
    Frames(1);
    engine::Ref<engine::GameObject> ref(go);
    gCalls.clear();
    world().Destroy(go);
    EXPECT_TRUE(ref) << "still resolves until the end of the frame";
    EXPECT_EQ(world().Find("a"), nullptr) << "but is no longer found";
    Frames(1);
    EXPECT_FALSE(ref);
    // The list was emptied before Destroy, so the absence of an Update entry shows that the object
    // was left out of the frame that removed it.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, HandlesOfDestroyedObjectsStayNullWhenTheirSlotIsReused) {
    auto* a = world().CreateGameObject("a");
    engine::Ref<engine::GameObject> ra(a);
    auto* comp = a->AddComponent<Recorder>();
    engine::Ref<Recorder> rc(comp);
    world().Destroy(a);
    // Carries out the pending destruction now, without running a frame.
    world().FlushDestroys();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    // Gives the freed slots a chance to be taken again. A handle that remembered nothing but its
    // slot could then resolve to one of the fillers.
    for (int i = 0; i < 50; ++i)
        world().CreateGameObject("filler");
    EXPECT_EQ(ra.Get(), nullptr);
    EXPECT_EQ(rc.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    engine::GameObject* go;
    Recorder* r = Make("a", &go);
    world().Destroy(r);
    Frames(1);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(world().Find("a"), go);
}

TEST_F(LifecycleTest, ACallbackThatThrowsIsLoggedAndCountedAndTheFrameGoesOn) {
    struct Thrower : engine::Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    world().CreateGameObject("t")->AddComponent<Thrower>();
    // Created after the thrower with the same execution order, so its Update comes later in the
    // same pass and shows that the pass went on.
    Make("after");
    engine::LogCapture log;
    gCalls.clear();
    Frames(1, 0.001f);
    EXPECT_EQ(world().callbackFailures(), 1);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_NE(std::find(gCalls.begin(), gCalls.end(), "after.Update"), gCalls.end());
}

TEST_F(LifecycleTest, FindsByNameTagAndTypeAmongActiveObjects) {
    auto* a = world().CreateGameObject("Ninja");
    a->SetTag("Player");
    a->AddComponent<Recorder>();
    auto* b = world().CreateGameObject("Hidden");
    b->SetTag("Player");
    b->SetActive(false);
    auto* child = world().CreateGameObject("Hand");
    child->transform().SetParent(&a->transform());
    EXPECT_EQ(world().Find("Ninja"), a);
    EXPECT_EQ(world().Find("Hidden"), nullptr);
    // A slash leads from a parent's name to its child's.
    EXPECT_EQ(world().Find("Ninja/Hand"), child);
    EXPECT_EQ(world().FindWithTag("Player"), a);
    std::vector<engine::GameObject*> tagged;
    world().FindGameObjectsWithTag("Player", tagged);
    // Two objects carry the tag, but the inactive one is left out.
    EXPECT_EQ(tagged.size(), 1u);
    EXPECT_EQ(world().FindObjectOfType<Recorder>(), a->GetComponent<Recorder>());
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsChildrenAndInnerReferences) {
    struct Holder : engine::Component {
        engine::Ref<engine::GameObject> target;
        static void Reflect(engine::TypeBuilder<Holder>& b) { b.Field("target", &Holder::target); }
    };
    engine::Registry::Register<Holder>("Holder");
    auto* outside = world().CreateGameObject("Outside");
    auto* orig = world().CreateGameObject("Enemy");
    orig->SetTag("Enemy");
    orig->SetLayer(13);
    auto* r = orig->AddComponent<Recorder>();
    r->label = "copied";
    auto* part = world().CreateGameObject("Sword");
    part->transform().SetParent(&orig->transform());
    part->transform().SetLocalPosition({1, 0, 0});
    // The two references differ on purpose: this one points inside the tree being copied, the next
    // one outside it.
    orig->AddComponent<Holder>()->target = part;
    part->AddComponent<Holder>()->target = outside;

    gCalls.clear();
    auto* copy = world().Instantiate(orig, {0, 0, 10}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->name(), "Enemy(Clone)");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 13);
    EXPECT_EQ(copy->GetComponent<Recorder>()->label, "copied");
    // The label is already "copied" in Awake, so fields are filled in before the callbacks run,
    // unlike a label assigned after AddComponent.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"copied.Awake", "copied.OnEnable"}));
    ASSERT_EQ(copy->transform().childCount(), 1);
    engine::GameObject* copiedPart = copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(copiedPart->name(), "Sword");
    // The sword's local offset is along x, so its world z is that of the copy's root.
    EXPECT_FLOAT_EQ(copiedPart->transform().position().z, 10.0f);
    EXPECT_EQ(copy->GetComponent<Holder>()->target.Get(), copiedPart)
        << "inner reference follows the copy";
    EXPECT_EQ(copiedPart->GetComponent<Holder>()->target.Get(), outside) << "outer reference stays";
}

TEST_F(LifecycleTest, AnInactiveCopyWaitsForActivationBeforeItAwakes) {
    engine::GameObject* orig;
    Make("enemy", &orig);
    orig->SetActive(false);
    gCalls.clear();
    auto* copy = world().Instantiate(orig);
    copy->SetName("enemy(ForRestore)");
    Frames(2);
    EXPECT_TRUE(gCalls.empty());
    copy->SetActive(true);
    // The entry shows the copied label, not the new object name, because Recorder logs its own
    // field.
    EXPECT_EQ(gCalls.front(), "enemy.Awake");
}

TEST_F(LifecycleTest, SequencesOfADestroyedComponentEndWithIt) {
    // Static because a member function of a local class cannot use the enclosing function's
    // automatic variables. It is set to zero separately since a static keeps its value if the test
    // is repeated in one process.
    static int steps = 0;
    steps = 0;
    struct Ticker : engine::Component {
        engine::Sequence Count() {
            for (;;) {
                ++steps;
                co_await engine::NextFrame();
            }
        }
    };
    auto* go = world().CreateGameObject("t");
    auto* t = go->AddComponent<Ticker>();
    t->StartSequence("Count", t->Count());
    Frames(3);
    // One step when the sequence starts, which runs up to the first wait, plus one for each of the
    // three frames.
    EXPECT_EQ(steps, 4);
    world().Destroy(go);
    Frames(3);
    EXPECT_EQ(steps, 4);
    // The endless loop can't finish by itself, so an empty scheduler means that the destruction
    // removed it.
    EXPECT_EQ(engine::SequenceScheduler::activeCount(), 0u);
}

}  // namespace
