// Flicks turned into actions, the pending-input gate and the automatic-jump exemption.
#include <cmath>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include "game/player/NinjaFixture.h"

namespace edo::test {
namespace {

// Feeds synthetic flicks to the ninja and reads back the action each one started. Reset gives a
// table row a free ninja past the input line, Flick runs the gesture, and Action folds the slash,
// fake and moving flags into one keypad-style code. Tests of pending input write direction,
// autoControlFlag and preInputCount directly, in place of the wall probe. The second fixture
// builds real wall colliders instead and lets the probe decide; it names a layer, which is shared
// engine state, so its teardown resets the layers.
class NinjaInputTest : public NinjaTest {
protected:
    // What the ninja started doing, as a direction code (5 for nothing).
    int Action() const {
        // The ninja also counts as moving during a slash or a refused side move, so these flags
        // are tested before movingDirection. Negative codes are refused moves: -6 is a flick to
        // the right at the right edge.
        if (ninja->isSlashLeft) return 1;
        if (ninja->isSlashFront) return 2;
        if (ninja->isSlashRight) return 3;
        if (ninja->isFakeLeft) return -4;
        if (ninja->isFakeRight) return -6;
        return ninja->isMoving ? ninja->movingDirection : 5;
    }
    // A fresh, free ninja on the street.
    void Reset(float x = -2.0f) {
        // Respawn puts the ninja at a position of its own, so Place has to come after it.
        ninja->Respawn();
        Place({x, 0.0f, 0.0f});
        Frames(1, kDt);  // passes the input line again
    }
};

// Angles run clockwise from straight up, hence sine for x and cosine for y: 90 gives about (100,
// 0), a flick to the right, and -45 gives about (-70.7, 70.7).
glm::vec2 AtAngle(float degreesFromUp, float length = 100.0f) {
    const float r = degreesFromUp * 3.14159265f / 180.0f;
    return {std::sin(r) * length, std::cos(r) * length};
}

TEST_F(NinjaInputTest, FlickSectorsAtTheirBounds) {
    MakeNinja();
    struct Case {
        const char* what;
        glm::vec2 delta;
        int code;
    } cases[] = {
        {"29 px is a tap", {29.0f, 0.0f}, 5},
        {"30 px is a flick", {30.0f, 0.0f}, 6},
        {"dy = 0 to the left", {-30.0f, 0.0f}, 4},
        {"straight up", {0.0f, 40.0f}, 8},
        {"straight down", {0.0f, -40.0f}, 2},
        {"just under 20 degrees", AtAngle(19.9f), 8},
        {"just over 20 degrees", AtAngle(20.1f), 9},
        {"just over 20 degrees left", AtAngle(-20.1f), 7},
        {"just under 70 degrees", AtAngle(69.9f), 9},
        {"just over 70 degrees", AtAngle(70.1f), 6},
        {"just over 110 degrees", AtAngle(110.1f), 3},
        {"just over 110 degrees left", AtAngle(-110.1f), 1},
        {"just under 160 degrees", AtAngle(159.9f), 3},
        {"just over 160 degrees", AtAngle(160.1f), 2},
    };
    // The angled rows stay a tenth of a degree off the bounds at 20, 70, 110 and 160, so float
    // rounding cannot decide them. Codes 1 to 3 come back as slashes, the others as moves.
    for (const Case& c : cases) {
        Reset();
        Flick(c.delta);
        EXPECT_EQ(Action(), c.code) << c.what;
    }
}

TEST_F(NinjaInputTest, ExactlyTwentyDegreesIsASideJump) {
    MakeNinja();
    // tan(20°)·dy with dy chosen so the computed angle lands on 20 from above.
    const float dy = 100.0f;
    // One float step above tan(20°)·100, about 36.4, keeps rounding from putting the angle just
    // below 20, which would make it a straight jump.
    const float dx = std::nextafter(std::tan(20.0f * 3.14159265f / 180.0f) * dy, 1000.0f);
    Reset();
    Flick({dx, dy});
    EXPECT_EQ(Action(), 9);
}

TEST_F(NinjaInputTest, RefusedMovesAtTheEdgesKeepX) {
    MakeNinja();
    struct Case {
        float x;
        glm::vec2 delta;
        int code;
    } cases[] = {{10.0f, {60.0f, 0.0f}, -6},
                 {-10.0f, {-60.0f, 0.0f}, -4},
                 {10.0f, AtAngle(45.0f), -6},
                 {-10.0f, AtAngle(-45.0f), -4}};
    for (const Case& c : cases) {
        Reset(c.x);
        Flick(c.delta);
        EXPECT_EQ(Action(), c.code) << c.x;
        Run(0.5f);
        EXPECT_FLOAT_EQ(Pos().x, c.x);
        // Both ends are called whichever side the row used, and the ninja must be free afterwards.
        ninja->EndFakeLeft();
        ninja->EndFakeRight();
        EXPECT_FALSE(ninja->isMoving);
    }
}

// The volumes beside a lane decide what a sideways flick becomes: a full side jump up where the
// lane beside is one level higher, a refused move at a wall, a half side jump down off a raised
// lane unless the lane below is water or a pit, and otherwise the plain move.
TEST_F(NinjaInputTest, VolumesBesideTheLaneTurnSidewaysFlicksIntoTheirMoves) {
    MakeNinja();
    const glm::vec2 left(-60.0f, 0.0f), right(60.0f, 0.0f);
    const glm::vec2 upLeft = AtAngle(-45.0f), upRight = AtAngle(45.0f);
    struct Case {
        const char* what;
        float ground;
        const char* touched;  // volumes, space-separated
        glm::vec2 flick;
        int action;     // as Action() tells it
        float takeOff;  // accelY as the move starts
        const char* log;
    } cases[] = {
        {"wall on the left", 0.0f, "Left_Wall", left, -4, 0.0f, "LeftWall"},
        {"wall on the right", 0.0f, "Right_Wall", right, -6, 0.0f, "RightWall"},
        {"jump left at a wall", 0.0f, "Left_Wall", upLeft, -4, 0.0f, nullptr},
        {"jump right at a wall", 0.0f, "Right_Wall", upRight, -6, 0.0f, nullptr},
        {"a wall on the other side", 0.0f, "Left_Wall", right, 6, 0.0f, "RightMove"},
        {"higher lane before the wall", 0.0f, "Right_Wall Right_Jump", right, 9, 15.0f,
         "RightJump"},
        {"off a ledge to the left", 3.0f, "Left_Fall_Jump", left, 7, 7.5f, "LeftJump"},
        {"off a ledge to the right", 3.0f, "Right_Fall_Jump", right, 9, 7.5f, "RightJump"},
        {"over water to the left", 3.0f, "Left_Fall_Jump Limit_Left_Fall_Jump", left, 4, 0.0f,
         "LeftMove"},
        {"over a pit to the right", 3.0f, "Right_Fall_Jump Limit_Right_Fall_Jump", right, 6, 0.0f,
         "RightMove"},
        {"a wall before the ledge", 3.0f, "Left_Fall_Jump Left_Wall", left, -4, 0.0f, "LeftWall"},
        {"the other side's limit", 3.0f, "Left_Fall_Jump Limit_Right_Fall_Jump", left, 7, 7.5f,
         "LeftJump"},
        {"a side jump from level one is half", 3.0f, "", upRight, 9, 7.5f, "RightJump"},
        {"a side jump off a ledge the same", 3.0f, "Right_Fall_Jump", upRight, 9, 7.5f,
         "RightJump"},
        {"a side jump from the street is full", 0.0f, "", upLeft, 7, 15.0f, "LeftJump"},
        {"up a level from level one", 3.0f, "Left_Jump", upLeft, 7, 15.0f, "LeftJump"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ninja->Respawn();
        ninja->groundHeight = c.ground;  // no ground probe: the height stays as set
        Place({-2.0f, c.ground, 0.0f});
        Frames(1, kDt);
        EnterAll(c.touched);
        engine::LogCapture log;
        Flick(c.flick);
        ASSERT_EQ(Action(), c.action);
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log));
        }
        for (const char* quiet : {"LeftWall", "RightWall"}) {
            if (!c.log || std::string(c.log) != quiet) {
                EXPECT_FALSE(log.Contains(quiet)) << quiet;
            }
        }
        if (c.action == 7 || c.action == 9) {
            // One frame of the jump has run since it began.
            EXPECT_NEAR(ninja->accelY, c.takeOff - 30.0f * kDt, 1e-4f);
        }
        if (c.action < 0) {
            Run(0.5f);
            EXPECT_EQ(Pos().x, -2.0f) << "a refused move stays in its lane";
        }
    }
}

