// The ninja as built into the content folder: the objects the player code looks up by name, the
// states and parameters it plays and sets on the two animators, the events each clip sends, the
// moves the parameters drive, and the effect templates that remove themselves.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "game/player/NinjaMotionController.h"
#include "game/player/NinjaPlayer.h"

namespace {

using engine::Animator;
using engine::GameObject;

// Writes "Name" or "Name:arg" for every animation event the ninja's clips send.
class EventProbe : public engine::Component {
public:
    // Events in the order they arrive, across all handlers. Tests compare the whole sequence, so
    // order and repeats count; whoever reads it clears it first.
    std::vector<std::string> heard;

    // Ties each message name to its handler. The name strings must match the event names in the
    // clips exactly, and a new clip event needs an entry here as well as a handler.
    static void Reflect(engine::TypeBuilder<EventProbe>& b) {
        b.Message("EndFakeLeft", &EventProbe::EndFakeLeft)
            .Message("EndFakeRight", &EventProbe::EndFakeRight)
            .Message("EndSlash", &EventProbe::EndSlash)
            .Message("KatanaOn", &EventProbe::KatanaOn)
            .Message("KatanaOff", &EventProbe::KatanaOff)
            .Message("SlashEffectOn", &EventProbe::SlashEffectOn)
            .Message("SlashEffectOff", &EventProbe::SlashEffectOff)
            .Message("StartMizugumo", &EventProbe::StartMizugumo)
            .Message("EndMizugumo", &EventProbe::EndMizugumo)
            .Message("EndFurosiki", &EventProbe::EndFurosiki)
            .Message("EndHook", &EventProbe::EndHook)
            .Message("EndMizugumoJump", &EventProbe::EndMizugumoJump);
    }

private:
    void EndFakeLeft() { heard.push_back("EndFakeLeft"); }
    void EndFakeRight() { heard.push_back("EndFakeRight"); }
    void EndSlash() { heard.push_back("EndSlash"); }
    void KatanaOn() { heard.push_back("KatanaOn"); }
    void KatanaOff() { heard.push_back("KatanaOff"); }
    // The argument becomes part of the entry, so -1, 0 and 1 tell the left, front and right
    // slashes apart: an argument of -1 is kept as "SlashEffectOn:-1".
    void SlashEffectOn(int pos) { heard.push_back("SlashEffectOn:" + std::to_string(pos)); }
    void SlashEffectOff(int pos) { heard.push_back("SlashEffectOff:" + std::to_string(pos)); }
    void StartMizugumo() { heard.push_back("StartMizugumo"); }
    void EndMizugumo() { heard.push_back("EndMizugumo"); }
    void EndFurosiki() { heard.push_back("EndFurosiki"); }
    void EndHook() { heard.push_back("EndHook"); }
    void EndMizugumoJump() { heard.push_back("EndMizugumoJump"); }
};

// Puts one space between entries and none at the ends, so {"KatanaOn", "SlashEffectOn:0"} gives
// "KatanaOn SlashEffectOn:0". An empty list gives "", which is how the table below writes "no
// events".
std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v)
        s += (s.empty() ? "" : " ") + x;
    return s;
}

