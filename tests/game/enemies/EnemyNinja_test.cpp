// The enemy ninja's behaviour: its move decisions at different frame rates, the jumps onto the
// next floor, the yellow ninja's held bomb, death and the flying item, the cell a restored
// ninja marks, and the player's sword reaching one a lane over through the physics step.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>

#include "EnemyFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "game/enemies/Dart.h"
#include "game/enemies/EnemyNinja.h"
#include "game/player/NinjaPlayer.h"
#include "game/player/SlashCollision.h"

namespace {

using edo::EnemyNinja;
using edo::test::NinjaParts;

// Fixture for ninja that act rather than settle: six lanes of street, 4 apart in x from -10 to 10,
// give them ground on both sides of z = 0. Cases place ninja at an exact spot, drive them by
// moving a player object along z, and read the decision counter, move flags and lane table
// straight from the component and the flow.
class EnemyNinjaTest : public edo::test::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        for (float x : {-10.0f, -6.0f, -2.0f, 2.0f, 6.0f, 10.0f})
            Street(x, -64, 128);
    }
    // A settled ninja that has run its start-up, with the random start-up values fixed.
    EnemyNinja* Ready(glm::vec3 at, NinjaParts parts = NinjaParts{}) {
        // Placement is skipped by clearing its flag, so the ninja stays exactly at `at`, even at a
        // height such as a bridge or a blue ninja's hiding depth. The cell that settling would
        // have marked is therefore marked by hand.
        EnemyNinja* n = MakeEnemyNinja(at, parts);
        n->isPlacementMode = false;
        flow->NinjaLineSetFlag(at, true);
        // The start-up runs in this frame and draws the random values, so they can be overwritten
        // only after it. Callers that need an undecided ninja keep the player at z = -1000 until
        // this frame is over.
        Frames(1, kDt);
        n->isJumpType = false;
        // With 3 here a plain ninja first decides at under 27 from the player and a blue one at
        // under 17; the distances in the cases below rest on it.
        n->firstMoveAdjust = 3.0f;
        n->secondMoveAdjust = 0.0f;
        n->throwAdjust = 0.0f;
        return n;
    }
    // Frames of `dt` until the move under way ends; the seconds it took, or -1.
    float RunMove(EnemyNinja* n, float dt) {
        // The limit of 2000 frames turns a move that never ends into a failed check in the caller
        // instead of a hang. The frame in which the move was decided is not part of the time.
        for (int i = 1; i <= 2000; ++i) {
            Frames(1, dt);
            if (!n->isMoving) return static_cast<float>(i) * dt;
        }
        return -1.0f;
    }
    static glm::vec3 Pos(const EnemyNinja* n) { return n->transform().position(); }
};

// One decision: the lanes of player and ninja, whether the cells 4 to the ninja's left and right
// are taken, and the lane it must end in. An expectedX equal to enemyX means that it stays.
struct ChoiceCase {
    float playerX, enemyX;
    bool leftTaken, rightTaken;
    float expectedX;
    const char* why;
};

