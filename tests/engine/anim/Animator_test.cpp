// The Animator over frames: poses of the parts, loops and clips played once, transitions,
// playing states by name, parameters, layers, missing parts, switching off, scene fields and
// copies.
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace {

using engine::Animator;
using engine::GameObject;

// Builds small animated objects, runs frames of fixed length over them and compares the state,
// normalized time and part poses with worked-out numbers. Make assembles an object with the parts
// Body and Body/Arm and leaves them in root, body and arm, Frames moves the world on, and StateOf
// and Nt read the animator back. Tests that loop over cases destroy the object and run a frame of
// zero length between cases, so that the next one starts with a fresh animator and no animation
// time passes.
class AnimatorTest : public edo::test::EngineTest {
protected:
    // Exact in binary, so that frame sums land exactly on key and exit times.
    static constexpr float kDt = 0.125f;

    // A root with Body and Body/Arm, animated by the named fixture controller.
    Animator* Make(const char* controller, const char* name = "Runner") {
        // Overwrites root, body and arm, so a test that makes a second object must first save the
        // pointers it still needs. The parts exist before the controller is set, because an
        // animator looks its parts up once and does not notice later ones without Rebind.
        root = world().CreateGameObject(name);
        body = Child(root, "Body");
        arm = Child(body, "Arm");
        Animator* a = root->AddComponent<Animator>();
        a->SetController(controller);
        return a;
    }
    GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = world().CreateGameObject(name);
        go->transform().SetParent(&parent->transform(), false);
        return go;
    }
    // The full path of the state playing on a layer, read back through its hash.
    static std::string StateOf(const Animator* a, int layer = 0) {
        // The info carries hashes but no names, so the path is found by comparing hashes over the
        // layer's states. The animator must have a controller and the layer must exist in it, as
        // both are used unchecked; a hash that matches no state gives "?".
        const auto info = a->GetCurrentAnimatorStateInfo(layer);
        for (const auto& s : a->controller()->layers[static_cast<size_t>(layer)].states)
            if (s.fullPathHash == info.fullPathHash) return s.fullPath;
        return "?";
    }
    static float Nt(const Animator* a, int layer = 0) {
        return a->GetCurrentAnimatorStateInfo(layer).normalizedTime;
    }

    // These belong to the world and point at the objects of the latest Make. They are not cleared
    // when a test destroys root, so they must not be used again until the next Make.
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* arm = nullptr;
};

TEST_F(AnimatorTest, PlaysTheDefaultStateAndPosesThePartsFromItsClip) {
    Animator* a = Make("Moves");
    EXPECT_EQ(StateOf(a), "Base Layer.Idle") << "before the first frame";
    Frames(2, kDt);
    EXPECT_EQ(StateOf(a), "Base Layer.Idle");
    EXPECT_FLOAT_EQ(Nt(a), 0.25f);
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, 0.25f);
    const auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_TRUE(info.loop);
}

// Normalized time keeps counting passes, while the pose depends on the kind of clip. Ten frames of
// 0.125 s give 1.25: the looping Idle is posed at the fraction 0.25, while a clip played once
// stays at its end.
TEST_F(AnimatorTest, ALoopWrapsItsPoseAndAClipPlayedOnceHoldsItsLastPose) {
    struct Case {
        const char* state;
        float speed;
        int frames;
        float y;   // Body's height: the "rise" clip climbs 0 to 1 over its second
        float nt;  // grows past 1 either way
    };
    // Time per frame is 0.125 times the animator's speed times the state's speed. Idle at speed 2
    // gets 5 x 0.25 = 1.25; Rush at speed 1 has its own factor of 2, so 7 frames give 1.75 while
    // the height stays at 1.
    const Case cases[] = {
        {"Idle", 1.0f, 10, 0.25f, 1.25f},  // second pass of the loop
        {"Idle", 2.0f, 5, 0.25f, 1.25f},   // the animator's speed
        {"Idle", -1.0f, 4, 0.0f, 0.0f},    // a negative speed holds
        {"Rush", 1.0f, 2, 0.5f, 0.5f},     // the state's own speed of 2
        {"Rush", 1.0f, 4, 1.0f, 1.0f},     // at the end
        {"Rush", 1.0f, 7, 1.0f, 1.75f},    // played once: holds the end
    };
    for (const Case& c : cases) {
        Animator* a = Make("Moves");
        a->speed = c.speed;
        // Play comes after the speed is set and before any frame runs, so the frames are counted
        // from normalized time 0.
        a->Play(c.state);
        Frames(c.frames, kDt);
        EXPECT_FLOAT_EQ(body->transform().localPosition().y, c.y) << c.state << " x" << c.speed;
        EXPECT_FLOAT_EQ(Nt(a), c.nt) << c.state << " x" << c.speed;
        world().Destroy(root);
        // A frame of zero length lets the world run once after the Destroy without adding
        // animation time.
        Frames(1, 0.0f);
    }
}