// Gives each test a fresh copy of the ninja template with its animators running but its player and
// relay components taken off, so that only the test plays states and sets parameters.
class NinjaContentTest : public edo::test::EngineTest {
protected:
    // Builds the engine on the real content folder. The fatal checks matter here: when one fails,
    // SetUp returns and the framework skips the test body, so the bodies may use the three
    // pointers without checking them.
    void SetUp() override {
        MakeEngine(EDO_CONTENT_DIR);
        // The type is registered before the first probe is added further down, under a name of its
        // own.
        engine::Registry::Register<EventProbe>("NinjaContentEventProbe");
        // The quaternion's first number is w, so (1, 0, 0, 0) means no rotation. The start x of -2
        // is the middle of a lane that spans -4 to 0.
        ninja = world().Instantiate(engine::PrefabCache::Get("Ninja"), glm::vec3(-2, 0, 0),
                                    glm::quat(1, 0, 0, 0));
        ASSERT_NE(ninja, nullptr);
        // These cases check the model and its controllers, without a stage for the player to
        // run on or its sounds; the player's and the relay's own cases drive those.
        auto* player = ninja->GetComponent<edo::NinjaPlayer>();
        ASSERT_NE(player, nullptr);
        // Switched off before it is destroyed, so that it stays idle even if the removal only
        // takes effect later. The relay below gets the same treatment.
        player->SetEnabled(false);
        world().Destroy(player);
        GameObject* model = world().Find("ninjya");
        ASSERT_NE(model, nullptr);
        auto* relay = model->GetComponent<edo::NinjaMotionController>();
        ASSERT_NE(relay, nullptr);
        relay->SetEnabled(false);
        world().Destroy(relay);
        animator = model->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->controller(), nullptr);
        // The probe sits on the object that holds the animator, in the place of the relay just
        // removed, so that it hears what the clips send.
        probe = model->AddComponent<EventProbe>();
        // Runs a frame after the components were swapped, so each test body starts from a model
        // that has been updated once.
        Frames(1);
    }
    static constexpr float kDt = 1.0f / 60.0f;
    // Runs simulated time, not real time. Adding 0.5 rounds to the nearest frame, so 0.5 s is 30
    // frames even if the division comes out slightly under 30; plain truncation would then give
    // 29.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f), kDt); }
    // Looks at layer 0 only. Callers pass the full path because short names repeat: yokoidou_left
    // exists under both LeftMove and FakeLeft.
    bool InState(const Animator* a, const char* fullPath) const {
        return a->GetCurrentAnimatorStateInfo(0).IsName(fullPath);
    }

    // Set in SetUp and owned by the world, not by the fixture.
    GameObject* ninja = nullptr;
    Animator* animator = nullptr;
    EventProbe* probe = nullptr;
};

TEST_F(NinjaContentTest, TheObjectsThePlayerCodeFindsByNameAreThereAndActive) {
    EXPECT_EQ(ninja->tag(), "Player");
    EXPECT_EQ(ninja->layer(), 8);
    // Looked up in the world by name at start-up, which sees active objects only.
    for (const char* name :
         {"ninjya", "Hurosiki", "hook", "body", "face", "hand", "katana_kosi", "pl_kosi_saya"}) {
        SCOPED_TRACE(name);
        GameObject* go = world().Find(name);
        // A failure here ends the whole test, which is what lets the later lines dereference the
        // results for Hurosiki, hook and katana_kosi directly.
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(go->activeInHierarchy());
    }
    // The glider has an animator of its own below the same root, so the order of the children
    // decides which one this search returns. Placing the glider ahead of the model would hand back
    // the wrong animator.
    EXPECT_EQ(ninja->GetComponentInChildren<Animator>(), animator) << "the first animator";
    GameObject* cloth = world().Find("Hurosiki");
    // The player takes the glider's controller from among the children, not the object itself.
    EXPECT_EQ(cloth->GetComponent<Animator>(), nullptr);
    Animator* clothAnimator = cloth->GetComponentInChildren<Animator>();
    ASSERT_NE(clothAnimator, nullptr);
    EXPECT_NE(clothAnimator, animator);
    EXPECT_NE(world().Find("hook")->transform().Find("kagi"), nullptr);

    // The damage blink swaps the shader of these five between the two.
    const engine::Transform* sheathed =
        world().Find("katana_kosi")->transform().Find("pl_kosi_katana/pl_kosi_katana");
    ASSERT_NE(sheathed, nullptr);
    // The sheathed sword's renderer sits two levels below katana_kosi, so it is reached by path;
    // the other four carry theirs on the named object itself.
    const GameObject* blinking[] = {world().Find("body"), world().Find("face"),
                                    world().Find("hand"), sheathed->gameObject(),
                                    world().Find("pl_kosi_saya")};
    for (const GameObject* go : blinking) {
        SCOPED_TRACE(go->name());
        const auto* r = go->GetComponent<engine::Renderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->material.shader, "Custom/VertexColor TransparentCutout");
    }
}