TEST_F(EnemyNinjaTest, TheFirstDecisionAtThirtyAndAHundredAndTwentyFramesASecond) {
    const ChoiceCase cases[] = {
        {-2, -2, true, false, 2, "same lane, the left cell taken: slides right"},
        {-2, -2, false, true, -6, "same lane, the right cell taken: slides left"},
        {-2, -2, true, true, -2, "same lane, both taken: stays"},
        {-6, 2, false, false, -2, "two lanes right of the player: slides left"},
        {-2, 2, false, false, 2, "one lane right: no front-left jump here, stays"},
        {2, -6, false, false, -2, "two lanes left: slides right"},
        {10, 10, true, false, 10, "same lane at the right edge: no slide past it"},
    };
    // Both rates must give the same choice, the same end position and nearly the same duration, so
    // that the behaviour does not depend on the frame rate.
    for (float dt : {1.0f / 30.0f, 1.0f / 120.0f}) {
        for (const ChoiceCase& c : cases) {
            SCOPED_TRACE(std::string(c.why) + (dt > 0.02f ? " at 1/30" : " at 1/120"));
            // Marks of the case before, among them the cell its ninja ended in, would count as
            // taken neighbours here.
            flow->ClearLineSetTables();
            engine::GameObject* target = Target({c.playerX, 0, -1000});
            EnemyNinja* n = Ready({c.enemyX, 0, 25});
            // The neighbours are marked after the start-up and before the player comes near, so
            // they are in place when the decision reads them. In the last case the right neighbour
            // would be x = 14, which is outside the table, so there is no cell to slide to.
            if (c.leftTaken) flow->NinjaLineSetFlag({c.enemyX - 4, 0, 25}, true);
            if (c.rightTaken) flow->NinjaLineSetFlag({c.enemyX + 4, 0, 25}, true);
            // 25 ahead with an adjustment of 3: under 27, so the decision comes at once.
            target->transform().SetPosition({c.playerX, 0, 0});
            Frames(1, dt);
            EXPECT_EQ(n->moveChance, 1);
            const bool slides = c.expectedX != c.enemyX;
            EXPECT_EQ(n->isMoving, slides);
            if (slides) {
                // At 1/30 a step is 0.32, so 4 units take 13 frames, about 0.43 seconds; at 1/120
                // a step is 0.08, 50 frames, about 0.42 seconds.
                const float t = RunMove(n, dt);
                // 4 units at 9.6 a second.
                EXPECT_GT(t, 0.40f);
                EXPECT_LT(t, 0.46f);
            }
            // The exact comparison holds because a move ends on its target: 13 steps of 0.32 would
            // otherwise carry the ninja 0.16 too far.
            EXPECT_EQ(Pos(n), glm::vec3(c.expectedX, 0, 25));
            EXPECT_TRUE(flow->IsNinjaLineSet({c.expectedX, 0, 25}));
            // A slide must give up the old cell as well as take the new one, or the lane would
            // stay blocked for other ninja.
            EXPECT_TRUE(!slides || !flow->IsNinjaLineSet({c.enemyX, 0, 25}));
            world().Destroy(target);
            world().Destroy(n->gameObject());
            Frames(1, dt);
        }
    }
}

TEST_F(EnemyNinjaTest, TheDecisionDistancesOfThePlainAndTheBlueNinja) {
    struct Case {
        bool ao;
        float diff;
        int expectedChance;
    };
    // Each limit is straddled by 0.1 on both sides. The blue ninja at 25 shows that it ignores a
    // distance at which the plain one has already decided. The counter goes up even when no slide
    // is possible, so marks left by earlier cases do not matter here.
    const Case cases[] = {
        {false, 27.1f, 0}, {false, 26.9f, 1}, {true, 25.0f, 0}, {true, 17.1f, 0}, {true, 16.9f, 1}};
    for (const Case& c : cases) {
        engine::GameObject* target = Target({-2, 0, -1000});
        NinjaParts parts;
        parts.ao = c.ao;
        EnemyNinja* n = Ready({6, c.ao ? -2.5f : 0.0f, 40}, parts);
        target->transform().SetPosition({-2, 0, 40 - c.diff});
        Frames(1, kDt);
        EXPECT_EQ(n->moveChance, c.expectedChance) << c.ao << " " << c.diff;
        world().Destroy(target);
        world().Destroy(n->gameObject());
        Frames(1, kDt);
    }
}

TEST_F(EnemyNinjaTest, AFrontJumpFromABridgeLandsOnTheFirstLevelNotAboveIt) {
    for (float dt : {1.0f / 30.0f, 1.0f / 120.0f}) {
        SCOPED_TRACE(dt);
        flow->ClearLineSetTables();
        // The boards hold the ninja at height 1 and end at z = 28, where the level-one roof at
        // height 3 begins. A jump of 4 units from z = 30 comes down at 26, two units inside the
        // roof.
        engine::GameObject* bridge = Bridge(-2, 28, 34);
        engine::GameObject* roof = Raised(1, -2, 20, 28);
        engine::GameObject* target = Target({-2, 0, -1000});
        EnemyNinja* n = Ready({-2, 1, 30});
        // Near enough for the probes to come on and find the roof ahead, not yet to decide.
        target->transform().SetPosition({-2, 1, -8});
        Frames(3, dt);
        // The distance falls from 38 to 25, under the limit of 27, so the decision comes in the
        // next frame with the probes' findings already there.
        target->transform().SetPosition({-2, 1, 5});
        Frames(1, dt);
        ASSERT_TRUE(n->jumpFront);
        // The height is that of the roof itself. A rise of 3 counted from the boards at 1 would
        // end at 4, above it.
        EXPECT_EQ(n->moveTargetPosition, glm::vec3(-2, 3, 26));
        EXPECT_GT(RunMove(n, dt), 0.0f);
        EXPECT_EQ(Pos(n), glm::vec3(-2, 3, 26));
        EXPECT_TRUE(flow->IsNinjaLineSet({-2, 0, 26}));
        EXPECT_FALSE(flow->IsNinjaLineSet({-2, 0, 30}));
        for (engine::GameObject* go : {bridge, roof, target, n->gameObject()})
            world().Destroy(go);
        Frames(1, dt);
    }
}

