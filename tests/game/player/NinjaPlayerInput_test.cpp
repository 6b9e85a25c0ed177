// Flicks turned into actions, the pending-input gate and the automatic-jump exemption.
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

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