TEST_F(NinjaContentTest, TheObjectsTheSceneWiresUpSitWhereTheProbesNeedThem) {
    // One expected child of the ninja. The path starts below the root, `active` is the object's
    // own switch, and `x` is compared only for triggers, so the 0 in the other rows is not
    // checked.
    struct Placed {
        const char* path;
        bool active;
        bool trigger;
        float x;
    };
    // With the ninja at x -2, the side probes at 4 and -4 stand at x 2 and -6, the middles of the
    // neighbouring lanes.
    const Placed placed[] = {
        {"ninjya/pelvis/mata_L/hiza_L/mizugumoL", false, false, 0},
        {"ninjya/pelvis/mata_R/hiza_R/mizugumoR", false, false, 0},
        {"ninjya/pelvis/mune/kata_R/hiji_R/te_R/katana", false, false, 0},
        {"ninjya/pelvis/mune/kata_L/hiji_L/te_L", true, false, 0},
        {"ef_slash_front", false, false, 0},
        {"ef_slash_left", false, false, 0},
        {"ef_slash_right", false, false, 0},
        {"Slash", false, true, 0},
        {"GroundHeight", true, true, 0},
        {"CheckRight", true, true, 4},
        {"CheckLeft", true, true, -4},
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.path);
        // Searched by path from the root's transform, because the rows marked inactive have to be
        // found too and the world's lookup by name would miss them.
        const engine::Transform* t = ninja->transform().Find(p.path);
        ASSERT_NE(t, nullptr);
        // Tests the object's own flag, not the state inherited from its parents.
        EXPECT_EQ(t->gameObject()->activeSelf(), p.active);
        const auto* box = t->gameObject()->GetComponent<engine::BoxCollider>();
        // True only for a box that exists and is a trigger. A false row therefore accepts both an
        // object without a box and one with a solid box.
        EXPECT_EQ(box != nullptr && box->isTrigger, p.trigger);
        if (p.trigger) {
            EXPECT_FLOAT_EQ(t->localPosition().x, p.x);
        }
    }
    EXPECT_EQ(ninja->transform().Find("Slash")->gameObject()->tag(), "Slash");
    // The ground probes reach from the feet to 1.5 below them.
    for (const char* probeName : {"GroundHeight", "CheckRight", "CheckLeft"}) {
        const auto* box =
            ninja->transform().Find(probeName)->gameObject()->GetComponent<engine::BoxCollider>();
        // The box's edges are its centre plus and minus half its height. A centre at -0.75 with
        // height 1.5 spans exactly 0 to -1.5 and just passes both checks.
        EXPECT_GE(box->center.y + box->size.y / 2, 0.0f) << probeName;
        EXPECT_LE(box->center.y - box->size.y / 2, -1.5f) << probeName;
    }
    const auto* body = ninja->GetComponent<engine::BoxCollider>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isTrigger);
    // A box 1.8 high must be centred at 0.9 for its lower edge to come out at 0.
    EXPECT_NEAR(body->center.y - body->size.y / 2, 0.0f, 1e-5f) << "feet at the origin";
    EXPECT_NEAR(body->size.y, 1.8f, 0.05f);
}

// One state to play and what must follow. `played` may be a short name or a full path; `events` is
// the probe's list as Join writes it.
struct StateCase {
    const char* played;    // as the player code plays it
    const char* fullPath;  // the state that must then be playing
    const char* events;    // sent in the second after it starts
};

// The event text is matched exactly, so an extra event fails a row just as a missing one does.
// EndSlash and KatanaOff stand in no row: hearing either within the second is a failure.
const StateCase kStates[] = {
    {"Base Layer.Idle", "Base Layer.Idle", ""},
    {"Slash.slash_left", "Slash.slash_left", "KatanaOn SlashEffectOn:-1 SlashEffectOff:-1"},
    {"Slash.slash_front", "Slash.slash_front", "KatanaOn SlashEffectOn:0 SlashEffectOff:0"},
    {"Slash.slash_right", "Slash.slash_right", "KatanaOn SlashEffectOn:1 SlashEffectOff:1"},
    {"Slash.Take 001", "Slash.Take 001", "KatanaOn SlashEffectOn:0 SlashEffectOff:0"},
    // The lane change by short name, not the refused move of the same short name.
    {"yokoidou_left", "LeftMove.yokoidou_left", ""},
    {"yokoidou_right", "RightMove.yokoidou_right", ""},
    {"FakeLeft.yokoidou_left", "FakeLeft.yokoidou_left", "EndFakeLeft"},
    {"FakeRight.yokoidou_right", "FakeRight.yokoidou_right", "EndFakeRight"},
    {"Jump.jump_00", "Jump.jump_00", ""},
    {"jump_00", "Jump.jump_00", ""},
    {"Jump.jump_01", "Jump.jump_01", ""},
    {"LeftJump.jump_left_00", "LeftJump.jump_left_00", ""},
    {"LeftJump.jump_left_01", "LeftJump.jump_left_01", ""},
    {"RightJump.jump_right_00", "RightJump.jump_right_00", ""},
    {"RightJump.jump_right_01", "RightJump.jump_right_01", ""},
    {"fly_00", "Base Layer.fly_00", ""},
    {"fly_01", "Base Layer.fly_01", ""},
    {"Base Layer.fly_02", "Base Layer.fly_02", "EndFurosiki"},
    {"hook_00", "Base Layer.hook_00", ""},
    {"Base Layer.hook_02", "Base Layer.hook_02", "EndHook"},
    {"mizugumo_00", "Base Layer.mizugumo_00", "StartMizugumo"},
    {"mizugumo_01", "Base Layer.mizugumo_01", "StartMizugumo"},
    {"mizugumo_02", "Base Layer.mizugumo_02", "EndMizugumo EndMizugumoJump"},
    {"damage", "Base Layer.damage", ""},
    {"death", "Base Layer.death", ""},
    {"bump", "Base Layer.bump", ""},
    {"FallDead.Take 001", "FallDead.Take 001", ""},
    {"WaterDead.Take 001", "WaterDead.Take 001", ""},
    {"Base Layer.goal", "Base Layer.goal", ""},
};

