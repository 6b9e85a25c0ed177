// Trigger contacts over fixed steps: enter, stay and exit on both objects, the pairs that are never
// reported, and objects that go away, come back or change in the middle of it all.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using Events = std::vector<std::string>;

// The tests build small worlds of boxes and balls, run physics steps by hand and compare the exact
// sequence of trigger callbacks with an expected list. TriggerLog components append to this shared
// list; the fixture's Step and Flush empty it, do their work and return what was added. Events
// caused directly by switching something off arrive outside a step, so those tests clear and read
// the list themselves. The last test drops the log and uses PairCheck to hold the pairing rules
// under random changes.
Events gEvents;

// Logs every trigger callback as "<object> <kind> <other object>" and runs an optional action.
class TriggerLog : public engine::Component {
public:
    // Optional reactions, empty by default, so that one test can destroy, disable or move things
    // from inside a callback.
    std::function<void(Collider&)> onEnter, onStay, onExit;
    void OnTriggerEnter(Collider& o) override {
        // Recording comes before the action, so the event is in the log even if the action throws,
        // and it stands ahead of any event the action itself causes.
        Record("enter", o);
        if (onEnter) onEnter(o);
    }
    void OnTriggerStay(Collider& o) override {
        Record("stay", o);
        if (onStay) onStay(o);
    }
    void OnTriggerExit(Collider& o) override {
        Record("exit", o);
        if (onExit) onExit(o);
    }

private:
    void Record(const char* kind, Collider& o) {
        // Both names are read during the callback, so an exit sent for a destroyed object also
        // checks that its collider and name can still be reached.
        gEvents.push_back(gameObject()->name() + " " + kind + " " + o.gameObject()->name());
    }
};

// Fixture with short builders for logged objects. The order in which a test calls Box and Ball
// matters: colliders are enabled in that order, and it decides which side of a pair hears first.
class TriggerEventsTest : public edo::test::EngineTest {
protected:
    void SetUp() override {
        engine::Registry::Register<TriggerLog>("TriggerLog");
        EngineTest::SetUp();
        gEvents.clear();
    }
    // Gives each row of a table its own engine. Rows reuse the same names and places, so objects
    // left from an earlier row would add events of their own.
    void Restart() {
        MakeEngine(EDO_FIXTURES_DIR);
        gEvents.clear();
    }
    // Makes an object with a log but no collider. A moving object is one with its own Rigidbody; a
    // static one can still be carried by a parent.
    GameObject* Object(const std::string& name, glm::vec3 position, bool moving) {
        GameObject* go = world().CreateGameObject(name);
        go->transform().SetPosition(position);
        go->AddComponent<TriggerLog>();
        if (moving) go->AddComponent<engine::Rigidbody>();
        return go;
    }
    GameObject* Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger,
                    bool moving = false) {
        GameObject* go = Object(name, position, moving);
        auto* box = go->AddComponent<engine::BoxCollider>();
        // The size is the full edge length, so 2 reaches 1 to each side of the centre.
        box->size = size;
        box->isTrigger = trigger;
        return go;
    }
    // Balls move unless told otherwise, while boxes are static unless told otherwise, so a plain
    // Box and Ball make a pair that physics tests.
    GameObject* Ball(const std::string& name, glm::vec3 position, float radius, bool trigger,
                     bool moving = true) {
        GameObject* go = Object(name, position, moving);
        auto* ball = go->AddComponent<engine::SphereCollider>();
        ball->radius = radius;
        ball->isTrigger = trigger;
        return go;
    }
    static TriggerLog* Log(GameObject* go) { return go->GetComponent<TriggerLog>(); }
    // Looks up by the base class, so it finds a box, sphere or capsule alike.
    static Collider* ColliderOf(GameObject* go) { return go->GetComponent<Collider>(); }
    // Runs one physics step without a frame around it, so no FixedUpdate runs and no destroys are
    // flushed. Events logged since the previous step are dropped by the clear; a test that cares
    // about them must read gEvents first.
    Events Step() {
        gEvents.clear();
        Physics::Step();
        return gEvents;
    }
    // Destroy only marks an object or component; the removal happens here, and the exits it causes
    // are returned.
    Events Flush() {
        gEvents.clear();
        world().FlushDestroys();
        return gEvents;
    }
};

