// The enemies and hazards as built into the content folder: every template loads with the tag the
// respawn restores it by and the component the stage flow reads; the objects the enemies' code
// finds by name and the references their templates wire up are there; every controller holds
// the states the code plays or compares, the parameters it sets and the events it listens for;
// and the throw and slash clips reach the enemies through their relays, frame by frame.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/Burst.h"
#include "game/enemies/Dart.h"
#include "game/enemies/EmCyouninMotionController.h"
#include "game/enemies/EmNinjaMotionController.h"
#include "game/enemies/EmSamuraiMotionController.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyCyounin.h"
#include "game/enemies/EnemyNinja.h"
#include "game/enemies/EnemySamurai.h"
#include "game/enemies/EnemySyariki.h"
#include "game/enemies/Tokuri.h"
#include "game/enemies/Yuoke.h"
#include "game/player/MoveCheckCollision.h"
#include "game/player/NinjaPlayer.h"
#include "game/visual/SimpleEffect.h"

namespace edo {
namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;

// A half turn about the vertical axis: +z becomes -z and +x becomes -x. Make uses it by default,
// so an enemy placed up the course faces back toward lower z.
const glm::quat kTurned = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
// No rotation; glm's quaternion constructor takes w first.
const glm::quat kUnturned(1, 0, 0, 0);

// The names of the events a state's clip sends, in time order.
std::string EventsOf(const AnimatorController& c, const std::string& fullPath) {
    const int s = c.FindState(0, engine::AnimatorNameHash(fullPath));
    // A text no clip can produce. An empty string would look the same as a state that is present
    // but sends no events.
    if (s < 0) return "(no state)";
    const engine::AnimatorState& st = c.layers[0].states[static_cast<size_t>(s)];
    std::string out;
    // The state's clip number is used as an index straight away, so a state looked up here must
    // have a clip.
    for (const engine::AnimationEvent& e : c.clips[static_cast<size_t>(st.clip)].events)
        out += (out.empty() ? "" : " ") + engine::MessageName(e.message);
    return out;
}

// The lookup goes by hash, so the stored name is compared as well; another parameter with the same
// hash would not pass.
bool HasParameter(const AnimatorController& c, const char* name) {
    const int p = c.FindParameter(engine::AnimatorNameHash(name));
    return p >= 0 && c.parameters[static_cast<size_t>(p)].name == name;
}

class EnemyContentTest : public test::EngineTest {
protected:
    // Starts the engine on the built content without loading a scene, so each test puts what it
    // needs into an otherwise empty world.
    void SetUp() override { MakeEngine(EDO_CONTENT_DIR); }

    // A copy of a template in the world, not stepped yet.
    GameObject* Make(const char* name, glm::vec3 at = {0, 0, 10}, glm::quat rot = kTurned) {
        engine::PrefabRef ref = engine::PrefabCache::Get(name);
        // A missing template comes back as null, which lets the caller's assertion report it
        // instead of crashing in Instantiate.
        if (!ref) return nullptr;
        return world().Instantiate(ref, at, rot);
    }
    // The player as the enemies find it, with its own behaviour off: it stands still.
    GameObject* StillPlayer(glm::vec3 at) {
        GameObject* ninja = Make("Ninja", at, kUnturned);
        if (!ninja) return nullptr;
        // Just the NinjaPlayer component is switched off. The object stays in the world, so it can
        // still serve as a target.
        ninja->GetComponent<NinjaPlayer>()->SetEnabled(false);
        return ninja;
    }
    static constexpr float kDt = 1.0f / 60.0f;
    // Turns a time into whole frames, rounding to the nearest: 0.45 s is 27 frames. Without the
    // added half, a quotient a hair under 27 would be cut down to 26.
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f), kDt); }
    // Reads animator layer 0. The part before the dot in a path such as "Throw.throw" belongs to
    // the state's full path and does not pick another layer.
    static bool InState(const Animator* a, const char* fullPath) {
        return a->GetCurrentAnimatorStateInfo(0).IsName(fullPath);
    }
};