// A state is left when its conditions hold and its exit time, if it has one, has been reached; the
// new state then starts at 0, with no time carried over from the old one. In these scenarios Jump
// and Hurt gain 0.25 of normalized time per frame, Idle and Sway 0.125.
TEST_F(AnimatorTest, TransitionsFollowBoolsExitTimesAndAnyState) {
    // Runs act, then the frames, then compares. The steps of a scenario share one animator, so
    // each step goes on from the state, time and parameters the last one left.
    struct Step {
        std::function<void(Animator&)> act;
        int frames;
        const char* state;
        float nt;
    };
    auto none = [](Animator&) {};
    // The inner lambda must capture by value: p and v are gone once the outer one returns. Copying
    // the pointer is enough, as the names passed in are string literals.
    auto set = [](const char* p, bool v) { return [=](Animator& a) { a.SetBool(p, v); }; };
    auto play = [](const char* s) { return [=](Animator& a) { a.Play(s); }; };
    struct Scenario {
        const char* what;
        std::vector<Step> steps;
    };
    // The Sway rows rely on Crouch being true by default, which keeps Sway from leaving until a
    // step clears it. Its exit point is looked for in the current pass: at 1.125 the point met in
    // the first pass no longer counts, so the state stays through 1.375 and leaves at 1.5. Cleared
    // at 0.75, where this pass is already beyond the point, it leaves on the next frame.
    const Scenario scenarios[] = {
        {"no move while the bool is false", {{none, 3, "Base Layer.Idle", 0.375f}}},
        {"immediate on a bool, in the same frame", {{set("Jump", true), 1, "Base Layer.Jump", 0}}},
        {"exit time 1 waits for the clip to play through",
         {{play("Jump"), 3, "Base Layer.Jump", 0.75f}, {none, 1, "Base Layer.Idle", 0}}},
        {"one transition per frame: back to Idle, then Jump again the next frame",
         {{set("Jump", true), 1, "Base Layer.Jump", 0},
          {none, 4, "Base Layer.Idle", 0},
          {none, 1, "Base Layer.Jump", 0}}},
        {"any state, from wherever, and not again while it plays",
         {{play("Jump"), 1, "Base Layer.Jump", 0.25f},
          {set("Hurt", true), 1, "Base Layer.Hurt", 0},
          {none, 8, "Base Layer.Hurt", 2.0f},
          {set("Hurt", false), 1, "Base Layer.Idle", 0}}},
        {"exit time and conditions wait for each other",
         {{set("Hurt", true), 1, "Base Layer.Hurt", 0},
          {set("Hurt", false), 3, "Base Layer.Hurt", 0.75f},
          {none, 1, "Base Layer.Idle", 0}}},
        {"an exit time below 1 on a loop is met in a later pass",
         {{play("Sway"), 9, "Base Layer.Sway", 1.125f},
          {set("Crouch", false), 2, "Base Layer.Sway", 1.375f},
          {none, 1, "Base Layer.Idle", 0}}},
        {"a long frame over the exit point and the end of the pass leaves",
         {{play("Sway"), 3, "Base Layer.Sway", 0.375f},
          {[](Animator& a) {
               // At speed 6 one frame covers 0.75, from 0.375 to 1.125. The exit point is crossed
               // but the new fraction is 0.125, before that point, so comparing the fraction alone
               // would miss the exit.
               a.speed = 6.0f;
               a.SetBool("Crouch", false);
           },
           1, "Base Layer.Idle", 0}}},
        {"an exit time below 1 already passed in this pass leaves at once",
         {{play("Sway"), 6, "Base Layer.Sway", 0.75f},
          {set("Crouch", false), 1, "Base Layer.Idle", 0}}},
    };
    for (const Scenario& s : scenarios) {
        // A new animator for each scenario, since parameters and the changed speed would otherwise
        // carry over.
        Animator* a = Make("Moves");
        for (size_t i = 0; i < s.steps.size(); ++i) {
            s.steps[i].act(*a);
            Frames(s.steps[i].frames, kDt);
            EXPECT_EQ(StateOf(a), s.steps[i].state) << s.what << ", step " << i;
            EXPECT_FLOAT_EQ(Nt(a), s.steps[i].nt) << s.what << ", step " << i;
        }
        world().Destroy(root);
        Frames(1, 0.0f);
    }
}