// Checks the held bomb of a yellow ninja through three states: hidden after the start-up, shown
// within 12 frames while the ninja waits, and hidden again once a move is under way. The result
// must be the same whether or not the bomb has an animator of its own.
TEST_F(EnemyNinjaTest, TheHeldBombShowsAgainWithOrWithoutItsOwnController) {
    for (bool withController : {false, true}) {
        SCOPED_TRACE(withController);
        Target({-2, 0, -1000});
        NinjaParts parts;
        parts.ki = true;
        parts.bombAnimator = withController;
        EnemyNinja* n = Ready({2, 0, 40}, parts);
        engine::GameObject* bomb = n->bombTransform.Get();
        ASSERT_NE(bomb, nullptr);
        EXPECT_FALSE(bomb->activeSelf());
        Frames(12, kDt);
        EXPECT_TRUE(bomb->activeSelf());
        // Hidden while a move is under way.
        n->isMoving = true;
        // A slide of one lane, from x = 2 to -2, is set up by hand, so the update carries it on
        // without a decision having been made.
        n->moveLeft = true;
        n->moveTargetPosition = {-2, 0, 40};
        Frames(1, kDt);
        EXPECT_FALSE(bomb->activeSelf());
        world().Destroy(n->gameObject());
        // The player object was not kept in a variable, so it is found by its name. Left in the
        // world, it would be a second player in the next pass.
        world().Destroy(world().Find("Ninja"));
        Frames(1, kDt);
    }
}

TEST_F(EnemyNinjaTest, TheFlyingItemOfANinjaSlainWithNoPlayerKeepsItsOwnZ) {
    EnemyNinja* n = Ready({2, 0, 40});
    // A slain ninja is worth 5, which would make 10003 here, so this also checks that the score
    // stops at 9999.
    game->SetNowScore(9998);
    engine::GameObject* slash = Box("Slash", 8, {0, 0, 39}, {4, 2, 41}, "Slash");
    // The contact is handed over directly; no player or physics step is needed for the ninja to be
    // slain.
    n->OnTriggerEnter(*slash->GetComponent<engine::Collider>());
    EXPECT_TRUE(n->isDead);
    EXPECT_EQ(game->NowScore(), 9999);
    engine::GameObject* item = n->itemObj.Get();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->activeSelf());
    const float z = item->transform().position().z;
    bool wasUp = false;
    // The item must rise above height 2 and be hidden again within 50 frames. wasUp remembers the
    // rise, because the item has come down by the time the loop ends.
    for (int i = 0; i < 50 && item->activeSelf(); ++i) {
        Frames(1, kDt);
        wasUp = wasUp || item->transform().position().y > 2.0f;
        EXPECT_EQ(item->transform().position().z, z);
    }
    EXPECT_TRUE(wasUp);
    EXPECT_FALSE(item->activeSelf());
    // A second contact changes nothing; a second later the ninja is gone.
    n->OnTriggerEnter(*slash->GetComponent<engine::Collider>());
    EXPECT_EQ(game->NowScore(), 9999);
    Frames(61, kDt);
    EXPECT_FALSE(n->gameObject()->activeSelf());
}