TEST_F(NinjaInputTest, NoInputBeforeTheStartLineOrFromTheGoalRunOn) {
    MakeNinja({-2.0f, 0.0f, -20.0f});
    Flick({60.0f, 0.0f});
    EXPECT_FALSE(ninja->isMoving);
    Place({-2.0f, 0.0f, 325.0f});
    ninja->isMoving = ninja->isGoalArrival = false;
    Flick({60.0f, 0.0f});
    // Busy with the goal run, a flick would otherwise stay pending.
    EXPECT_EQ(ninja->direction, 5);
}

TEST_F(NinjaInputTest, AReleaseWithoutItsPressIsNotClassified) {
    MakeNinja({-2.0f, 0.0f, -15.2f});
    Press({400.0f, 300.0f});  // before the input line: not recorded
    // At 6 units per second this covers about 0.6, from -15.2 to about -14.6, so the start line is
    // crossed between the press and the release.
    Run(0.1f);
    ASSERT_TRUE(ninja->isStart);
    Release({460.0f, 300.0f});
    Frames(1, kDt);
    EXPECT_FALSE(ninja->isMoving);
    Flick({60.0f, 0.0f});
    EXPECT_EQ(ninja->movingDirection, 6);
}

TEST_F(NinjaInputTest, FlickDuringAJumpRunsOnLandingOnlyWithinItsAge) {
    MakeNinja();
    struct Case {
        float before;  // seconds before landing at which the flick is released
        bool runs;
    } cases[] = {{0.2f, true}, {0.45f, false}};
    for (const Case& c : cases) {
        Reset();
        Flick({0.0f, 60.0f});
        ASSERT_EQ(Action(), 8);
        int frames = 0;
        // Find the landing by a dry run of the jump.
        while (ninja->isMoving && frames < 600) {
            Frames(1, kDt);
            ++frames;
        }
        // The same start and the same jump as in the dry run, so its frame count also tells when
        // this one lands.
        Reset();
        Flick({0.0f, 60.0f});
        // Counts back from the landing: c.before / kDt turns seconds into frames, and two more are
        // left out because Flick steps frames itself.
        const int flickAt = frames - static_cast<int>(c.before / kDt) - 2;
        Frames(flickAt, kDt);
        Flick({60.0f, 0.0f});
        Run(0.6f);
        EXPECT_EQ(Pos().x == 2.0f, c.runs) << c.before;
    }
}