// The pose must be taken after the transitions are resolved. Idle would have put Body at 0.125 in
// this frame; the height of 2 shows that the old state's pose is not left standing for a frame.
TEST_F(AnimatorTest, ANewStateIsPosedInTheFrameItIsEntered) {
    Animator* a = Make("Moves");
    a->SetBool("Jump", true);
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, 2.0f) << "the Jump clip at time 0";
}

TEST_F(AnimatorTest, PlayFindsStatesByFullPathShortNameOrHash) {
    struct Case {
        std::function<void(Animator&)> play;
        const char* what;
        const char* state;
    };
    // A full path begins with the layer's name or with a group's, so "Jump.jump_01" has no "Base
    // Layer" in front. "Jump" alone is both a state's short name and a group's name, and must pick
    // the state.
    const Case cases[] = {
        {[](Animator& a) { a.Play("Base Layer.Rush"); }, "full path", "Base Layer.Rush"},
        {[](Animator& a) { a.Play("Rush"); }, "short name", "Base Layer.Rush"},
        {[](Animator& a) { a.Play(Animator::StringToHash("Base Layer.Rush")); }, "hash",
         "Base Layer.Rush"},
        {[](Animator& a) { a.Play("Jump.jump_01"); }, "a group's path", "Jump.jump_01"},
        {[](Animator& a) { a.Play("jump_01"); }, "a group state's short name", "Jump.jump_01"},
        {[](Animator& a) { a.Play("Jump"); }, "a short name that also names a group",
         "Base Layer.Jump"},
        {[](Animator& a) { a.Play("Rush", 0); }, "on a given layer", "Base Layer.Rush"},
    };
    for (const Case& c : cases) {
        Animator* a = Make("Moves");
        // One frame first, so that Idle stands at 0.125 and a time of 0 afterwards can come only
        // from Play.
        Frames(1, kDt);
        c.play(*a);
        // Read without running a frame: Play switches the state at once and does not wait for the
        // next update.
        EXPECT_EQ(StateOf(a), c.state) << c.what;
        EXPECT_FLOAT_EQ(Nt(a), 0.0f) << c.what << ": at once, from the start";
        world().Destroy(root);
        Frames(1, 0.0f);
    }
}

// Playing the current state again is not ignored. Idle goes from 0.375 back to 0, and the next
// frame brings both time and height to 0.125, as after a first start.
TEST_F(AnimatorTest, PlayRestartsAStateThatIsAlreadyPlaying) {
    Animator* a = Make("Moves");
    Frames(3, kDt);
    ASSERT_FLOAT_EQ(Nt(a), 0.375f);
    a->Play("Idle");
    EXPECT_FLOAT_EQ(Nt(a), 0.0f);
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(Nt(a), 0.125f);
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, 0.125f);
}