TEST_F(EnemyNinjaTest, ARestoredNinjaMarksItsOwnCellOnceWithoutPlacingItselfAgain) {
    EnemyNinja* n = MakeEnemyNinja({2, 0, 40});
    n->PlacementOnStart();
    // The ninja settles before it is handed to the restore, so what comes back is expected at the
    // settled spot with placement already over.
    enemyRestore->AddCopy(n->gameObject());
    ASSERT_TRUE(flow->IsNinjaLineSet({2, 0, 40}));
    flow->Respawn();
    ASSERT_GE(FramesUntil([&] { return !flow->RespawnIsDuringExecution(); }), 0);
    Frames(1, kDt);
    // The restored ninja is looked up by its tag, since the respawn may have replaced the object
    // that n points to.
    const auto restored = Tagged("EmNinja");
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0]->transform().position(), glm::vec3(2, 0, 40));
    EXPECT_FALSE(restored[0]->GetComponent<EnemyNinja>()->IsPlacementMode());
    EXPECT_TRUE(flow->IsNinjaLineSet({2, 0, 40}));
    // A single cell shows that the restored ninja neither left an old mark behind nor took a
    // second cell. A new search meeting its own mark would have gone on to x = 6.
    EXPECT_EQ(NinjaCells(), 1);
}

TEST_F(EnemyNinjaTest, TheJumpOverThePlayerEndsWithTheNinjaGoneAndCannotBeSlain) {
    engine::GameObject* target = Target({2, 0, -1000});
    EnemyNinja* n = Ready({2, 0, 40});
    n->isJumpType = true;
    // Both decisions count as taken, so with the player 4 ahead in its lane a jump-type ninja goes
    // into the jump over the player at once.
    n->moveChance = 2;
    target->transform().SetPosition({2, 0, 36});
    Frames(1, kDt);
    ASSERT_TRUE(n->jumpOver);
    engine::GameObject* slash = Box("Slash", 8, {0, 0, 39}, {4, 2, 41}, "Slash");
    n->OnTriggerEnter(*slash->GetComponent<engine::Collider>());
    EXPECT_FALSE(n->isDead);
    EXPECT_GE(FramesUntil([&] { return !n->gameObject()->activeSelf(); }), 0);
    // The jump ends at the z where the player stands, which does not change here. The ninja is
    // deactivated, not destroyed, so its position can still be read.
    EXPECT_EQ(Pos(n).z, 36.0f);
}

TEST_F(EnemyNinjaTest, ADartLeavesTheHandOnlyWithinFiveOfThePlayersX) {
    struct Case {
        float enemyX;
        bool released;
    };
    // The player is at x = -2, so the distances are 0, 4, 8 and 8: the ninja's own lane and the
    // next one lie within five, two lanes over does not.
    const Case cases[] = {{-2, true}, {2, true}, {6, false}, {-10, false}};
    engine::PrefabRef dart = HazardTemplate<edo::Dart>("Dart", "Dart");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemyX);
        engine::GameObject* target = Target({-2, 0, 0});
        EnemyNinja* n = Ready({c.enemyX, 0, 60});
        n->dartObj = dart;
        n->ReleaseDart();
        EXPECT_EQ(world().Find("Dart(Clone)") != nullptr, c.released);
        // The dart in the hand is hidden exactly when a clone has been thrown, and EndThrow shows
        // it again in both cases.
        EXPECT_EQ(n->dartTransform.Get()->activeSelf(), !c.released);
        n->EndThrow();
        EXPECT_TRUE(n->dartTransform.Get()->activeSelf());
        Frames(1, kDt);
        // A thrown dart left in the world would be found by the next case and make a dart kept in
        // the hand look released.
        for (engine::GameObject* go : Tagged("Dart"))
            world().Destroy(go);
        world().Destroy(target);
        world().Destroy(n->gameObject());
        Frames(1, kDt);
    }
}