TEST_F(NinjaContentTest, EveryStateThePlayerPlaysResolvesPosesAllPartsAndSendsItsEvents) {
    // Capturing starts before the first parameter is set, and the counts at the end cover all the
    // rows together, so a single warning from any of them fails the test.
    engine::LogCapture logs;
    // Held, so that the glide, the hook pull and the water walk stay in their loops.
    for (const char* held :
         {"JumpFlag", "LeftJumpFlag", "RightJumpFlag", "FlyFlag", "HookFlag", "WaterFlag"})
        animator->SetBool(held, true);
    for (const StateCase& c : kStates) {
        SCOPED_TRACE(c.played);
        // Cleared before Play, not after, so that leftovers of the previous row are dropped but an
        // event sent right at the start of this state is kept.
        probe->heard.clear();
        animator->Play(c.played, 0);
        // Checked before any frame runs: Play has to switch the state at once, and a later
        // transition must not hide a name that resolved to the wrong state.
        EXPECT_TRUE(InState(animator, c.fullPath));
        Seconds(1.0f);
        EXPECT_EQ(Join(probe->heard), c.events);
    }
    EXPECT_EQ(logs.CountAtLevel(engine::LogLevel::Warning), 0);
    EXPECT_EQ(logs.CountAtLevel(engine::LogLevel::Error), 0);
}

TEST_F(NinjaContentTest, BothControllersHaveEveryParameterThePlayerSets) {
    const char* const ninjaParameters[] = {
        "JumpFlag",      "FlyFlag",        "HookFlag",      "WaterFlag",     "SlashRightFlag",
        "SlashLeftFlag", "SlashFrontFlag", "WaterDeadFlag", "FallDeadFlag",  "FallDeadGroundFlag",
        "WallDeadFlag",  "DamageFlag",     "LeftJumpFlag",  "RightJumpFlag", "LeftMoveFlag",
        "RightMoveFlag", "FakeLeftFlag",   "FakeRightFlag"};
    // Parameters are found by the hash of their name. The result is an index, so 0 is a valid find
    // and a negative number means missing.
    for (const char* p : ninjaParameters)
        EXPECT_GE(animator->controller()->FindParameter(Animator::StringToHash(p)), 0) << p;
    const Animator* cloth = world().Find("Hurosiki")->GetComponentInChildren<Animator>();
    ASSERT_NE(cloth, nullptr);
    ASSERT_NE(cloth->controller(), nullptr);
    EXPECT_GE(cloth->controller()->FindParameter(Animator::StringToHash("FlyFlag")), 0);
    EXPECT_GE(cloth->controller()->FindState(0, Animator::StringToHash("Base Layer.hurosiki_01")),
              0);
}

// One move driven by a single parameter, checked twice: at the end of the hold and one second
// after release.
struct MoveCase {
    const char* played;
    const char* flag;  // set true as it is played, false after `held` seconds
    float held;
    const char* whileHeld;  // the state after `held` seconds
    const char* released;   // the state a second after the flag went false
};