TEST_F(AnimatorTest, PlayOfAnUnknownStateIsLoggedOnceAndChangesNothing) {
    Animator* a = Make("Moves");
    Frames(2, kDt);
    // Opened after the set-up, so that what it holds comes from the Play calls below.
    engine::LogCapture log;
    a->Play("Base Layer.Fly");
    a->Play("Base Layer.Fly");
    // The state exists but the layer does not; this too must leave Idle running at its 0.25.
    a->Play("Rush", 5);
    EXPECT_EQ(log.Count("no state 'Base Layer.Fly'"), 1);
    EXPECT_EQ(StateOf(a), "Base Layer.Idle");
    EXPECT_FLOAT_EQ(Nt(a), 0.25f);
}

TEST_F(AnimatorTest, StateInfoAnswersToItsFullPathAndShortName) {
    Animator* a = Make("Moves");
    a->Play("Jump.jump_01");
    const auto info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Jump.jump_01"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("jump_01"));
    EXPECT_TRUE(info.IsName("Jump.jump_01"));
    EXPECT_TRUE(info.IsName("jump_01"));
    // Only the state's own full path or its bare short name matches. A path with the wrong prefix
    // does not, nor does the group's name on its own.
    EXPECT_FALSE(info.IsName("Base Layer.jump_01"));
    EXPECT_FALSE(info.IsName("Jump"));
    EXPECT_FALSE(info.loop);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    // A layer that does not exist gives an info with hash 0 instead of failing, so callers can
    // tell it from a playing state.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).fullPathHash, 0u) << "no such layer";
}

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndAreSetByNameOrId) {
    Animator* a = Make("Moves");
    EXPECT_FALSE(a->GetBool("Jump"));
    // Crouch is true in the controller, which shows that the start values come from there and are
    // not simply false.
    EXPECT_TRUE(a->GetBool("Crouch"));
    a->SetBool("Jump", true);
    EXPECT_TRUE(a->GetBool("Jump"));
    EXPECT_TRUE(a->GetBool(Animator::StringToHash("Jump")));
    a->SetBool(Animator::StringToHash("Crouch"), false);
    EXPECT_FALSE(a->GetBool("Crouch"));

    engine::LogCapture log;
    // A misspelt name must not create the parameter: reading it back still gives false, and
    // repeating the call adds no second line to the log.
    a->SetBool("Jmp", true);
    a->SetBool("Jmp", true);
    EXPECT_FALSE(a->GetBool("Jmp"));
    EXPECT_EQ(log.Count("no parameter 'Jmp'"), 1) << "logged once per controller";
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOncePerControllerWhateverObjectOrFormTheyCameIn) {
    // Two objects share "Moves"; "Layers" is another controller with the same gaps.
    Animator* animators[] = {Make("Moves", "A"), Make("Moves", "B"), Make("Layers", "C")};
    engine::LogCapture log;
    const uint32_t hash = Animator::StringToHash("Jmp");
    for (Animator* a : animators) {
        // The name goes first, so that the hash which follows is recognised as a problem already
        // reported.
        a->SetBool("Jmp", true);
        a->SetBool(hash, true);
        a->GetBool("Jmp");
        a->Play("Jmp");
        a->Play(hash);
    }
    struct Row {
        const char* line;
        int count;
    };
    const Row rows[] = {
        {"animator controller 'Moves' on 'A': no parameter 'Jmp'", 1},
        {"animator controller 'Layers' on 'C': no parameter 'Jmp'", 1},
        {"animator controller 'Moves' on 'A': no state 'Jmp' to play", 1},
        {"animator controller 'Layers' on 'C': no state 'Jmp' to play", 1},
        {"with hash", 0},  // the hash of a name already reported is the same problem
        {"on 'B'", 0},     // another object of a controller already reported
    };
    for (const Row& r : rows)
        EXPECT_EQ(log.Count(r.line), r.count) << r.line;
    // Fifteen calls, but one line for the parameter and one for the state on each of two
    // controllers: 2 x 2 = 4. Counting the whole level also catches a warning whose text fits none
    // of the rows.
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Warning), 4);
}