TEST_F(EnemyNinjaTest, TheSecondDecisionWaitsWhileTheNinjaThrows) {
    engine::GameObject* target = Target({-2, 0, -1000});
    EnemyNinja* n = Ready({-2, 0, 40});
    // With both neighbouring cells taken the ninja cannot slide, so it stays in the player's lane
    // and only the throw and the counter change.
    flow->NinjaLineSetFlag({-6, 0, 40}, true);
    flow->NinjaLineSetFlag({2, 0, 40}, true);
    n->moveChance = 1;
    n->secondMoveAdjust = 5.0f;
    n->throwAdjust = 0.0f;
    // 17 ahead, in the lane: throwing (10 to 20), not yet near enough to decide (15).
    target->transform().SetPosition({-2, 0, 23});
    Frames(1, kDt);
    EXPECT_TRUE(n->mAnimator.Get()->GetBool("ThrowFlag"));
    EXPECT_EQ(n->moveChance, 1);
    // 14 and then 9 ahead: the decision waits while the throw of the frame before goes on.
    target->transform().SetPosition({-2, 0, 26});
    Frames(1, kDt);
    EXPECT_EQ(n->moveChance, 1);
    target->transform().SetPosition({-2, 0, 31});
    Frames(1, kDt);
    EXPECT_EQ(n->moveChance, 1);
    // 9 ahead is below the throwing range, so this frame ends the throw, yet the decision was
    // still held back by the throw that was on when the frame began.
    EXPECT_FALSE(n->mAnimator.Get()->GetBool("ThrowFlag"));
    // The first frame after the throw takes it.
    Frames(1, kDt);
    EXPECT_EQ(n->moveChance, 2);
}

TEST_F(EnemyNinjaTest, TheBlueNinjaSurfacesThrowsAtAPlayerInFrontAndDives) {
    engine::GameObject* target = Target({-2, 0, -1000});
    NinjaParts parts;
    parts.ao = true;
    EnemyNinja* n = Ready({-2, -2.5f, 40}, parts);
    engine::GameObject* bamboo = Child(n->gameObject(), "bamboo", {0, 2, 0});
    n->bambooObj = bamboo;
    // Set after Ready, which clears it. The player then comes to 16 ahead, under the blue ninja's
    // limit of 17, and the decision makes it surface.
    n->isJumpType = true;
    target->transform().SetPosition({-2, 0, 24});
    Frames(1, kDt);
    ASSERT_TRUE(n->waterJumpUp);
    EXPECT_FALSE(bamboo->activeSelf());
    ASSERT_GE(FramesUntil([&] { return !n->isMoving; }), 0);
    EXPECT_EQ(Pos(n).y, -0.5f);
    EXPECT_TRUE(n->mAnimator.Get()->GetCurrentAnimatorStateInfo(0).IsName("Throw.Take 001"));
    // Within 7 it dives again, back to its hiding depth with the tube showing.
    target->transform().SetPosition({-2, 0, 34});
    Frames(1, kDt);
    ASSERT_TRUE(n->waterJumpDown);
    ASSERT_GE(FramesUntil([&] { return !n->isMoving; }), 0);
    EXPECT_EQ(Pos(n).y, -2.5f);
    EXPECT_TRUE(bamboo->activeSelf());
}

// The player as built into the content folder, for the sword's real volume.
class EnemyNinjaSlashTest : public EnemyNinjaTest {};

