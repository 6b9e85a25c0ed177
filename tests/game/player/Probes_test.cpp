// The ninja's ground and side probes, the enemies' ground probe, and the sword timer of the
// ninja's motion relay.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "game/core/Game.h"
#include "game/player/CheckPlayerSide.h"
#include "game/player/GroundHeightGetter.h"
#include "game/player/MoveCheckCollision.h"
#include "game/player/NinjaMotionController.h"
#include "game/player/NinjaPlayer.h"
#include "game/player/SlashCollision.h"

namespace edo {
namespace {

// Runs the trigger probes and the sword relay in a small world stepped at 60 frames a second.
// Probe tests either hand enter and exit events to a probe directly or move it through real
// volumes, then read its tag counters and the height worked out from them. Counters answer
// straight after an event, while a height is read only after frames have run. Relay tests send
// animation event names to the model object and check the sword, the effects, the hit volume and
// the ninja's flags together.
constexpr float kDt = 1.0f / 60.0f;

class ProbesTest : public test::EngineTest {
protected:
    // A tagged trigger volume, the kind the course is made of.
    engine::BoxCollider* Volume(const std::string& tag, glm::vec3 center = {0, 0, 0},
                                glm::vec3 size = {4, 4, 4}) {
        engine::GameObject* go = world().CreateGameObject(tag);
        go->SetTag(tag);
        go->transform().SetPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return box;
    }
    // A probe carried along by a moving body, as on the ninja.
    template <typename T>
    T* Probe(glm::vec3 at = {0, 0, -20}) {
        // The default place is 20 units back on z, clear of volumes around the origin and of those
        // Tagged() parks near 100, so a probe starts with no contacts.
        engine::GameObject* go = world().CreateGameObject("Probe");
        go->transform().SetPosition(at);
        go->AddComponent<engine::Rigidbody>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = {0.5f, 0.5f, 0.5f};
        box->isTrigger = true;
        // The probe component goes on last, so the body and the trigger box are already on the
        // object when it is created.
        return go->AddComponent<T>();
    }
    // Keeps one volume per tag, so an enter and a later exit pass the same collider. The z offset
    // grows by 10 with each volume kept, which holds the 4-unit boxes apart.
    engine::Collider* Tagged(const std::string& tag) {
        auto it = mTagged.find(tag);
        if (it != mTagged.end()) return it->second;
        // Far from everything, so that only the calls below touch the probe.
        return mTagged[tag] = Volume(tag, {100, 100, 100 + 10.0f * mTagged.size()});
    }
    // Pointers into the test's world, not owned here. Each test gets its own fixture, so the map
    // starts empty.
    std::map<std::string, engine::Collider*> mTagged;
};

TEST_F(ProbesTest, GroundHeightTakesTheFirstRuleThatApplies) {
    struct Case {
        const char* what;
        std::vector<std::string> inside;
        float ground;
    };
    // The rows with two tags fix the precedence: level two beats level one, level one beats water,
    // and a bridge or an escape area cancels the -1 of the water. A tag without a rule counts as
    // plain street.
    const std::vector<Case> cases = {
        {"plain street", {}, 0.0f},
        {"level one", {"Map_one"}, 3.0f},
        {"level two", {"Map_two"}, 6.0f},
        {"level one and two overlapping", {"Map_one", "Map_two"}, 6.0f},
        {"deadly water", {"WaterDead"}, -1.0f},
        {"water inside an escape area", {"WaterDead", "WaterEscapeArea"}, 0.0f},
        {"an escape area alone", {"WaterEscapeArea"}, 0.0f},
        {"level one over water", {"WaterDead", "Map_one"}, 3.0f},
        {"a bridge over water", {"WaterDead", "Bridge"}, 0.0f},
        {"an unknown tag", {"Untagged"}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* probe = Probe<GroundHeightGetter>();
        // No rule gives 99, so a result of 0 proves that the frame wrote the height and did not
        // just leave it alone.
        probe->groundHeight = 99.0f;
        for (const std::string& tag : c.inside)
            probe->OnTriggerEnter(*Tagged(tag));
        Frames(1, kDt);
        // Reads the field and not GroundHeight(): in the bridge row the bridge adjust has already
        // risen by 5/60, about 0.08, after one frame, and the call would add it.
        EXPECT_FLOAT_EQ(probe->groundHeight, c.ground);
        // The world keeps the probe of each case, so it is switched off before the next one is
        // made at the same spot.
        probe->gameObject()->SetActive(false);
    }
}

TEST_F(ProbesTest, RealVolumesAroundAMovingProbeGiveTheGround) {
    Volume("WaterDead", {0, 0, 0}, {4, 4, 4});
    Volume("WaterEscapeArea", {0, 0, 1.5f}, {4, 4, 1});
    // At z -1.5 the probe lies in the water, which is centred on 0 and 4 deep, but short of the
    // escape area, which is centred on 1.5 and 1 deep.
    auto* probe = Probe<GroundHeightGetter>({0, 0, -1.5f});
    // Several frames give the physics time to report the overlap and the probe time to turn its
    // counters into a height.
    Frames(3, kDt);
    EXPECT_FLOAT_EQ(probe->GroundHeight(), -1.0f) << "over water, outside the escape area";
    // Both volumes cover z 1.5. The probe never left the water, so its water count must stay at 1
    // and not rise to 2.
    probe->transform().SetPosition({0, 0, 1.5f});
    Frames(3, kDt);
    EXPECT_FLOAT_EQ(probe->GroundHeight(), 0.0f) << "inside the escape area";
    EXPECT_EQ(probe->collisionCountWaterDead, 1);
    EXPECT_EQ(probe->collisionCountWaterEscapeArea, 1);
    // Beyond both volumes: the exits have to bring both counters back to 0, or the ground would
    // stay at the water's height.
    probe->transform().SetPosition({0, 0, 20});
    Frames(3, kDt);
    EXPECT_EQ(probe->collisionCountWaterDead, 0);
    EXPECT_EQ(probe->collisionCountWaterEscapeArea, 0);
}

TEST_F(ProbesTest, TheBridgeRaisesTheGroundSmoothlyAndLowersItAgain) {
    auto* probe = Probe<GroundHeightGetter>();
    probe->OnTriggerEnter(*Tagged("Bridge"));
    // 6 frames are 0.1 s, and 0.1 s at 5 units per second is 0.5.
    Frames(6, kDt);
    EXPECT_NEAR(probe->GroundHeight(), 0.5f, 1e-4f) << "5 units per second";
    // 13 frames in all would give 13 * 5 / 60, about 1.08, so an exact 1 shows the cap.
    Frames(7, kDt);
    EXPECT_FLOAT_EQ(probe->GroundHeight(), 1.0f) << "at the top within 0.2 s, and no higher";
    Frames(30, kDt);
    EXPECT_FLOAT_EQ(probe->bridgeAdjust, 1.0f);

    probe->OnTriggerExit(*Tagged("Bridge"));
    // The fall has the same rate as the rise: from 1 down by 0.5 in 6 frames. The 7 frames after
    // that would overshoot to about -0.08 without the floor at 0.
    Frames(6, kDt);
    EXPECT_NEAR(probe->GroundHeight(), 0.5f, 1e-4f) << "off the bridge onto the street";
    Frames(7, kDt);
    EXPECT_FLOAT_EQ(probe->GroundHeight(), 0.0f);
    EXPECT_FLOAT_EQ(probe->bridgeAdjust, 0.0f) << "never below 0";
}

TEST_F(ProbesTest, LeavingABridgeOntoLevelOneKeepsTheAdjustUntilPlainStreet) {
    auto* probe = Probe<GroundHeightGetter>();
    probe->OnTriggerEnter(*Tagged("Bridge"));
    Frames(30, kDt);
    // Both events come between two frames, so no frame sees plain street, which would start to
    // lower the adjust. The height is then 3 for level one plus the 1 kept from the bridge.
    probe->OnTriggerEnter(*Tagged("Map_one"));
    probe->OnTriggerExit(*Tagged("Bridge"));
    Frames(30, kDt);
    EXPECT_FLOAT_EQ(probe->GroundHeight(), 4.0f) << "level one plus the whole bridge adjust";
    probe->OnTriggerExit(*Tagged("Map_one"));
    // 30 frames are 0.5 s, more than the 0.2 s the adjust needs to fall from 1 to 0.
    Frames(30, kDt);
    EXPECT_FLOAT_EQ(probe->GroundHeight(), 0.0f);
}

// Exits without entries (a volume that was already overlapping when the probe appeared, or a
// volume switched off twice) must not drive a counter negative and hide a later entry.
TEST_F(ProbesTest, CountersNeverGoBelowZero) {
    const std::vector<std::string> tags = {"Map_one", "Map_two", "Bridge", "WaterDead",
                                           "WaterEscapeArea"};
    auto* ground = Probe<GroundHeightGetter>();
    auto* side = Probe<CheckPlayerSide>();
    auto* enemy = Probe<MoveCheckCollision>();
    for (const std::string& tag : tags) {
        // The three probes take the same events through the base class. A tag that a probe has no
        // counter for must simply pass.
        for (engine::Component* c : std::vector<engine::Component*>{ground, side, enemy}) {
            c->OnTriggerExit(*Tagged(tag));
            c->OnTriggerExit(*Tagged(tag));
        }
    }
    for (int* n : {&ground->collisionCountMapOne, &ground->collisionCountMapTwo,
                   &ground->collisionCountBridge, &ground->collisionCountWaterDead,
                   &ground->collisionCountWaterEscapeArea, &side->collisionCountMapOne,
                   &side->collisionCountMapTwo, &side->collisionCountBridge,
                   &side->collisionCountWaterDead, &side->collisionCountWaterEscapeArea,
                   &enemy->collisionCountMapOne, &enemy->collisionCountMapTwo})
        EXPECT_EQ(*n, 0);

    // Had the two stray exits been counted, the counter would go from -2 to -1 here and the answer
    // would still be no.
    side->OnTriggerEnter(*Tagged("Bridge"));
    EXPECT_TRUE(side->IsCollisionBridge()) << "one entry after the stray exits counts";
    ground->OnTriggerEnter(*Tagged("WaterDead"));
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(ground->GroundHeight(), -1.0f);
}

TEST_F(ProbesTest, SideProbesAnswerBridgeAndEscapeAreaByCount) {
    auto* side = Probe<CheckPlayerSide>();
    EXPECT_FALSE(side->IsCollisionBridge());
    EXPECT_FALSE(side->IsCollisionEscapeArea());
    side->OnTriggerEnter(*Tagged("Bridge"));
    // The same collider is entered twice and stands for two overlapping volumes. The count goes to
    // 2 and the first exit leaves 1, so a plain inside flag would fail here. No frame is needed,
    // since the answers follow the events at once.
    side->OnTriggerEnter(*Tagged("Bridge"));
    side->OnTriggerEnter(*Tagged("WaterEscapeArea"));
    side->OnTriggerExit(*Tagged("Bridge"));
    EXPECT_TRUE(side->IsCollisionBridge()) << "still inside the second bridge volume";
    EXPECT_TRUE(side->IsCollisionEscapeArea());
    side->OnTriggerExit(*Tagged("Bridge"));
    side->OnTriggerExit(*Tagged("WaterEscapeArea"));
    EXPECT_FALSE(side->IsCollisionBridge());
    EXPECT_FALSE(side->IsCollisionEscapeArea());
}

TEST_F(ProbesTest, EnemyProbeSeesOnlyRaisedLevels) {
    struct Case {
        std::vector<std::string> inside;
        float ground;
    };
    // Level two is entered before level one here, the reverse of the ninja's table, so the higher
    // level must win whatever the order of entry. Water and bridges leave the enemies' ground at
    // 0.
    const std::vector<Case> cases = {
        {{}, 0.0f},
        {{"Map_one"}, 3.0f},
        {{"Map_two", "Map_one"}, 6.0f},
        {{"WaterDead"}, 0.0f},
        {{"Bridge"}, 0.0f},
    };
    for (const Case& c : cases) {
        auto* probe = Probe<MoveCheckCollision>();
        probe->groundHeight = 99.0f;
        for (const std::string& tag : c.inside)
            probe->OnTriggerEnter(*Tagged(tag));
        Frames(1, kDt);
        // Unlike the ninja's table this can read GroundHeight(): the bridge row expects exactly 0,
        // so the enemies' probe adds no bridge adjust.
        EXPECT_FLOAT_EQ(probe->GroundHeight(), c.ground) << c.inside.size();
        probe->gameObject()->SetActive(false);
    }
}

// While paused the ninja's probe keeps counting but holds its height; the enemies' probe goes on.
TEST_F(ProbesTest, PauseHoldsOnlyTheNinjasGround) {
    test::TempDir data;
    // Set before Game is created, so Game finds the temporary folder from its first call on.
    engine::Platform::SetPersistentDataPath(data.str());
    Game* game = world().CreateGameObject("Game")->AddComponent<Game>();
    auto* ground = Probe<GroundHeightGetter>();
    auto* enemy = Probe<MoveCheckCollision>();
    // One frame before the pause settles both probes at 0, the height the ninja's probe must then
    // hold.
    Frames(1, kDt);
    game->SetIsPause(true);
    ground->OnTriggerEnter(*Tagged("Map_two"));
    enemy->OnTriggerEnter(*Tagged("Map_two"));
    Frames(2, kDt);
    EXPECT_EQ(ground->collisionCountMapTwo, 1) << "contacts count while paused";
    EXPECT_FLOAT_EQ(ground->GroundHeight(), 0.0f);
    EXPECT_FLOAT_EQ(enemy->GroundHeight(), 6.0f);
    game->SetIsPause(false);
    // One frame is enough after the pause: the contact was counted while the height was held, so
    // no new enter event is needed.
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(ground->GroundHeight(), 6.0f);
}

// The motion relay on the character model, with the ninja it serves, the sword, the scabbard,
// the three slash effects and the sword's hit volume. The ninja's own per-frame work is off: the
// relay is what is tested.
class MotionRelayTest : public test::EngineTest {
protected:
    // Wires by hand the references between the ninja, the relay and the objects it shows and
    // hides, and leaves the sword sheathed.
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* ninjaGo = world().CreateGameObject("Ninja");
        ninja = ninjaGo->AddComponent<NinjaPlayer>();
        ninja->SetEnabled(false);
        slash = Child("SlashVolume")->AddComponent<SlashCollision>();
        ninja->mSlashObj = slash;
        ninja->mizugumoLObj = Child("MizugumoL");
        ninja->mizugumoRObj = Child("MizugumoR");
        model = Child("ninjya");
        relay = model->AddComponent<NinjaMotionController>();
        relay->ninjaObj = ninja;
        relay->katanaObj = Child("katana");
        relay->sayaObj = Child("saya");
        relay->ef_slash_frontObj = Child("ef_front", false);
        relay->ef_slash_leftObj = Child("ef_left", false);
        relay->ef_slash_rightObj = Child("ef_right", false);
        // The sheathed state: sword hidden, scabbard shown. The three effects were created hidden
        // above.
        relay->katanaObj->SetActive(false);
    }
    // Makes a separate object in the world. No parent is set, so hiding one of them leaves the
    // others' state alone.
    engine::GameObject* Child(const char* name, bool active = true) {
        engine::GameObject* go = world().CreateGameObject(name);
        go->SetActive(active);
        return go;
    }
    // A slash to the right under way, as the ninja starts one.
    void StartSlashRight() {
        ninja->isMoving = ninja->isSlashRight = true;
        slash->gameObject()->SetActive(true);
        // The sword has to be drawn before the effect event, because an effect event that arrives
        // with the sword sheathed shows nothing.
        Send("KatanaOn");
        Send("SlashEffectOn", 1);
    }
    // The result of SendMessage is checked, so an event that it reports as not taken fails the
    // test instead of passing unnoticed.
    void Send(const char* event, engine::MessageArg arg = {}) {
        EXPECT_TRUE(model->SendMessage(event, arg)) << event;
    }
    bool Shown(const engine::Ref<engine::GameObject>& o) const { return o->activeSelf(); }
    // The one end state that a slash must reach by either way, through the clip's own ending or
    // through the timer. Both flags count: a leftover isMoving would keep the ninja from taking
    // another flick.
    void ExpectSheathedAndFree() {
        EXPECT_FALSE(relay->isSlash);
        EXPECT_FALSE(Shown(relay->katanaObj));
        EXPECT_TRUE(Shown(relay->sayaObj));
        EXPECT_FALSE(Shown(relay->ef_slash_frontObj));
        EXPECT_FALSE(Shown(relay->ef_slash_leftObj));
        EXPECT_FALSE(Shown(relay->ef_slash_rightObj));
        EXPECT_FALSE(slash->gameObject()->activeSelf()) << "the hit volume is off";
        EXPECT_FALSE(ninja->isSlashRight);
        EXPECT_FALSE(ninja->isMoving) << "the ninja takes the next flick";
    }
    NinjaPlayer* ninja = nullptr;
    SlashCollision* slash = nullptr;
    engine::GameObject* model = nullptr;
    NinjaMotionController* relay = nullptr;
};

TEST_F(MotionRelayTest, AClipThatEndsItsSlashSheathesTheSword) {
    StartSlashRight();
    EXPECT_TRUE(relay->isSlash);
    EXPECT_TRUE(Shown(relay->katanaObj));
    EXPECT_FALSE(Shown(relay->sayaObj));
    EXPECT_TRUE(Shown(relay->ef_slash_rightObj));
    // 3 frames are 0.05 s, well inside the timer's 0.3 s, so the ending below comes from the event
    // alone.
    Frames(3, kDt);
    Send("SlashEffectOff", 1);
    ExpectSheathedAndFree();
}

TEST_F(MotionRelayTest, EachEffectPositionShowsAndHidesItsOwnEffect) {
    struct Case {
        int pos;
        engine::Ref<engine::GameObject> NinjaMotionController::*effect;
    };
    // Position 2 has no effect of its own. Its null member pointer equals none of the three
    // compared below, so all of them must stay hidden, and the off event must still sheathe the
    // sword.
    const std::vector<Case> cases = {
        {1, &NinjaMotionController::ef_slash_rightObj},
        {0, &NinjaMotionController::ef_slash_frontObj},
        {-1, &NinjaMotionController::ef_slash_leftObj},
        {2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        Send("KatanaOn");
        Send("SlashEffectOn", c.pos);
        for (auto m :
             {&NinjaMotionController::ef_slash_rightObj, &NinjaMotionController::ef_slash_frontObj,
              &NinjaMotionController::ef_slash_leftObj})
            EXPECT_EQ(Shown(relay->*m), m == c.effect);
        Send("SlashEffectOff", c.pos);
        ExpectSheathedAndFree();
    }
}

// A slash clip replaced by another clip never sends its ending: 0.3 s after the sword was drawn
// the timer ends the slash, and the ninja is free again.
TEST_F(MotionRelayTest, TheSwordTimerEndsACutShortSlash) {
    engine::LogCapture log;
    StartSlashRight();
    Frames(15, kDt);  // 0.25 s
    EXPECT_TRUE(relay->isSlash);
    EXPECT_TRUE(Shown(relay->ef_slash_rightObj));
    EXPECT_TRUE(ninja->isMoving);
    // 20 frames since the draw, past the 0.3 s limit.
    Frames(5, kDt);  // 0.33 s
    ExpectSheathedAndFree();
    EXPECT_EQ(log.Count("Slash forced end"), 1);

    Send("SlashEffectOn", 0);
    EXPECT_FALSE(Shown(relay->ef_slash_frontObj)) << "a late event of the cut clip shows nothing";
    // Another 0.5 s would be enough for a repeating timer to log a second time.
    Frames(30, kDt);
    EXPECT_EQ(log.Count("Slash forced end"), 1) << "the timer ran once";
}

TEST_F(MotionRelayTest, DrawingTheSwordAgainRestartsTheTimer) {
    engine::LogCapture log;
    StartSlashRight();
    Frames(12, kDt);  // 0.2 s
    Send("KatanaOn");
    // The first draw is now 24 frames old. Had its timer gone on running, it would have ended the
    // slash at 0.3 s.
    Frames(12, kDt);  // 0.4 s: 0.2 s since the second draw
    EXPECT_TRUE(relay->isSlash);
    EXPECT_EQ(log.Count("Slash forced end"), 0);
    // 20 frames, 0.33 s, since the second draw. A single log line shows that the first timer was
    // replaced and not merely joined by another.
    Frames(8, kDt);
    ExpectSheathedAndFree();
    EXPECT_EQ(log.Count("Slash forced end"), 1);
}

TEST_F(MotionRelayTest, ForcedEndOfASheathedSwordChangesNothing) {
    engine::LogCapture log;
    // The ninja is busy with a feint and not a slash, so a forced end that skipped the check for a
    // drawn sword would clear isMoving under it.
    ninja->isMoving = ninja->isFakeLeft = true;
    Send("ForcedSlashOff");
    EXPECT_EQ(log.Count("Slash forced end"), 0);
    EXPECT_TRUE(ninja->isMoving) << "another move owns the ninja";
    EXPECT_TRUE(Shown(relay->sayaObj));
}

TEST_F(MotionRelayTest, TheForcedEndLeavesAWaterWalkOwningTheNinja) {
    StartSlashRight();
    // The slash flags go with the timer as usual, but isMoving must stay set because the water
    // walk still relies on it.
    ninja->isWaterMove = true;
    Frames(20, kDt);
    EXPECT_FALSE(relay->isSlash);
    EXPECT_FALSE(ninja->isSlashRight);
    EXPECT_TRUE(ninja->isMoving);
}

TEST_F(MotionRelayTest, EventsAreRelayedToTheNinja) {
    ninja->isMoving = ninja->isFakeLeft = true;
    Send("EndFakeLeft");
    EXPECT_FALSE(ninja->isFakeLeft);
    EXPECT_FALSE(ninja->isMoving);

    ninja->isMoving = ninja->isFakeRight = true;
    Send("EndFakeRight");
    EXPECT_FALSE(ninja->isFakeRight);
    EXPECT_FALSE(ninja->isMoving);

    // Two slash flags are set at once, so one EndSlash has to clear both and not just the first it
    // finds.
    ninja->isMoving = ninja->isSlashFront = ninja->isSlashLeft = true;
    Send("EndSlash");
    EXPECT_FALSE(ninja->isSlashFront);
    EXPECT_FALSE(ninja->isSlashLeft);
    EXPECT_FALSE(ninja->isMoving);

    // Both objects start active, so they are hidden first. Otherwise the start event could do
    // nothing and still pass.
    ninja->mizugumoLObj->SetActive(false);
    ninja->mizugumoRObj->SetActive(false);
    Send("StartMizugumo");
    EXPECT_TRUE(ninja->mizugumoLObj->activeSelf());
    EXPECT_TRUE(ninja->mizugumoRObj->activeSelf());
    Send("EndMizugumo");
    EXPECT_FALSE(ninja->mizugumoLObj->activeSelf());
    EXPECT_FALSE(ninja->mizugumoRObj->activeSelf());

    // For these three only the delivery is checked, through the expectation in Send().
    for (const char* landing : {"EndFurosiki", "EndHook", "EndMizugumoJump"})
        Send(landing);
}

}  // namespace
}  // namespace edo