// Layers are combined track by track, not as whole poses. The upper layer has a track for the
// arm's rotation and wins there with 90 degrees; the arm's position and Body's height still come
// from the base layer.
TEST_F(AnimatorTest, ALaterLayerOverridesTheTracksItHasAndLeavesTheRest) {
    Animator* a = Make("Layers");
    EXPECT_EQ(a->layerCount(), 2);
    Frames(1, kDt);
    // Reads the transform at each call, so the same check works before and after the state
    // changes.
    auto euler = [&] { return arm->transform().localEulerAngles(); };
    EXPECT_NEAR(euler().z, 90.0f, 1e-3f) << "the upper layer's rotation";
    EXPECT_FLOAT_EQ(arm->transform().localPosition().x, 1.0f) << "the base layer's position";
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, 1.0f);
    EXPECT_EQ(StateOf(a, 1), "Upper.Wave");

    // No layer is given, so the path alone has to lead to layer 1 and leave layer 0 as it is.
    a->Play("Upper.Rest");
    Frames(1, kDt);
    EXPECT_EQ(StateOf(a, 1), "Upper.Rest");
    EXPECT_EQ(StateOf(a, 0), "Base Layer.Pose") << "the base layer plays on";
    // Rest drives no tracks, so the arm falls back to the 10 degrees below it and does not keep
    // the 90 from Wave.
    EXPECT_NEAR(euler().z, 10.0f, 1e-3f) << "an empty state animates nothing";
}

TEST_F(AnimatorTest, AMissingPartIsLoggedOnceAndSkipped) {
    // Opened before the controllers are set, so that the report is caught whether it comes on
    // setting one or in the first frame.
    engine::LogCapture log;
    Animator* first = Make("Hatless", "First");
    // The second Make replaces body, so the first object's part is kept here for the checks and
    // the Destroy below.
    GameObject* firstBody = body;
    Make("Hatless", "Second");
    Frames(2, kDt);
    EXPECT_EQ(log.Count("animator controller 'Hatless': 'First' has no part 'Body/Hat'"), 1);
    EXPECT_EQ(log.Count("has no part"), 1) << "once per controller and part";
    EXPECT_FLOAT_EQ(firstBody->transform().localPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, 5.0f);

    // Removes a part that the first animator has already found. It must drop out of the animation
    // without disturbing the state.
    world().Destroy(firstBody);
    Frames(2, kDt);
    EXPECT_EQ(StateOf(first), "Base Layer.Idle") << "a part that goes away is skipped";
}

TEST_F(AnimatorTest, RebindFindsPartsAddedLater) {
    root = world().CreateGameObject("Late");
    Animator* a = root->AddComponent<Animator>();
    a->SetController("Hatless");
    // The frame makes the animator look for its parts while Body does not exist yet. Without it,
    // the part added next could be found in the ordinary way and Rebind would prove nothing.
    Frames(1, kDt);
    GameObject* lateBody = Child(root, "Body");
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(lateBody->transform().localPosition().y, 0.0f) << "bound once, not per frame";
    // The search for parts runs again here, and the next frame moves Body from 0 to the clip's 5.
    a->Rebind();
    Frames(1, kDt);
    EXPECT_FLOAT_EQ(lateBody->transform().localPosition().y, 5.0f);
}