TEST_F(NinjaInputTest, AFlickEndsTheAutomaticJumpExemption) {
    MakeNinja();
    Flick({0.0f, 60.0f});  // a jump keeps the ninja busy
    ASSERT_TRUE(ninja->isMoving);
    ninja->autoControlFlag = true;  // as the wall probe leaves it
    Flick({60.0f, 0.0f});
    // Had the flag survived, the flick would be exempt from the age limit too, and the ninja would
    // change lanes to x = 2 on landing.
    EXPECT_FALSE(ninja->autoControlFlag);
    Run(2.0f);  // lands long after the flick's 0.3 s
    EXPECT_FLOAT_EQ(Pos().x, -2.0f);
}

TEST_F(NinjaInputTest, TheAutomaticJumpWaitsPastTheAgeLimit) {
    MakeNinja();
    Flick({0.0f, 60.0f});
    ASSERT_TRUE(ninja->isMoving);
    Run(0.1f);
    ninja->direction = 8;  // the wall probe's request
    ninja->autoControlFlag = true;
    ninja->preInputCount = 0.0f;
    Run(2.0f);
    // Landed and jumped again by itself.
    EXPECT_TRUE(ninja->isMoving);
    EXPECT_EQ(ninja->movingDirection, 8);
    // The exemption is spent by the one jump it let through, so later requests are subject to the
    // age limit again.
    EXPECT_FALSE(ninja->autoControlFlag);
}

TEST_F(NinjaInputTest, SlashReplacedByADamageClipEndsFirst) {
    MakeNinja();
    struct Case {
        float x;
        glm::vec2 delta;
    } cases[] = {{-2.0f, {0.0f, -60.0f}}, {10.0f, {60.0f, 0.0f}}};
    for (const Case& c : cases) {
        Reset(c.x);
        Flick(c.delta);
        ASSERT_TRUE(ninja->isMoving);
        Enter("Katana");
        EXPECT_FALSE(ninja->isSlashFront || ninja->isFakeRight);
        EXPECT_FALSE(ninja->isMoving);
        // Left is open from both x = -2 and x = 10, so one flick shows for either row that the
        // interrupted action no longer blocks input.
        Flick({-60.0f, 0.0f});
        EXPECT_EQ(ninja->movingDirection, 4) << c.x;
    }
}

}  // namespace
}  // namespace edo::test