TEST_F(EnemyContentTest, EveryTemplateLoadsWithTheTagTheRespawnRestoresItBy) {
    struct Case {
        const char* name;
        const char* tag;
    };
    // Tags are shared between templates: the three ninjas have one, the six townsfolk another, and
    // the samurai and the puller a third.
    const Case cases[] = {
        {"EnemyNinja", "EmNinja"},        {"EnemyNinjaAo", "EmNinja"},
        {"EnemyNinjaKi", "EmNinja"},      {"EnemyCyouninM", "EmCyounin"},
        {"EnemyCyouninM1", "EmCyounin"},  {"EnemyCyouninF", "EmCyounin"},
        {"EnemyCyouninF1", "EmCyounin"},  {"EnemyKoshimotoA", "EmCyounin"},
        {"EnemyKoshimotoB", "EmCyounin"}, {"EnemySamurai", "EmOther"},
        {"EnemySyariki", "EmOther"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PrefabRef ref = engine::PrefabCache::Get(c.name);
        ASSERT_TRUE(ref);
        GameObject* root = ref.root();
        EXPECT_EQ(root->name(), c.name);
        EXPECT_EQ(root->tag(), c.tag);
        EXPECT_NE(root->GetComponent<EnemyBase>(), nullptr);
        // The enemies' own volumes never stop a ray, not even another enemy's placement ray.
        std::vector<engine::Collider*> colliders;
        // The whole hierarchy is searched, so swords, probes and carts are held to the same rule
        // as the body.
        root->GetComponentsInChildren(colliders, true);
        for (const engine::Collider* col : colliders) {
            SCOPED_TRACE(col->gameObject()->name());
            EXPECT_TRUE(col->isTrigger);
            // Layer 2 is the one the stage scenes name "Ignore Raycast".
            EXPECT_EQ(col->gameObject()->layer(), 2);
        }
    }
}

TEST_F(EnemyContentTest, EveryPartAControllerAnimatesIsThereInItsTemplate) {
    for (const char* name : {"EnemyNinja", "EnemyNinjaAo", "EnemyNinjaKi", "EnemyCyouninM",
                             "EnemyCyouninM1", "EnemyCyouninF", "EnemyCyouninF1", "EnemyKoshimotoA",
                             "EnemyKoshimotoB", "EnemySamurai", "EnemySyariki", "Bomb", "Burst"}) {
        SCOPED_TRACE(name);
        GameObject* go = Make(name);
        ASSERT_NE(go, nullptr);
        std::vector<Animator*> animators;
        go->GetComponentsInChildren(animators, true);
        // Without this, a template that had lost its animators would pass by looping over nothing.
        ASSERT_FALSE(animators.empty());
        for (const Animator* a : animators) {
            ASSERT_NE(a->controller(), nullptr) << a->gameObject()->name();
            // Part paths are resolved from the object that carries the animator, not from the
            // template's root, so renaming or moving a part beneath it breaks the match.
            for (const std::string& path : a->controller()->partPaths)
                EXPECT_NE(a->gameObject()->transform().Find(path), nullptr) << path;
        }
    }
}

TEST_F(EnemyContentTest, TheEnemyNinjaCarriesWhatItsCodeFindsAndItsTemplateWires) {
    struct Case {
        const char* name;
        bool ao, ki;
        const char* thrown;
    };
    // The two flags are never set together here: the plain ninja has neither, and just the one
    // marked ki throws a bomb in place of a dart.
    const Case cases[] = {{"EnemyNinja", false, false, "Dart"},
                          {"EnemyNinjaAo", true, false, "Dart"},
                          {"EnemyNinjaKi", false, true, "Bomb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Make(c.name);
        ASSERT_NE(go, nullptr);
        auto* ninja = go->GetComponent<EnemyNinja>();
        ASSERT_NE(ninja, nullptr);
        EXPECT_EQ(ninja->isAo, c.ao);
        EXPECT_EQ(ninja->isKi, c.ki);
        // The body the player's sword and body meet, under a Rigidbody as it moves.
        auto* body = go->GetComponent<engine::BoxCollider>();
        ASSERT_NE(body, nullptr);
        // A box's size is its full extent, hence twice the half width.
        EXPECT_FLOAT_EQ(body->size.x, 2 * EnemyBase::kVolumeHalfWidth);
        EXPECT_NE(go->GetComponent<engine::Rigidbody>(), nullptr);

        GameObject* mesh = EnemyBase::FindDescendant(go, "EM_ninjya");
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->transform().parent(), &go->transform());
        // The search for an animator in the children returns the first one it meets. The ki ninja
        // has a second on its held bomb, so the body's has to come earlier or code using this
        // search would drive the bomb.
        EXPECT_EQ(go->GetComponentInChildren<Animator>(), mesh->GetComponent<Animator>())
            << "the body's animator comes first";
        ASSERT_NE(mesh->GetComponent<Animator>(), nullptr);
        auto* relay = mesh->GetComponent<EmNinjaMotionController>();
        ASSERT_NE(relay, nullptr);
        // The clips' events arrive on the mesh object, where the animator sits, and the relay
        // passes them on to the ninja on the root. A null or foreign reference here would lose the
        // throw.
        EXPECT_EQ(relay->ninjaObj.Get(), ninja);

        // What flies off a slain ninja: hidden, full size, its own position to fly from.
        for (const char* item : {"hurosiki", "hook", "mizugumo", "dango"}) {
            SCOPED_TRACE(item);
            GameObject* shown = EnemyBase::FindDescendant(go, item);
            ASSERT_NE(shown, nullptr);
            // Hanging directly on the root keeps these items apart from the animated parts.
            EXPECT_EQ(shown->transform().parent(), &go->transform());
            EXPECT_FALSE(shown->activeSelf());
            EXPECT_EQ(shown->transform().localScale(), glm::vec3(1.0f));
        }

        GameObject* hand = ninja->dartTransform.Get();
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(hand->activeInHierarchy());
        // The held weapon hangs from an animated part of the body, so it follows the arm through
        // the throw.
        EXPECT_EQ(hand->transform().parent()->gameObject()->name(), "hiji_R");
        EXPECT_EQ(ninja->dartObj.name(), c.thrown);
        if (c.ki) {
            // Both references lead to one object. Hiding the hand's weapon at the release
            // therefore hides the bomb too, and that same object carries the bomb's own animator.
            EXPECT_EQ(ninja->bombTransform.Get(), hand) << "the held bomb is the one thrown";
            ASSERT_NE(ninja->mAnimatorBomb.Get(), nullptr);
            EXPECT_EQ(ninja->mAnimatorBomb->gameObject(), hand);
        } else {
            EXPECT_EQ(ninja->mAnimatorBomb.Get(), nullptr);
        }
        if (c.ao) {
            ASSERT_NE(ninja->bambooObj.Get(), nullptr);
            EXPECT_TRUE(ninja->bambooObj->activeInHierarchy());
        } else {
            EXPECT_EQ(ninja->bambooObj.Get(), nullptr);
        }
        ASSERT_EQ(ninja->effectTemplates.size(), 1u);
        EXPECT_EQ(ninja->effectTemplates[0].name(), "EffectSplash");

        // Turned round as the placement makes it, each probe stands over its world neighbour.
        struct Probe {
            const char* what;
            MoveCheckCollision* probe;
            glm::vec3 offset;
        };
        // Offsets are in world axes. Because the ninja is turned half round, a probe standing at
        // +4 in x lies on the negative x side in the template's own space. Front is toward lower
        // z, where the player comes from, and the back probe stands at half the distance of the
        // others.
        const Probe probes[] = {{"right", ninja->rightCheck.Get(), {4, 0, 0}},
                                {"left", ninja->leftCheck.Get(), {-4, 0, 0}},
                                {"front", ninja->frontCheck.Get(), {0, 0, -4}},
                                {"front right", ninja->frontrightCheck.Get(), {4, 0, -4}},
                                {"front left", ninja->frontleftCheck.Get(), {-4, 0, -4}},
                                {"back", ninja->backCheck.Get(), {0, 0, 2}}};
        const glm::vec3 at = go->transform().position();
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.what);
            ASSERT_NE(p.probe, nullptr);
            // Height is left out of the comparison; x and z alone decide which neighbouring place
            // a probe covers.
            const glm::vec3 d = p.probe->transform().position() - at;
            EXPECT_NEAR(d.x, p.offset.x, 1e-4f);
            EXPECT_NEAR(d.z, p.offset.z, 1e-4f);
            auto* box = p.probe->gameObject()->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger);
        }
    }
}