TEST_F(TriggerEventsTest, ASphereMovingThroughABoxEntersStaysAndExits) {
    Box("Volume", {0, 0, 0}, {2, 2, 2}, true);  // z from -1 to 1
    GameObject* mover = Ball("Mover", {0, 0, -3}, 0.5f, false);
    struct Row {
        float z;
        Events events;
    };
    // The rows share one world and each builds on the contact state the row before left behind, so
    // their order matters. The box reaches z = 1 and the ball has radius 0.5, so they touch at a
    // centre distance of 1.5 and are 0.1 apart at 1.6.
    const std::vector<Row> rows = {
        {-3.0f, {}},
        {-1.5f, {"Volume enter Mover", "Mover enter Volume"}},  // touching counts
        {0.0f, {"Volume stay Mover", "Mover stay Volume"}},     // inside
        {1.5f, {"Volume stay Mover", "Mover stay Volume"}},     // touching the far face
        {1.6f, {"Volume exit Mover", "Mover exit Volume"}},
        {3.0f, {}},
        {0.0f, {"Volume enter Mover", "Mover enter Volume"}},  // a jump back in: a new contact
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.z);
        mover->transform().SetPosition({0, 0, r.z});
        EXPECT_EQ(Step(), r.events);
    }
}

TEST_F(TriggerEventsTest, TheFrameStepsAfterFixedUpdateAndDeliversInTheSameFrame) {
    struct Pusher : engine::Component {
        // The ball starts with its front at z = -1.5, short of the box face at -1. Only after this
        // move does it reach -0.5, so the enter shows up in this frame only if the step runs after
        // FixedUpdate.
        void FixedUpdate() override { transform().Translate({0, 0, 1}); }
    };
    Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* mover = Ball("Mover", {0, 0, -2}, 0.5f, false);
    mover->AddComponent<Pusher>();
    // The fixed step equals the frame time passed below, so the frame holds one step; a second
    // would add stay events.
    engine::Time::SetFixedDeltaTime(0.02f);
    gEvents.clear();
    Frames(1, 0.02f);
    EXPECT_EQ(gEvents, (Events{"Volume enter Mover", "Mover enter Volume"}));
}

TEST_F(TriggerEventsTest, StaysAndExitsFollowTheOrderTheContactsBegan) {
    // Within a pair, the collider enabled first hears first.
    GameObject* mover = Ball("Mover", {0, 0, 0}, 1, false);
    // Late is created before Early but touched after it, which tells the order of contacts apart
    // from the order of creation.
    Box("Late", {0, 0, 4}, {2, 2, 2}, true);
    Box("Early", {0, 0, 0}, {2, 2, 2}, true);
    EXPECT_EQ(Step(), (Events{"Mover enter Early", "Early enter Mover"}));
    // With radius 1 the ball spans z from 1 to 3, just meeting the far face of Early at 1 and the
    // near face of Late at 3.
    mover->transform().SetPosition({0, 0, 2});  // touches both
    EXPECT_EQ(Step(), (Events{"Mover stay Early", "Early stay Mover", "Mover enter Late",
                              "Late enter Mover"}));
    EXPECT_EQ(Step(), (Events{"Mover stay Early", "Early stay Mover", "Mover stay Late",
                              "Late stay Mover"}));
    // Both contacts end in the same step, and the older one still reports first.
    mover->transform().SetPosition({0, 0, 20});
    EXPECT_EQ(Step(), (Events{"Mover exit Early", "Early exit Mover", "Mover exit Late",
                              "Late exit Mover"}));
}