namespace edo::test {
namespace {

class NinjaAutoJumpTest : public NinjaTest {
protected:
    void TearDown() override {
        engine::Layers::Reset();
        NinjaTest::TearDown();
    }
    // A wall across every lane, from the street up to `top`, its face at z = `face`.
    void MakeWall(float face, float top, const char* tag = "Wall") {
        engine::GameObject* go = world().CreateGameObject("WallBlock");
        go->SetTag(tag);
        go->SetLayer(kWallLayer);
        // The position is the box's centre. With top 3 and face 4 it is (0, 1.5, 4.5), so the wall
        // spans y 0 to 3 and z 4 to 5; its width of 30 passes the outer lanes at -10 and 10.
        go->transform().SetPosition(glm::vec3(0.0f, top * 0.5f, face + 0.5f));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = glm::vec3(30.0f, top, 1.0f);
    }
    static constexpr int kWallLayer = 12;
};

TEST_F(NinjaAutoJumpTest, JumpsByItselfOnlyOverALowTaggedWall) {
    struct Case {
        const char* what;
        float top;
        const char* tag;
        bool jumps;
    } cases[] = {{"low wall", 3.0f, "Wall", true},
                 {"high wall", 5.0f, "Wall", false},
                 {"untagged", 3.0f, "Untagged", false}};
    for (const Case& c : cases) {
        engine::Layers::SetName(kWallLayer, "Wall");
        MakeNinja({-2.0f, 0.0f, 0.0f});
        MakeWall(Pos().z + 4.0f, c.top, c.tag);
        Frames(2, kDt);
        EXPECT_EQ(ninja->isMoving && ninja->movingDirection == 8, c.jumps) << c.what;
        world().Destroy(ninja->gameObject());
        // Other objects may carry the same tag, above all "Untagged", so the name picks out the
        // wall. A wall left standing would also face the next row's ninja.
        for (engine::GameObject* g : Tagged(c.tag))
            if (g->name() == "WallBlock") world().Destroy(g);
        Frames(1, kDt);
    }
}

// Through the physics: a low wall ahead makes the ninja jump by itself as it comes within
// reach, and it clears the wall; a high one, also met by the probe at height 3.5, makes no jump
// and the ninja runs into it and slams. On level one the ninja jumps at any wall in reach, taking
// it for the face of level two: a high wall there is jumped into, and the slam comes as the
// jump lands inside it.
TEST_F(NinjaAutoJumpTest, ClearsALowWallByItselfAndSlamsIntoAHighOne) {
    struct Case {
        const char* what;
        float ground;
        float top;
        bool jumps;
        bool slams;
    } cases[] = {{"low wall", 0.0f, 1.2f, true, false},
                 {"high wall", 0.0f, 4.5f, false, true},
                 {"high wall from level one", 3.0f, 4.5f, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Layers::SetName(kWallLayer, "Wall");
        MakeNinja({-2.0f, c.ground, 0.0f});
        ninja->groundHeight = c.ground;  // no ground probe: the height stays as set
        // The ninja's own trigger body, so that the wall's contact comes in the fixed steps.
        engine::GameObject* go = ninja->gameObject();
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->center = {0.0f, 0.9f, 0.0f};
        box->size = {0.8f, 1.8f, 0.8f};
        box->isTrigger = true;
        const float face = Pos().z + 6.0f;
        MakeWall(face, c.top);
        bool jumped = false;
        for (int i = 0; i < static_cast<int>(2.0f / kDt) && !ninja->isDead; ++i) {
            Frames(1, kDt);
            jumped = jumped || (ninja->isMoving && ninja->movingDirection == 8);
        }
        EXPECT_EQ(jumped, c.jumps);
        EXPECT_EQ(ninja->isWallDead, c.slams);
        if (c.slams) {
            EXPECT_EQ(ninja->NinjaLife(), 200 - kWallDamage);
            EXPECT_EQ(Pos().y, c.ground) << "slammed on its feet";
            const float z = Pos().z;
            EXPECT_LT(z, face + 0.5f);
            Run(0.5f);
            EXPECT_EQ(Pos().z, z) << "no running on after the slam";
        } else {
            EXPECT_EQ(ninja->NinjaLife(), 200);
            EXPECT_GT(Pos().z, face + 1.0f);
        }
        world().Destroy(ninja->gameObject());
        for (engine::GameObject* g : Tagged("Wall"))
            if (g->name() == "WallBlock") world().Destroy(g);
        Frames(1, kDt);
    }
}

TEST_F(NinjaAutoJumpTest, AWallBeyondReachIsNotedOnceAsAnOrdinaryMoment) {
    engine::Layers::SetName(kWallLayer, "Wall");
    MakeNinja({-2.0f, 0.0f, 0.0f});
    engine::LogCapture logs;
    MakeWall(Pos().z + 6.0f, 3.0f);
    Frames(3, kDt);
    EXPECT_FALSE(ninja->isMoving);
    // Three frames pass with the wall ahead, so a count of one shows that the message is not
    // repeated on each probe.
    EXPECT_EQ(logs.Count("遠いよ"), 1);
    EXPECT_EQ(logs.CountAtLevel(engine::LogLevel::Warning), 0);
    EXPECT_EQ(logs.CountAtLevel(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace edo::test