TEST_F(EnemyNinjaSlashTest, ASideSlashReachesANinjaOneLaneOverThroughThePhysicsStep) {
    struct Case {
        int side;  // 1 left, 2 front, 3 right
        float enemyX;
        bool slain;
        const char* why;
    };
    // The player is in the lane at x = -2, so 2 and -6 are the lanes next to it and 6 is two lanes
    // over.
    const Case cases[] = {
        {3, 2, true, "right slash, next lane right"},
        {1, -6, true, "left slash, next lane left"},
        {2, -2, true, "front slash, own lane"},
        {2, 2, false, "front slash does not reach the next lane"},
        {1, 2, false, "left slash, enemy on the right"},
        {3, 6, false, "right slash does not reach two lanes over"},
    };
    engine::GameObject* player = world().Instantiate(engine::PrefabCache::Get("Ninja"),
                                                     glm::vec3(-2, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(player, nullptr);
    player->SetName("Ninja");
    auto* ninja = player->GetComponent<edo::NinjaPlayer>();
    ASSERT_NE(ninja, nullptr);
    Frames(1, kDt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const int score = game->NowScore();
        // The player runs on between cases, so each ninja is placed from its present z, 1.4 ahead.
        EnemyNinja* n = MakeEnemyNinja({c.enemyX, 0, player->transform().position().z + 1.4f});
        n->isPlacementMode = false;
        // With both decisions used up the ninja does not slide out of the sword's reach.
        n->moveChance = 2;
        Frames(1, kDt);
        // Exactly one side flag is set before the collision is switched on, so the slash covers
        // that side alone; the frames after it let the physics step report the contact.
        ninja->isSlashFront = c.side == 2;
        ninja->isSlashLeft = c.side == 1;
        ninja->isSlashRight = c.side == 3;
        ninja->SlashCollisionOn();
        Frames(3, kDt);
        EXPECT_EQ(n->isDead, c.slain);
        // The running ninja earns distance points meanwhile; a slain enemy adds its 5.
        EXPECT_GE(game->NowScore(), score + (c.slain ? 5 : 0));
        // The slash is ended and its flags cleared, or the next case would start with this one's
        // side still set.
        ninja->SlashEffectOff();
        ninja->isSlashFront = ninja->isSlashLeft = ninja->isSlashRight = false;
        world().Destroy(n->gameObject());
        Frames(1, kDt);
    }
}

TEST_F(EnemyNinjaSlashTest, TheContentsNinjaIsReachedFromTheNextLaneByASideSlashOnly) {
    engine::GameObject* player = world().Instantiate(engine::PrefabCache::Get("Ninja"),
                                                     glm::vec3(-2, 0, 0), glm::quat(1, 0, 0, 0));
    player->SetName("Ninja");
    auto* ninja = player->GetComponent<edo::NinjaPlayer>();
    Frames(1, kDt);
    const engine::PrefabRef tmpl = engine::PrefabCache::Get("EnemyNinja");
    ASSERT_TRUE(tmpl);
    for (int side : {2, 3}) {
        SCOPED_TRACE(side);
        // Half a turn about the vertical axis makes the ninja face back down the course, towards
        // the player.
        const glm::quat turned = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
        engine::GameObject* go =
            world().Instantiate(tmpl, {2, 0, player->transform().position().z + 1.4f}, turned);
        auto* n = go->GetComponent<EnemyNinja>();
        n->isPlacementMode = false;
        n->moveChance = 2;
        Frames(1, kDt);
        // The start-up in the frame just run draws this at random. A jump-type ninja this close
        // could jump over the player, and during that jump it cannot be slain.
        n->isJumpType = false;
        ninja->isSlashFront = side == 2;
        ninja->isSlashRight = side == 3;
        ninja->SlashCollisionOn();
        Frames(3, kDt);
        EXPECT_EQ(n->isDead, side == 3);
        ninja->SlashEffectOff();
        ninja->isSlashFront = ninja->isSlashRight = false;
        world().Destroy(go);
        Frames(1, kDt);
    }
}

TEST_F(EnemyNinjaSlashTest, RunningIntoANinjaGivesBackLifeUnlessItHidesUnderWater) {
    engine::GameObject* player = world().Instantiate(engine::PrefabCache::Get("Ninja"),
                                                     glm::vec3(-2, 0, 0), glm::quat(1, 0, 0, 0));
    // Named as the stage scenes name it, so that the enemies find it.
    player->SetName("Ninja");
    auto* ninja = player->GetComponent<edo::NinjaPlayer>();
    Frames(1, kDt);
    engine::Collider* body = player->GetComponent<engine::Collider>();
    ASSERT_NE(body, nullptr);
    struct Case {
        bool ao;
        float y;
        int life;
    };
    // The contact gives 10 life for a ninja on the street and for a blue one surfaced at -0.5, and
    // none for one at its hiding depth of -2.5. All three are dead afterwards.
    const Case cases[] = {{false, 0, 110}, {true, -0.5f, 110}, {true, -2.5f, 100}};
    for (const Case& c : cases) {
        NinjaParts parts;
        parts.ao = c.ao;
        // The ninja stands two lanes away from the player, so the contact comes from the direct
        // call below and not from the bodies meeting.
        EnemyNinja* n = Ready({6, c.y, 40}, parts);
        // Life is set back for each case, and the maximum is well above 110, so the gain is not
        // cut short.
        ninja->ninjaLifeMax = 200;
        ninja->ninjaLife = 100;
        n->OnTriggerEnter(*body);
        EXPECT_TRUE(n->isDead) << c.ao << " " << c.y;
        EXPECT_EQ(ninja->ninjaLife, c.life) << c.ao << " " << c.y;
        // Knocked back one unit along the course on the street.
        EXPECT_EQ(Pos(n).z, 41.0f);
        world().Destroy(n->gameObject());
        Frames(1, kDt);
    }
}

}  // namespace