TEST_F(TriggerEventsTest, PairsThatAreNeverReported) {
    struct Case {
        std::string name;
        std::function<void()> build;
    };
    const std::vector<Case> cases = {
        {"two static triggers",
         [this] {
             // These overlap from x = 0 to 1, but neither has a Rigidbody.
             Box("A", {0, 0, 0}, {2, 2, 2}, true);
             Box("B", {1, 0, 0}, {2, 2, 2}, true);
         }},
        {"two moving solids",
         [this] {
             // Both move and overlap, but neither is a trigger.
             Ball("A", {0, 0, 0}, 1, false);
             Ball("B", {1, 0, 0}, 1, false);
         }},
        {"two colliders under one Rigidbody",
         [this] {
             GameObject* body = Ball("Body", {0, 0, 0}, 1, true);
             GameObject* part = Object("Part", {0, 0.5f, 0}, false);
             // Both colliders are triggers and overlap, so the Rigidbody they share through the
             // parent is what keeps this pair silent.
             part->AddComponent<engine::SphereCollider>()->isTrigger = true;
             part->transform().SetParent(&body->transform());
         }},
        {"layers the matrix ignores",
         [this] {
             Physics::IgnoreLayerCollision(13, 9);
             Box("A", {0, 0, 0}, {2, 2, 2}, true)->SetLayer(13);
             Ball("B", {0, 0, 0}, 1, false)->SetLayer(9);
         }},
        {"a disabled collider",
         [this] {
             Box("A", {0, 0, 0}, {2, 2, 2}, true);
             ColliderOf(Ball("B", {0, 0, 0}, 1, false))->SetEnabled(false);
         }},
        {"an inactive object",
         [this] {
             Box("A", {0, 0, 0}, {2, 2, 2}, true);
             Ball("B", {0, 0, 0}, 1, false)->SetActive(false);
         }},
        {"a sphere near a turned box's corner",
         [this] {
             // The turned box has a face towards the ball at distance 1 from the centre. The
             // ball's centre is 1.556 away along that line, which leaves a gap of 0.556 against a
             // radius of 0.2. Their axis-aligned bounds do overlap, since the box reaches 1.414
             // and the ball starts at 0.9, so a test of bounds alone would report a contact.
             Box("A", {0, 0, 0}, {2, 2, 2}, true)->transform().SetEulerAngles({0, 45, 0});
             Ball("B", {1.1f, 0, 1.1f}, 0.2f, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.build();
        EXPECT_EQ(Step(), Events{});
        // The second step catches a pair that is passed over at first and reported late.
        EXPECT_EQ(Step(), Events{});
        // A silent contact would fail here: the pair must not be kept at all, not just go
        // unreported.
        EXPECT_EQ(Physics::stats().contacts, 0);
    }
}

TEST_F(TriggerEventsTest, PairsThatAreReportedWhicheverSideIsTheTrigger) {
    struct Case {
        std::string name;
        std::function<void()> build;
    };
    const std::vector<Case> cases = {
        {"moving solid in a static trigger",
         [this] {
             Box("A", {0, 0, 0}, {2, 2, 2}, true);
             Ball("B", {0, 0, 0}, 1, false);
         }},
        {"moving trigger on a static solid",
         [this] {
             // The top of the solid is at y = 1 and the ball's lowest point is 1.5 - 0.5 = 1, so
             // they only touch.
             Box("A", {0, 0, 0}, {2, 2, 2}, false);
             Ball("B", {0, 1.5f, 0}, 0.5f, true);
         }},
        {"moving trigger and moving solid",
         [this] {
             Box("A", {0, 0, 0}, {2, 2, 2}, false, true);
             Ball("B", {0, 0, 0.5f}, 1, true);
         }},
        {"a part under a moving parent",
         [this] {
             Box("A", {0, 5, 0}, {2, 2, 2}, true);
             // Body carries a log as well, yet the expected events name only A and B: callbacks go
             // to the object that holds the collider, not to the parent that holds the Rigidbody.
             GameObject* body = Object("Body", {0, 0, 0}, true);
             GameObject* b = Object("B", {0, 0, 0}, false);
             b->AddComponent<engine::CapsuleCollider>();  // 2 high, centred on its object
             // Parenting comes before the move below, so that moving Body carries B up with it.
             b->transform().SetParent(&body->transform());
             body->transform().SetPosition({0, 3, 0});  // capsule top at 4, box bottom at 4
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        c.build();
        EXPECT_EQ(Step(), (Events{"A enter B", "B enter A"}));
        EXPECT_EQ(Step(), (Events{"A stay B", "B stay A"}));
    }
}

TEST_F(TriggerEventsTest, TheLayerMatrixEndsAndRestartsContacts) {
    Box("Volume", {0, 0, 0}, {2, 2, 2}, true)->SetLayer(13);
    Ball("Mover", {0, 0, 0}, 0.5f, false)->SetLayer(14);
    Step();
    // The layers are given here in the opposite order to the query below, which shows that the
    // setting works both ways round.
    Physics::IgnoreLayerCollision(14, 13);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 14));
    // Ignoring a pair of layers leaves each layer's contacts with itself alone.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(13, 13));
    // Nothing has moved; the changed matrix alone ends the contact, and both sides hear it because
    // both are still active.
    EXPECT_EQ(Step(), (Events{"Volume exit Mover", "Mover exit Volume"}));
    EXPECT_EQ(Step(), Events{});
    // Passing false lets the pair meet again, and the overlap that was there all along counts as a
    // new contact.
    Physics::IgnoreLayerCollision(13, 14, false);
    EXPECT_EQ(Step(), (Events{"Volume enter Mover", "Mover enter Volume"}));
}

TEST_F(TriggerEventsTest, ChangingWhatTheColliderIsEndsOrStartsItsContacts) {
    GameObject* volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* mover = Ball("Mover", {0, 0, 0}, 0.5f, false);
    Step();
    // A pair needs at least one trigger, so the contact ends although the shapes still overlap.
    ColliderOf(volume)->isTrigger = false;  // two solids
    EXPECT_EQ(Step(), (Events{"Volume exit Mover", "Mover exit Volume"}));
    ColliderOf(volume)->isTrigger = true;
    EXPECT_EQ(Step(), (Events{"Volume enter Mover", "Mover enter Volume"}));
    // Both changes matter: at z = 1.2 the old radius of 0.5 would still reach 0.7, inside the box,
    // while 0.1 stops at 1.1, just outside its face at 1.
    mover->GetComponent<engine::SphereCollider>()->radius = 0.1f;
    mover->transform().SetPosition({0, 0, 1.2f});  // the smaller sphere no longer reaches
    EXPECT_EQ(Step(), (Events{"Volume exit Mover", "Mover exit Volume"}));
}

TEST_F(TriggerEventsTest, ARigidbodyComingOrGoingDecidesWhetherThePairIsTested) {
    Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* mover = Ball("Mover", {0, 0, 0}, 0.5f, false, /*moving=*/false);
    // Trigger and solid overlap here, but a pair with no Rigidbody on either side is not tested.
    EXPECT_EQ(Step(), Events{});
    auto* body = mover->AddComponent<engine::Rigidbody>();
    EXPECT_EQ(Step(), (Events{"Volume enter Mover", "Mover enter Volume"}));
    // A disabled Rigidbody counts as none, so the pair falls back to two static colliders and its
    // contact ends.
    body->SetEnabled(false);
    EXPECT_EQ(Step(), (Events{"Volume exit Mover", "Mover exit Volume"}));
}

TEST_F(TriggerEventsTest, DisablingAColliderEndsItsContactsAtOnce) {
    Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* mover = Ball("Mover", {0, 0, 0}, 0.5f, false);
    Step();
    gEvents.clear();
    // The exits are sent from within this call, so the list is read directly; Step would clear it
    // first.
    ColliderOf(mover)->SetEnabled(false);
    // The mover's object is still active, so its own components hear the exit too.
    EXPECT_EQ(gEvents, (Events{"Volume exit Mover", "Mover exit Volume"}));
    EXPECT_EQ(Step(), Events{});
    ColliderOf(mover)->SetEnabled(true);
    EXPECT_EQ(Step(), (Events{"Volume enter Mover", "Mover enter Volume"}));
}

TEST_F(TriggerEventsTest, DeactivationSendsExitsToTheSideStillActiveAndReactivationEntersAgain) {
    GameObject* volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* mover = Ball("Mover", {0, 0, 0}, 0.5f, false);
    Step();
    gEvents.clear();
    mover->SetActive(false);
    // The deactivated mover gets no exit of its own. A component that keeps track of its contacts
    // has to drop them when it is disabled, as PairCheck does below.
    EXPECT_EQ(gEvents, (Events{"Volume exit Mover"}));
    // The exit has already been sent, so the step must not send it again.
    EXPECT_EQ(Step(), Events{});
    mover->SetActive(true);
    EXPECT_EQ(Step(), (Events{"Volume enter Mover", "Mover enter Volume"}));
    // Off and on again between two steps: the old contact ends, a new one begins (the volume,
    // enabled again, now hears after the mover).
    gEvents.clear();
    volume->SetActive(false);
    volume->SetActive(true);
    EXPECT_EQ(gEvents, (Events{"Mover exit Volume"}));
    EXPECT_EQ(Step(), (Events{"Mover enter Volume", "Volume enter Mover"}));
}

TEST_F(TriggerEventsTest, DestroyingSendsExitsWhileTheDestroyedSideCanStillBeNamed) {
    struct Case {
        std::string name;
        // Destroying the whole object silences its own components, while destroying just the
        // collider leaves the object alive to hear the exit.
        bool wholeObject;
        Events exits;
    };
    const std::vector<Case> cases = {
        {"the object", true, {"Volume exit Mover"}},
        {"only its collider", false, {"Volume exit Mover", "Mover exit Volume"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
        GameObject* mover = Ball("Mover", {0, 0, 0}, 0.5f, false);
        Step();
        if (c.wholeObject)
            world().Destroy(mover);
        else
            world().Destroy(ColliderOf(mover));
        // The events come from the flush, not from the Destroy call, and they still carry the
        // mover's name.
        EXPECT_EQ(Flush(), c.exits);
        EXPECT_EQ(Step(), Events{});
    }
}

// The volume or the mover reacts to its enter by removing one side, and each row lists what is
// heard in the step and then in the flush. A side that has not heard the enter when the contact
// ends hears neither enter nor exit, and a side that is itself destroyed or deactivated gets no
// exit. Switching something off sends the exit within the same step; destroying leaves it to the
// flush.
TEST_F(TriggerEventsTest, CallbacksThatRemoveEitherSideKeepEveryEnterPairedWithOneExit) {
    enum class Act { DestroyOther, DestroySelf, DeactivateOther, DeactivateSelf, DisableOther };
    struct Case {
        std::string name;
        bool volumeActs;  // Volume hears first, Mover second
        Act act;
        Events step, flush;
    };
    const std::vector<Case> cases = {
        {"volume destroys the mover",
         true,
         Act::DestroyOther,
         {"Volume enter Mover"},
         {"Volume exit Mover"}},
        {"volume destroys itself", true, Act::DestroySelf, {"Volume enter Mover"}, {}},
        {"volume deactivates the mover",
         true,
         Act::DeactivateOther,
         {"Volume enter Mover", "Volume exit Mover"},
         {}},
        {"volume deactivates itself", true, Act::DeactivateSelf, {"Volume enter Mover"}, {}},
        {"volume disables the mover's collider",
         true,
         Act::DisableOther,
         {"Volume enter Mover", "Volume exit Mover"},
         {}},
        {"mover destroys the volume",
         false,
         Act::DestroyOther,
         {"Volume enter Mover", "Mover enter Volume"},
         {"Mover exit Volume"}},
        {"mover deactivates itself",
         false,
         Act::DeactivateSelf,
         {"Volume enter Mover", "Mover enter Volume", "Volume exit Mover"},
         {}},
        {"mover disables the volume's collider",
         false,
         Act::DisableOther,
         {"Volume enter Mover", "Mover enter Volume", "Volume exit Mover", "Mover exit Volume"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        GameObject* volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
        GameObject* mover = Ball("Mover", {0, 0, 0}, 0.5f, false);
        GameObject* self = c.volumeActs ? volume : mover;
        GameObject* other = c.volumeActs ? mover : volume;
        // The reaction sits on the enter of the acting side. When the volume acts, the mover has
        // not been told yet; when the mover acts, the volume already has.
        Log(self)->onEnter = [&, self, other](Collider&) {
            switch (c.act) {
                case Act::DestroyOther:
                    world().Destroy(other);
                    break;
                case Act::DestroySelf:
                    world().Destroy(self);
                    break;
                case Act::DeactivateOther:
                    other->SetActive(false);
                    break;
                case Act::DeactivateSelf:
                    self->SetActive(false);
                    break;
                case Act::DisableOther:
                    ColliderOf(other)->SetEnabled(false);
                    break;
            }
        };
        EXPECT_EQ(Step(), c.step);
        EXPECT_EQ(Flush(), c.flush);
        EXPECT_EQ(Step(), Events{}) << "nothing more: no second enter, no late exit";
    }
}

TEST_F(TriggerEventsTest, ASideTurnedOffAndOnByACallbackDoesNotHearTheExit) {
    GameObject* volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* mover = Ball("Mover", {0, 0, 0}, 0.5f, false);
    Step();
    // The volume hears its stay first, so the mover is switched off and on before its own turn. It
    // gets neither the stay nor the exit, because it dropped the contact when it was deactivated.
    Log(volume)->onStay = [&](Collider&) {
        mover->SetActive(false);  // the mover's components forget the volume here
        mover->SetActive(true);
        Log(volume)->onStay = nullptr;
    };
    EXPECT_EQ(Step(), (Events{"Volume stay Mover", "Volume exit Mover"}));
    // The mover is active again and still overlaps, so the next step starts a fresh contact with
    // an enter on both sides.
    EXPECT_EQ(Step(), (Events{"Volume enter Mover", "Mover enter Volume"}));
}

TEST_F(TriggerEventsTest, EveryComponentOfASideHearsTheEnterBeforeAnyHearsTheExit) {
    // The first listener's enter ends the contact; the second still hears the enter first.
    GameObject* volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* mover = Ball("Mover", {0, 0, 0}, 0.5f, false);
    // A second log on the same object writes the same text, so each event of the volume appears
    // twice.
    volume->AddComponent<TriggerLog>();
    // The contact ends before the mover's side has been told, so the mover hears nothing at all,
    // although its object stays active and would otherwise get the exit.
    Log(volume)->onEnter = [&](Collider&) { ColliderOf(mover)->SetEnabled(false); };
    EXPECT_EQ(Step(), (Events{"Volume enter Mover", "Volume enter Mover", "Volume exit Mover",
                              "Volume exit Mover"}));
}

TEST_F(TriggerEventsTest, ADestroyBeforeTheFlushEndsTheContactAtTheNextStep) {
    // Two fixed steps in one frame: the second sees the destroyed object before the flush does.
    Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* mover = Ball("Mover", {0, 0, 0}, 0.5f, false);
    // The mover is only marked here, so both enters of this step are still delivered.
    Log(mover)->onEnter = [&](Collider&) { world().Destroy(mover); };
    EXPECT_EQ(Step(), (Events{"Volume enter Mover", "Mover enter Volume"}));
    EXPECT_EQ(Step(), (Events{"Volume exit Mover"}));
    // The step before has already ended the contact, so the flush must not send a second exit.
    EXPECT_EQ(Flush(), Events{});
}

TEST_F(TriggerEventsTest, CallbacksMayCreateAndMoveObjects) {
    Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* mover = Ball("Mover", {0, 0, 0}, 0.5f, false);
    Log(mover)->onEnter = [&](Collider& other) {
        // The mover also enters the box made below, in the next step. Without this check that
        // enter would create yet another box.
        if (other.gameObject()->name() != "Volume") return;
        mover->transform().SetPosition({0, 0, 50});
        Box("New", {0, 0, 50}, {2, 2, 2}, true);
    };
    // The new box already overlaps the moved ball, but contacts are found from the state at the
    // start of the step, so it is not reported until the next one.
    EXPECT_EQ(Step(), (Events{"Volume enter Mover", "Mover enter Volume"}));
    // Exits of ended contacts come before enters of new ones.
    EXPECT_EQ(Step(), (Events{"Volume exit Mover", "Mover exit Volume", "Mover enter New",
                              "New enter Mover"}));
}

TEST_F(TriggerEventsTest, AThrowingCallbackIsCountedAndTheOthersStillRun) {
    engine::LogCapture log;
    Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* mover = Ball("Mover", {0, 0, 0}, 0.5f, false);
    // The log line is written before this action runs, so the expected events include the callback
    // that throws.
    Log(mover)->onEnter = [](Collider&) { throw std::runtime_error("boom"); };
    EXPECT_EQ(Step(), (Events{"Volume enter Mover", "Mover enter Volume"}));
    EXPECT_EQ(world().callbackFailures(), 1);
    EXPECT_TRUE(log.Contains("OnTriggerEnter of")) << "names the callback";
    // The failure does not undo the contact: both sides go on to a stay, with no second enter.
    EXPECT_EQ(Step(), (Events{"Volume stay Mover", "Mover stay Volume"}));
}

// Checks the pairing that per-tag counters rely on: an enter only when outside, a stay or an
// exit only when inside. A deactivated side hears no exit, so it forgets its contacts when it is
// disabled, as a counting component must. Some enters react by removing the other side.
class PairCheck : public engine::Component {
public:
    // Keyed by instance id rather than by pointer, as a freed collider's address could be used
    // again by a new one.
    std::map<uint32_t, int> inside;  // other collider's instance id -> 1 while inside
    std::map<uint32_t, int> stayed;  // stays heard since last cleared
    // Shares the test's generator, so reactions are part of the same seeded sequence. Null turns
    // the reactions off.
    std::mt19937* rng = nullptr;
    int enters = 0;
    void OnTriggerEnter(Collider& o) override {
        EXPECT_EQ(inside[o.InstanceId()], 0) << Who(o) << ": a second enter";
        // Must be set before the reaction below: switching the other side off sends the exit from
        // within this call, and that exit expects to find 1 here.
        inside[o.InstanceId()] = 1;
        ++enters;
        if (!rng) return;
        // Three of the ten outcomes remove the other side, each in a different way; the rest leave
        // the contact to live on.
        switch ((*rng)() % 10) {
            case 0:
                o.gameObject()->SetActive(false);
                break;
            case 1:
                o.SetEnabled(false);
                break;
            case 2:
                engine::World::Get().Destroy(o.gameObject());
                break;
            default:
                break;
        }
    }
    void OnTriggerStay(Collider& o) override {
        EXPECT_EQ(inside[o.InstanceId()], 1) << Who(o) << ": a stay without an enter";
        ++stayed[o.InstanceId()];
    }
    void OnTriggerExit(Collider& o) override {
        EXPECT_EQ(inside[o.InstanceId()], 1) << Who(o) << ": an exit without an enter";
        // Erased rather than set to 0, so that the size of the map is the number of contacts the
        // object believes in.
        inside.erase(o.InstanceId());
    }
    // Without this, an object switched off during a contact would keep it, and the next enter from
    // the same collider would look like a second one.
    void OnDisable() override { inside.clear(); }

private:
    std::string Who(Collider& o) const {
        return gameObject()->name() + "/" + o.gameObject()->name();
    }
};

TEST_F(TriggerEventsTest, PairingHoldsThroughRandomChurn) {
    engine::Registry::Register<PairCheck>("PairCheck");
    // The fixed seed repeats the same run each time, so a failure can be reproduced.
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Positions vary only in x and z within a 6 by 6 field, so nine objects this large meet often.
    auto coord = [&] { return std::uniform_real_distribution<float>(-3, 3)(rng); };
    int made = 0, enters = 0;
    auto make = [&] {
        // The running number picks the kind: every third object is a static box and the others are
        // moving spheres, and even numbers are triggers. Six in a row cover all four mixes, for
        // example 0 is a static trigger, 3 a static solid, 1 a moving solid and 2 a moving
        // trigger.
        const int i = made++;
        std::string name = "o";
        name += std::to_string(i);  // (prepending to a temporary trips a false GCC warning)
        GameObject* go = world().CreateGameObject(name);
        // Values in braces are evaluated left to right, so the two draws keep a fixed order.
        go->transform().SetPosition({coord(), 0, coord()});
        go->AddComponent<PairCheck>()->rng = &rng;
        if (i % 3 == 0) {
            go->AddComponent<engine::BoxCollider>()->size = {2, 2, 2};
        } else {
            go->AddComponent<engine::Rigidbody>();
            go->AddComponent<engine::SphereCollider>()->radius = 1;
        }
        go->GetComponent<Collider>()->isTrigger = i % 2 == 0;
        return engine::Ref<GameObject>(go);
    };
    std::vector<engine::Ref<GameObject>> objects;
    for (int i = 0; i < 9; ++i)
        objects.push_back(make());
    // Refills slots whose object is gone or only marked for destruction, so every slot holds a
    // usable object when the changes of a step begin.
    auto replaceGone = [&] {
        for (auto& ref : objects)
            if (!ref || ref->isDestroying()) ref = make();
    };
    for (int step = 0; step < 400; ++step) {
        replaceGone();
        for (int k = 0; k < 3; ++k) {
            GameObject* go = objects[static_cast<size_t>(pick(9))].Get();
            // An earlier change in this same step may have destroyed it. The pointer is still
            // valid, because destroys are flushed only after the physics step.
            if (go->isDestroying()) continue;
            switch (pick(7)) {
                case 0:
                    go->transform().SetPosition({coord(), 0, coord()});
                    break;
                case 1:
                    go->SetActive(!go->activeSelf());
                    break;
                case 2: {
                    Collider* c = go->GetComponent<Collider>();
                    c->SetEnabled(!c->enabled());
                    break;
                }
                case 3:
                    // The count is lost with the component, so it is added up first. Objects
                    // destroyed by another's reaction are not counted, which makes the total a
                    // lower bound.
                    enters += go->GetComponent<PairCheck>()->enters;
                    world().Destroy(go);
                    break;
                case 4:
                    // Switching between two layers has no effect on contacts until step 200, when
                    // these layers start to ignore each other.
                    go->SetLayer(go->layer() == 0 ? 5 : 0);
                    break;
                case 5:  // off and on again before the step sees it
                    go->SetActive(false);
                    go->SetActive(true);
                    break;
                case 6: {
                    Collider* c = go->GetComponent<Collider>();
                    // Only the collider goes off, so the object's PairCheck stays enabled and does
                    // not clear itself; it depends on receiving the exit.
                    c->SetEnabled(false);
                    c->SetEnabled(true);
                    break;
                }
            }
        }
        // Comes in the middle of the run, when contacts between the two layers may be open and
        // must be ended properly. It stays in force to the end.
        if (step == 200) Physics::IgnoreLayerCollision(0, 5);
        Physics::Step();
        // Flushing only every third step lets some physics steps meet objects that are marked but
        // not yet removed, as several fixed steps in one frame would.
        if (step % 3 == 0) world().FlushDestroys();
    }
    // At rest, with every object back on and no more reactions: each contact an object
    // believes in is one it hears a stay for, so no exit was lost.
    world().FlushDestroys();
    replaceGone();
    for (auto& ref : objects) {
        ref->SetActive(true);
        ref->GetComponent<Collider>()->SetEnabled(true);
        ref->GetComponent<PairCheck>()->rng = nullptr;
    }
    // This step settles the enters and exits that switching everything on brings about.
    Physics::Step();
    for (auto& ref : objects)
        ref->GetComponent<PairCheck>()->stayed.clear();
    // Nothing has changed since the step before, so each open contact gives exactly one stay to
    // each side.
    Physics::Step();
    int believed = 0;
    for (auto& ref : objects) {
        auto* check = ref->GetComponent<PairCheck>();
        enters += check->enters;
        believed += static_cast<int>(check->inside.size());
        for (const auto& [id, n] : check->inside)
            EXPECT_EQ(check->stayed[id], 1) << ref->name() << " believes in a contact that ended";
    }
    // Each contact is believed in by both of its sides. This also catches the opposite error, a
    // contact that physics holds but an object never heard of.
    EXPECT_EQ(believed, 2 * Physics::stats().contacts);
    // Guards against a run in which the objects hardly ever meet and the checks above pass without
    // testing anything.
    EXPECT_GT(enters, 100) << "the churn made contacts";
}

}  // namespace