// Two kinds of row stand out. slash_front and the refused move reach Idle while their flag is
// still true, so they end by themselves. The fall and death rows expect the same state after
// release as before it, because these must not lead back to the run.
const MoveCase kMoves[] = {
    {"Jump.jump_00", "JumpFlag", 0.5f, "Jump.jump_01", "Base Layer.Idle"},
    {"LeftJump.jump_left_00", "LeftJumpFlag", 0.5f, "LeftJump.jump_left_01", "Base Layer.Idle"},
    {"RightJump.jump_right_00", "RightJumpFlag", 0.5f, "RightJump.jump_right_01",
     "Base Layer.Idle"},
    {"fly_00", "FlyFlag", 1.0f, "Base Layer.fly_01", "Base Layer.Idle"},
    {"hook_00", "HookFlag", 1.0f, "Base Layer.hook_01", "Base Layer.Idle"},
    {"mizugumo_00", "WaterFlag", 1.0f, "Base Layer.mizugumo_walk", "Base Layer.Idle"},
    {"mizugumo_01", "WaterFlag", 1.0f, "Base Layer.mizugumo_walk", "Base Layer.Idle"},
    {"Slash.Take 001", "WaterFlag", 0.5f, "Base Layer.mizugumo_walk", "Base Layer.Idle"},
    {"Slash.slash_front", "SlashFrontFlag", 0.5f, "Base Layer.Idle", "Base Layer.Idle"},
    {"FakeRight.yokoidou_right", "FakeRightFlag", 0.5f, "Base Layer.Idle", "Base Layer.Idle"},
    {"damage", "JumpFlag", 0.5f, "Jump.jump_01", "Base Layer.Idle"},
    {"FallDead.Take 001", "FallDeadGroundFlag", 0.5f, "FallDead.Take 002", "FallDead.Take 002"},
    {"death", "DamageFlag", 2.0f, "Base Layer.death", "Base Layer.death"},
};

TEST_F(NinjaContentTest, TheParametersCarryEachMoveThroughAndBackToTheRun) {
    for (const MoveCase& c : kMoves) {
        SCOPED_TRACE(c.played);
        // Starts each row from Idle. The row before may have ended in a state it never leaves, as
        // the fall does in "FallDead.Take 002".
        animator->Play("Base Layer.Idle");
        Frames(1);
        animator->Play(c.played);
        // Set with no frame in between, so the first update after Play already sees the flag. A
        // frame without it could let the move leave for Idle early.
        animator->SetBool(c.flag, true);
        Seconds(c.held);
        EXPECT_TRUE(InState(animator, c.whileHeld));
        // Besides testing the release, this leaves no flag set for the next row.
        animator->SetBool(c.flag, false);
        Seconds(1.0f);
        EXPECT_TRUE(InState(animator, c.released));
    }
}

TEST_F(NinjaContentTest, TheClothOpensWhileGlidingAndFoldsAway) {
    Animator* cloth = world()
                          .Find("Hurosiki")
                          ->transform()
                          .Find("hurosiki_model")
                          ->gameObject()
                          ->GetComponent<Animator>();
    // The x scale of this part measures how far the cloth is open: under 0.05 counts as folded,
    // about 1 as fully spread.
    const engine::Transform* canopy = cloth->gameObject()->transform().Find("nuno");
    ASSERT_NE(canopy, nullptr);
    EXPECT_LT(canopy->localScale().x, 0.05f);
    cloth->SetBool("FlyFlag", true);
    // Half a second, 30 frames, must be enough both to open fully and to settle in hurosiki_02.
    Seconds(0.5f);
    EXPECT_TRUE(InState(cloth, "Base Layer.hurosiki_02"));
    EXPECT_NEAR(canopy->localScale().x, 1.0f, 0.05f);
    cloth->SetBool("FlyFlag", false);
    Seconds(0.5f);
    EXPECT_TRUE(InState(cloth, "Base Layer.hurosiki_00"));
    EXPECT_LT(canopy->localScale().x, 0.05f);
    // Played while FlyFlag is still false from above. Within 0.1 s, 6 frames, the cloth must
    // already have moved on to hurosiki_03.
    cloth->Play("hurosiki_01");
    Seconds(0.1f);
    EXPECT_TRUE(InState(cloth, "Base Layer.hurosiki_03")) << "folds again without the flag";
}

TEST_F(NinjaContentTest, EachEffectTemplatePlaysOutAndRemovesItself) {
    for (const char* name :
         {"EffectSlash", "EffectLanding", "EffectSplash", "EffectPickup", "EffectDamage"}) {
        SCOPED_TRACE(name);
        // Held through a Ref, which turns false once the object is gone. A plain pointer could not
        // show that and would be left dangling.
        engine::Ref<GameObject> fx = world().Instantiate(engine::PrefabCache::Get(name),
                                                         glm::vec3(0, 0, 5), glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(fx);
        // Shows that the effect outlives its first frames; without this, a template that vanished
        // at once would pass the last check.
        Frames(2);
        EXPECT_TRUE(fx) << "still playing";
        // Another 90 frames, the longest an effect may take to remove itself.
        Seconds(1.5f);
        EXPECT_FALSE(fx);
    }
}

}  // namespace