TEST_F(EnemyContentTest, TheBlueNinjasTubeRisesOutOfTheWaterItHidesIn) {
    // Hidden as its placement leaves it, crouched in its idle pose.
    GameObject* go = Make("EnemyNinjaAo", {2, -2.5f, 10});
    ASSERT_NE(go, nullptr);
    auto* ninja = go->GetComponent<EnemyNinja>();
    // With the behaviour off, the ninja cannot leave its hiding place, so what moves the tube is
    // the idle animation alone.
    ninja->SetEnabled(false);
    Seconds(0.5f);
    GameObject* tube = ninja->bambooObj.Get();
    ASSERT_NE(tube, nullptr);
    // The tube runs 1.4 up from its object; the canals' surface is drawn at -0.35.
    const glm::vec3 top = tube->transform().TransformPoint(glm::vec3(0, 1.4f, 0));
    // Zero is 0.35 above the drawn surface, so the tube has to stand clearly out of the water.
    // Together with the next check, this makes it cross the surface.
    EXPECT_GT(top.y, 0.0f);
    EXPECT_LT(tube->transform().position().y, -0.35f) << "the mouth end is under water";
}

TEST_F(EnemyContentTest, TheTownsfolkFaceThePlayerUnturnedAndHoldWhatTheyThrow) {
    struct Case {
        const char* name;
        const char* thrown;
        const char* held;
    };
    // The held object's name need not match the thrown template's: "Yuoke" is thrown from a part
    // called "oke".
    const Case cases[] = {
        {"EnemyCyouninM", "Tokuri", "tokuri"},   {"EnemyCyouninM1", "Yuoke", "oke"},
        {"EnemyCyouninF", "Tokuri", "tokuri"},   {"EnemyCyouninF1", "Yuoke", "oke"},
        {"EnemyKoshimotoA", "Tokuri", "tokuri"}, {"EnemyKoshimotoB", "Yuoke", "oke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unlike the ninjas and the samurai, townsfolk are placed without the half turn, so the
        // default rotation has to be overridden.
        GameObject* go = Make(c.name, {0, 0, 10}, kUnturned);
        ASSERT_NE(go, nullptr);
        auto* townsman = go->GetComponent<EnemyCyounin>();
        ASSERT_NE(townsman, nullptr);
        EXPECT_EQ(townsman->dartObj.name(), c.thrown);
        ASSERT_NE(townsman->dartTransform.Get(), nullptr);
        EXPECT_EQ(townsman->dartTransform->name(), c.held);
        Animator* animator = go->GetComponentInChildren<Animator>();
        ASSERT_NE(animator, nullptr);
        GameObject* model = animator->gameObject();
        EXPECT_NE(model->GetComponent<EmCyouninMotionController>(), nullptr);
        const glm::vec3 facing = model->transform().forward();
        // At identity rotation the root faces +z, so the half turn must sit inside the template,
        // between the root and the model. Turning the root as well would make him face away from
        // the player.
        EXPECT_NEAR(facing.z, -1.0f, 1e-4f) << "at yaw 0 a townsman looks down the course";
    }
}

TEST_F(EnemyContentTest, TheSamuraisSwordVolumeIsTaggedOffAndInFrontOfHim) {
    GameObject* go = Make("EnemySamurai");
    ASSERT_NE(go, nullptr);
    auto* samurai = go->GetComponent<EnemySamurai>();
    ASSERT_NE(samurai, nullptr);
    GameObject* katana = samurai->katanaColObj.Get();
    ASSERT_NE(katana, nullptr);
    EXPECT_EQ(katana->name(), "Katana");
    EXPECT_EQ(katana->tag(), "Katana");
    // The volume starts inactive and is switched on by an event in the slash clip. Were it active
    // in the template, it would be live before the first swing.
    EXPECT_FALSE(katana->activeSelf());
    auto* blade = katana->GetComponent<engine::BoxCollider>();
    ASSERT_NE(blade, nullptr);
    EXPECT_TRUE(blade->isTrigger);
    EXPECT_FLOAT_EQ(blade->size.x, 2 * EnemyBase::kVolumeHalfWidth);
    // Turned to face the player, the cut reaches toward lower z.
    const glm::vec3 reach = katana->transform().TransformPoint(blade->center);
    // The samurai stands at z = 10, so the centre of the cut must lie below 9.
    EXPECT_LT(reach.z, go->transform().position().z - 1.0f);
    ASSERT_NE(samurai->rightCheck.Get(), nullptr);
    ASSERT_NE(samurai->leftCheck.Get(), nullptr);
    // World x can be compared directly because he was placed at x = 0.
    EXPECT_NEAR(samurai->rightCheck->transform().position().x, 4.0f, 1e-4f);
    EXPECT_NEAR(samurai->leftCheck->transform().position().x, -4.0f, 1e-4f);
    EXPECT_NE(go->GetComponent<engine::Rigidbody>(), nullptr) << "his volumes move with him";
}

TEST_F(EnemyContentTest, EveryHazardIsNamedForItsCopiesTaggedToHurtAndSpinsItsFirstChild) {
    struct Case {
        const char* name;
        // Lambdas that capture nothing convert to a plain function pointer, so one loop can check
        // five different component types.
        bool (*has)(const GameObject*);
    };
    const Case cases[] = {
        {"Dart", [](const GameObject* g) { return g->GetComponent<Dart>() != nullptr; }},
        {"Tokuri", [](const GameObject* g) { return g->GetComponent<Tokuri>() != nullptr; }},
        {"Yuoke", [](const GameObject* g) { return g->GetComponent<Yuoke>() != nullptr; }},
        {"Bomb", [](const GameObject* g) { return g->GetComponent<Bomb>() != nullptr; }},
        {"Burst", [](const GameObject* g) { return g->GetComponent<Burst>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PrefabRef ref = engine::PrefabCache::Get(c.name);
        ASSERT_TRUE(ref);
        const GameObject* root = ref.root();
        // A copy of "Dart" is "Dart(Clone)", the name a full dart hit is told by.
        EXPECT_EQ(root->name(), c.name);
        // All five share the tag "Dart", the bottle and the explosion included, so the tag alone
        // does not tell which hazard was met.
        EXPECT_EQ(root->tag(), "Dart");
        EXPECT_TRUE(c.has(root));
        EXPECT_NE(root->GetComponent<engine::Rigidbody>(), nullptr);
        const auto* volume = root->GetComponent<engine::Collider>();
        ASSERT_NE(volume, nullptr);
        EXPECT_TRUE(volume->isTrigger);
        ASSERT_GE(root->transform().childCount(), 1);
        // The first child is the part that spins. It carries no collider, so the volume on the
        // root does not turn with it.
        EXPECT_EQ(root->transform().GetChild(0)->gameObject()->GetComponent<engine::Collider>(),
                  nullptr);
    }
    // Follows the chain one step further: a bomb has to know the template it leaves behind when it
    // goes off.
    EXPECT_EQ(engine::PrefabCache::Get("Bomb").root()->GetComponent<Bomb>()->burstObj.name(),
              "Burst");
    // The explosion's fade works on its own renderer.
    EXPECT_NE(engine::PrefabCache::Get("Burst").root()->GetComponent<engine::Renderer>(), nullptr);
}

TEST_F(EnemyContentTest, TheExplosionPlaysOutAndRemovesItself) {
    GameObject* go = Make("Burst", {0, 0, 5}, kUnturned);
    ASSERT_NE(go, nullptr);
    // The explosion destroys itself during the test, so the raw pointer would dangle. The Ref is
    // asked again after each wait and gives null once the object is gone.
    engine::Ref<GameObject> burst(go);
    Seconds(1.0f);
    EXPECT_NE(burst.Get(), nullptr);
    // Brings the total to 2.5 s, so the explosion has to end somewhere between 1 s and 2.5 s after
    // it appears.
    Seconds(1.5f);
    EXPECT_EQ(burst.Get(), nullptr);
}

TEST_F(EnemyContentTest, EveryControllerHoldsTheStatesParametersAndEventsTheCodeUses) {
    struct Case {
        const char* controller;
        std::vector<const char*> parameters;
        // full path, the events its clip sends
        std::vector<std::pair<const char*, const char*>> states;
    };
    // Event lists are matched exactly and in time order, so an extra event fails as surely as a
    // missing one, and "" demands a clip that sends none. States and parameters beyond those
    // listed are not checked: "Base Layer.Walk", for instance, is covered by the townsman's throw
    // test.
    const Case cases[] = {
        {"EnemyNinja",
         {"ThrowFlag", "JumpFlag", "RightMoveFlag", "LeftMoveFlag", "BackMoveFlag", "EscapeFlag",
          "DeathFlag"},
         {{"Base Layer.Idle", ""},
          {"Throw.throw", "ReleaseDart EndThrow"},
          {"Throw.Take 001", "ReleaseDart EndThrow"},
          {"Jump.jump_00", ""},
          {"RightMove.yokoidou_right", ""},
          {"LeftMove.yokoidou_left", ""},
          {"BackMove.run", ""},
          {"Escape.Take 001", ""},
          {"Death.death", ""},
          {"Death.Take 001", ""}}},
        {"EnemyNinjaKi",
         {"ThrowFlag", "JumpFlag", "RightMoveFlag", "LeftMoveFlag", "BackMoveFlag", "EscapeFlag",
          "DeathFlag"},
         {{"Base Layer.Idle", ""},
          {"Throw.throw", "ReleaseDart EndThrow"},
          {"Jump.jump_00", ""},
          {"RightMove.yokoidou_right", ""},
          {"LeftMove.yokoidou_left", ""},
          {"BackMove.run", ""},
          {"Death.death", ""}}},
        {"EnemyBomb", {"ThrowFlag"}, {{"Base Layer.Idle", ""}, {"Throw.bomb_throw", ""}}},
        {"EnemyCyouninM",
         {"ThrowFlag", "MoveFlag"},
         {{"Base Layer.Idle", ""}, {"Throw.throw", "ReleaseDart EndThrow"}}},
        {"EnemyCyouninF",
         {"ThrowFlag", "MoveFlag"},
         {{"Base Layer.Idle", ""}, {"Throw.throw", "ReleaseDart EndThrow"}}},
        {"EnemySamurai",
         {"SlashFlag", "RightMoveFlag", "LeftMoveFlag"},
         {{"Base Layer.Idle", ""},
          {"Slash.slash", "KatanaCollisionOn KatanaCollisionOff EndSlash"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        auto ctrl = engine::AnimatorControllerCache::Load(c.controller);
        ASSERT_NE(ctrl, nullptr);
        for (const char* p : c.parameters)
            EXPECT_TRUE(HasParameter(*ctrl, p)) << p;
        // A missing state shows up as "(no state)" in the failure message.
        for (const auto& [state, events] : c.states)
            EXPECT_EQ(EventsOf(*ctrl, state), events) << state;
    }
}

TEST_F(EnemyContentTest, TheNinjasThrowReleasesFromTheHandAndShowsTheNextAtItsEnd) {
    struct Case {
        const char* name;
        const char* copy;
    };
    for (const Case& c : {Case{"EnemyNinja", "Dart(Clone)"}, Case{"EnemyNinjaKi", "Bomb(Clone)"}}) {
        SCOPED_TRACE(c.name);
        // A new engine for each case clears away the first ninja, its target and its thrown dart,
        // so the searches for a copy start from an empty world.
        MakeEngine(EDO_CONTENT_DIR);
        GameObject* player = StillPlayer({0, 0, 0});
        ASSERT_NE(player, nullptr);
        GameObject* go = Make(c.name, {0, 0, 15});
        ASSERT_NE(go, nullptr);
        auto* ninja = go->GetComponent<EnemyNinja>();
        // Only the clips and the relay here: the ninja's own decisions stay out of it.
        ninja->SetEnabled(false);
        // The test supplies the target itself, since the ninja's own behaviour is switched off.
        ninja->targetObj = engine::Ref<GameObject>(player);
        Animator* animator = EnemyBase::FindDescendant(go, "EM_ninjya")->GetComponent<Animator>();
        GameObject* hand = ninja->dartTransform.Get();
        // One frame lets the animator settle into its starting state before a flag is raised.
        Frames(1, kDt);
        EXPECT_TRUE(InState(animator, "Base Layer.Idle"));
        animator->SetBool("ThrowFlag", true);
        // The held bomb has its own animator, whose flag is raised in the same frame so that its
        // clip runs in step with the arm's.
        if (Animator* bomb = ninja->mAnimatorBomb.Get()) bomb->SetBool("ThrowFlag", true);
        Seconds(0.1f);
        EXPECT_TRUE(InState(animator, "Throw.throw"));
        if (Animator* bomb = ninja->mAnimatorBomb.Get()) {
            EXPECT_TRUE(InState(bomb, "Throw.bomb_throw"));
        }
        // The checks fall at 0.1, 0.5 and 0.95 s after the flag goes up. The release must
        // therefore come between the first two, and the weapon must be back in the hand by the
        // third.
        EXPECT_EQ(world().Find(c.copy), nullptr);
        Seconds(0.4f);
        EXPECT_NE(world().Find(c.copy), nullptr) << "released at the swing";
        EXPECT_FALSE(hand->activeSelf()) << "the weapon has left the hand";
        Seconds(0.45f);
        EXPECT_TRUE(hand->activeSelf()) << "the throw's end shows the next";
        // Lowered by hand here; as long as the flag is up, the animator has no call to go back to
        // standing.
        animator->SetBool("ThrowFlag", false);
        Seconds(1.0f);
        EXPECT_TRUE(InState(animator, "Base Layer.Idle"));
    }
}

TEST_F(EnemyContentTest, EachMoveFlagCarriesTheNinjaThroughItsStateAndBack) {
    struct Case {
        // Jumping appears twice in the table, once started by Play and once by its flag alone,
        // because both ways must lead to the same state.
        const char* played;  // empty: the flag alone starts it
        const char* flag;
        const char* state;
    };
    const Case cases[] = {
        {"Jump.jump_00", "JumpFlag", "Jump.jump_00"},
        {"", "JumpFlag", "Jump.jump_00"},
        {"RightMove.yokoidou_right", "RightMoveFlag", "RightMove.yokoidou_right"},
        {"LeftMove.yokoidou_left", "LeftMoveFlag", "LeftMove.yokoidou_left"},
        {"BackMove.run", "BackMoveFlag", "BackMove.run"},
        {"Escape.Take 001", "EscapeFlag", "Escape.Take 001"},
    };
    GameObject* go = Make("EnemyNinjaAo");
    ASSERT_NE(go, nullptr);
    go->GetComponent<EnemyNinja>()->SetEnabled(false);
    Animator* animator = go->GetComponentInChildren<Animator>();
    Frames(1, kDt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The flag goes up before Play: a state entered with its flag down would be free to leave
        // again at once.
        animator->SetBool(c.flag, true);
        if (*c.played) animator->Play(c.played);
        Seconds(1.0f);
        EXPECT_TRUE(InState(animator, c.state)) << "held while the flag is";
        animator->SetBool(c.flag, false);
        // Twelve frames to get back to standing. The cases share one animator, so each has to end
        // in Idle before the next begins.
        Seconds(0.2f);
        EXPECT_TRUE(InState(animator, "Base Layer.Idle"));
    }
    // A death is for good.
    animator->Play("Death.Take 001");
    Seconds(2.0f);
    EXPECT_TRUE(InState(animator, "Death.Take 001"));
}

TEST_F(EnemyContentTest, TheTownsmansThrowReleasesOnceAndEndsItself) {
    GameObject* player = StillPlayer({0, 0, 0});
    ASSERT_NE(player, nullptr);
    GameObject* go = Make("EnemyCyouninF", {0, 0, 15}, kUnturned);
    ASSERT_NE(go, nullptr);
    auto* townsman = go->GetComponent<EnemyCyounin>();
    townsman->SetEnabled(false);
    // The townsman's target is the player's component, where the ninja's is the whole object.
    townsman->targetObj = engine::Ref<NinjaPlayer>(player->GetComponent<NinjaPlayer>());
    Animator* animator = go->GetComponentInChildren<Animator>();
    // Given by the test, which has switched off the townsman's own behaviour; the clip's events
    // still reach him through his relay.
    townsman->mAnimator = engine::Ref<Animator>(animator);
    Frames(1, kDt);
    animator->SetBool("ThrowFlag", true);
    animator->Play("Throw.throw");
    Seconds(0.6f);
    EXPECT_NE(world().Find("Tokuri(Clone)"), nullptr);
    // Half a second and more into the clip, exactly one throw has been counted, so the release
    // event has not fired twice.
    EXPECT_EQ(townsman->throwCount, 1);
    Seconds(0.6f);
    // The throw's end lowers the flag, and the clip runs out into standing.
    EXPECT_FALSE(animator->GetBool("ThrowFlag"));
    EXPECT_TRUE(InState(animator, "Base Layer.Idle"));
    EXPECT_TRUE(townsman->dartTransform->activeSelf());
    // Shows that the finished throw leaves the animator free to walk, within six frames of the
    // flag.
    animator->SetBool("MoveFlag", true);
    Seconds(0.1f);
    EXPECT_TRUE(InState(animator, "Base Layer.Walk"));
}

TEST_F(EnemyContentTest, TheSamuraisSwingSwitchesHisSwordOnAndOffWhileItComesDown) {
    GameObject* go = Make("EnemySamurai");
    ASSERT_NE(go, nullptr);
    auto* samurai = go->GetComponent<EnemySamurai>();
    samurai->SetEnabled(false);
    GameObject* katana = samurai->katanaColObj.Get();
    Animator* animator = go->GetComponentInChildren<Animator>();
    Frames(1, kDt);
    animator->SetBool("SlashFlag", true);
    // Frame by frame through one swing: when the sword's volume is live.
    float on = -1.0f, off = -1.0f;
    for (int i = 1; i <= 60; ++i) {
        Frames(1, kDt);
        // Counting from 1 gives the time at the end of the frame just run: frame 15 is 0.25 s.
        const float t = static_cast<float>(i) * kDt;
        if (katana->activeSelf() && on < 0) on = t;
        // The volume is also off before the swing, so an inactive frame counts as the end just
        // after it has been seen on. Both times keep their first value if the clip starts over
        // within the second.
        if (!katana->activeSelf() && on >= 0 && off < 0) off = t;
    }
    EXPECT_GT(on, 0.25f) << "not while the sword is raised";
    EXPECT_LT(on, 0.5f);
    // The volume must be live for more than a tenth of a second, about six frames, so that a
    // passing player can meet it.
    EXPECT_GT(off, on + 0.1f);
    EXPECT_LT(off, 0.7f);
    // The swing in hand runs to its end, so the volume is never left on.
    animator->SetBool("SlashFlag", false);
    Seconds(0.5f);
    EXPECT_TRUE(InState(animator, "Base Layer.Idle"));
    EXPECT_FALSE(katana->activeSelf());
}

TEST_F(EnemyContentTest, ThePullerCrossesTheStreetWithHisCartAsAWall) {
    GameObject* go =
        Make("EnemySyariki", {-8, 0, 40}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    ASSERT_NE(go, nullptr);
    EXPECT_NE(go->GetComponent<EnemySyariki>(), nullptr);
    GameObject* cart = EnemyBase::FindDescendant(go, "Kuruma");
    ASSERT_NE(cart, nullptr);
    // It is the tag that marks the cart as a wall; its colliders remain triggers on layer 2, as
    // the check of all the templates demands.
    EXPECT_EQ(cart->tag(), "Wall");
    const glm::vec3 facing = EnemyBase::FindDescendant(go, "model")->transform().forward();
    EXPECT_NEAR(facing.x, 1.0f, 1e-4f) << "the puller leads, facing where he runs";
    // No frame has been stepped yet, so running has to be the controller's starting state and not
    // one reached through a flag.
    EXPECT_TRUE(InState(go->GetComponentInChildren<Animator>(), "Base Layer.Run"));
}

}  // namespace
}  // namespace edo