// Switching off freezes the pose; switching on again starts over. Both ways of switching, by
// object and by component, must give the same result.
TEST_F(AnimatorTest, SwitchedOffItHoldsStillAndComesBackInItsDefaults) {
    for (int kind = 0; kind < 2; ++kind) {
        Animator* a = Make("Moves");
        a->SetBool("Jump", true);
        // The first frame takes the transition to Jump and the second moves into it, so state,
        // time and parameter all differ from their defaults before the switch.
        Frames(2, kDt);
        ASSERT_EQ(StateOf(a), "Base Layer.Jump");
        const char* what = kind == 0 ? "object deactivated" : "animator disabled";
        auto toggle = [&](bool on) {
            if (kind == 0)
                root->SetActive(on);
            else
                a->SetEnabled(on);
        };
        toggle(false);
        const float y = body->transform().localPosition().y;
        Frames(3, kDt);
        EXPECT_FLOAT_EQ(body->transform().localPosition().y, y) << what;
        toggle(true);
        // Checked before another frame runs, so the reset has to happen in the switching on
        // itself.
        EXPECT_EQ(StateOf(a), "Base Layer.Idle") << what;
        EXPECT_FLOAT_EQ(Nt(a), 0.0f) << what;
        EXPECT_FALSE(a->GetBool("Jump")) << what;
        world().Destroy(root);
        Frames(1, 0.0f);
    }
}

TEST_F(AnimatorTest, SceneFieldsNameTheControllerAndTheSpeed) {
    struct Case {
        const char* component;
        bool loads;
        bool hasController;
        int failures;
    };
    // An unknown controller name still loads, but without a controller and with one content
    // failure counted. A value of the wrong type fails the whole scene with an error and counts
    // none. Leaving the field out is allowed.
    const Case cases[] = {
        {R"({"type": "Animator", "controller": "Moves", "speed": 0.5})", true, true, 0},
        {R"({"type": "Animator", "controller": "Nope"})", true, false, 1},
        {R"({"type": "Animator", "controller": 3})", false, false, 0},
        {R"({"type": "Animator"})", true, false, 0},
    };
    for (const Case& c : cases) {
        // The count is a running total, so each case looks at the difference.
        const int before = engine::ContentFailures::count();
        std::vector<GameObject*> roots;
        std::string error;
        const std::string text = std::string(R"({"objects": [{"name": "Actor", "components": [)") +
                                 c.component + R"(], "children": [{"name": "Body"}]}]})";
        const bool loaded = engine::SceneLoader::ParseScene(text, "scenes/Test.json", roots, error);
        EXPECT_EQ(loaded, c.loads) << c.component << ": " << error;
        EXPECT_EQ(engine::ContentFailures::count() - before, c.failures) << c.component;
        if (!loaded) {
            EXPECT_NE(error.find("Animator"), std::string::npos) << error;
            EXPECT_NE(error.find("controller"), std::string::npos) << error;
            continue;
        }
        world().Adopt(roots, world().BeginScene());
        Animator* a = roots[0]->GetComponent<Animator>();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->controller() != nullptr, c.hasController) << c.component;
        // Run for the animators without a controller as well, which must get through frames with
        // nothing to play.
        Frames(2, kDt);
        if (c.hasController) {
            // Two frames of 0.125 s at speed 0.5 give 0.125.
            EXPECT_FLOAT_EQ(Nt(a), 0.125f) << "at half speed";
            EXPECT_FLOAT_EQ(roots[0]->transform().Find("Body")->localPosition().y, 0.125f);
        }
        world().Destroy(roots[0]);
        Frames(1, 0.0f);
    }
}

// The copy shares the controller and takes over the speed, but keeps its own state and moves its
// own parts. With speed 2, Idle on the original moves 0.25 in one frame, while Rush on the copy
// moves 0.125 x 2 x 2 = 0.5.
TEST_F(AnimatorTest, ACopyAnimatesItsOwnPartsFromItsOwnState) {
    Animator* a = Make("Moves");
    a->speed = 2.0f;
    GameObject* copy = world().Instantiate(root);
    Animator* b = copy->GetComponent<Animator>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->controller(), a->controller());
    EXPECT_FLOAT_EQ(b->speed, 2.0f);
    b->Play("Rush");
    Frames(1, kDt);
    EXPECT_EQ(StateOf(a), "Base Layer.Idle");
    EXPECT_EQ(StateOf(b), "Base Layer.Rush");
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, 0.25f);
    EXPECT_FLOAT_EQ(copy->transform().Find("Body")->localPosition().y, 0.5f);
}

}  // namespace
