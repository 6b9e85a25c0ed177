// The glider, the hook and the water shoes, from their start to their end.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "game/player/CheckPlayerSide.h"
#include "game/player/NinjaFixture.h"
#include "game/player/SlashCollision.h"

namespace edo::test {
namespace {

// Hears the shoes' event on the model, beside the relay that passes it on to the ninja.
class ShoeEventProbe : public engine::Component {
public:
    int heard = 0;
    static void Reflect(engine::TypeBuilder<ShoeEventProbe>& b) {
        b.Message("StartMizugumo", &ShoeEventProbe::StartMizugumo);
    }

private:
    void StartMizugumo() { ++heard; }
};

class NinjaToolsTest : public NinjaTest {
protected:
    void MakeNinjaWithShoes() {
        MakeNinja({-2.0f, 0.0f, 0.0f}, Clips::Test, false);
        shoeL = world().CreateGameObject("shoeL");
        shoeR = world().CreateGameObject("shoeR");
        ninja->mizugumoLObj = shoeL;
        ninja->mizugumoRObj = shoeR;
        engine::GameObject* slash = world().CreateGameObject("Slash");
        slash->transform().SetParent(&ninja->transform(), false);
        ninja->mSlashObj = slash->AddComponent<SlashCollision>();
        Frames(1, kDt);
    }
    // A fresh ninja walking on deadly water at x, down on the surface with its shoes on.
    void OnTheWater(float x) {
        ninja->Respawn();
        ninja->EndMizugumo();
        Place({x, 0.0f, 0.0f});
        ninja->mizugumoCount = 5;
        Enter("WaterStart");
        Enter("WaterDead");
        Run(1.0f);
        ASSERT_EQ(Pos().y, -0.5f);
        ASSERT_TRUE(shoeL->activeSelf());
        ASSERT_EQ(Pos().x, x);
    }
    engine::GameObject* shoeL = nullptr;
    engine::GameObject* shoeR = nullptr;
};

TEST_F(NinjaToolsTest, WaterWalkingFromTheBankToTheEnd) {
    MakeNinjaWithShoes();
    EXPECT_FALSE(shoeL->activeSelf());
    Enter("WaterStart");
    // This entry is needed although it costs no shoes: with no deadly water counted, the ninja
    // would hop out soon after landing, as in the next test, and the later steps would run on the
    // street.
    Enter("WaterDead");  // counted only: the ninja already walks on water
    ASSERT_TRUE(ninja->isWaterMove);
    EXPECT_EQ(ninja->MizugumoCount(), 4);
    EXPECT_FALSE(ninja->isWaterDead);
    Flick({60.0f, 0.0f});  // cancelled until the shoes are on
    EXPECT_FALSE(ninja->isWaterSideMove);
    Run(1.0f);
    EXPECT_EQ(Pos().y, -0.5f);
    EXPECT_TRUE(shoeL->activeSelf() && shoeR->activeSelf());

    Flick({60.0f, 0.0f});
    EXPECT_TRUE(ninja->isWaterSideMove);
    Run(0.3f);
    // One lane is 4 units, from -2 to 2, and the move ends exactly on it, so plain equality holds.
    EXPECT_EQ(Pos().x, 2.0f);
    EXPECT_FALSE(ninja->isWaterSideMove);

    Flick({0.0f, -60.0f});
    EXPECT_TRUE(ninja->isSlashWater);
    // Ends the slash directly instead of waiting for its clip. Walking on water itself keeps the
    // ninja busy, so isMoving must outlast the slash.
    ninja->EndSlash();
    EXPECT_TRUE(ninja->isMoving);  // still on the water

    Flick({0.0f, 60.0f});  // no jumping on the water
    EXPECT_EQ(Pos().y, -0.5f);

    Enter("WaterEnd");
    EXPECT_TRUE(ninja->isWaterMoveEnd);
    Run(1.5f);
    EXPECT_FALSE(ninja->isWaterMove || ninja->isWaterMoveEnd || ninja->isMoving);
    EXPECT_EQ(Pos().y, 0.0f);
}

// The clips' own StartMizugumo, the ninja's touch of the surface and the sound, frame by frame.
// The clips time the event for a hop from the street and a drop from it: it comes in the frame
// the ninja reaches the surface or in the next, where the touch itself shows the shoes, and the
// shoes, their sound and the event come together. A hop begun higher lands after the event and
// a fall from a jump before it: the shoes still wait for the water and come with their sound.
// Flicks, held back until the shoes show, are taken from the next frame on.
TEST_F(NinjaToolsTest, TheShoesAndTheirSoundComeAsTheNinjaTouchesTheWater) {
    engine::Registry::Register<ShoeEventProbe>("NinjaToolsShoeEventProbe");
    MakeNinja({-2.0f, 0.0f, 0.0f}, Clips::Content);
    engine::GameObject* model = ninja->mAnimator->gameObject();
    auto* probe = model->AddComponent<ShoeEventProbe>();
    shoeL = ninja->mizugumoLObj.Get();
    shoeR = ninja->mizugumoRObj.Get();
    ASSERT_NE(shoeL, nullptr);
    enum EventAt { WithTheShoes, InTheAir, Later };
    const struct Path {
        const char* what;
        const char* volume;
        const char* clip;
        float y;       // where the ninja meets the volume
        float accelY;  // and how fast it rises there
        EventAt event;
    } paths[] = {
        {"hop from the bank", "WaterStart", "Base Layer.mizugumo_00", 0.0f, 0.0f, WithTheShoes},
        {"drop from the street", "WaterDead", "Base Layer.mizugumo_01", 0.0f, 0.0f, WithTheShoes},
        {"hop from a jump over the bank", "WaterStart", "Base Layer.mizugumo_00", 1.5f, -4.0f,
         InTheAir},
        {"fall from a jump into the water", "WaterDead", "Base Layer.mizugumo_01", 0.2f, -9.0f,
         Later},
    };
    for (const Path& path : paths) {
        for (const float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 120.0f}) {
            SCOPED_TRACE(::testing::Message() << path.what << " at dt " << dt);
            ninja->Respawn();
            ninja->EndMizugumo();
            Place({-2.0f, path.y, 0.0f});
            ninja->accelY = path.accelY;
            ninja->mizugumoCount = 5;
            probe->heard = 0;
            Enter(path.volume);
            if (std::string(path.volume) != "WaterDead") Enter("WaterDead");  // over the water
            ASSERT_TRUE(ninja->isWaterMove);
            ASSERT_TRUE(ninja->mAnimator->GetCurrentAnimatorStateInfo(0).IsName(path.clip));
            engine::LogCapture log;
            int touch = -1, shoes = -1, heardAt = -1, event = -1, sounds = 0, moved = -1;
            for (int frame = 1; frame <= static_cast<int>(1.5f / dt); ++frame) {
                log.Clear();
                if (moved < 0) {
                    // A flick to the right, fresh in every frame until one is taken.
                    ninja->direction = 6;
                    ninja->preInputCount = 0.0f;
                }
                Frames(1, dt);
                if (moved < 0 && ninja->isWaterSideMove) moved = frame;
                const float y = Pos().y;
                if (touch < 0 && y <= -0.5f) touch = frame;
                if (shoes < 0 && shoeL->activeSelf()) {
                    shoes = frame;
                    EXPECT_EQ(y, -0.5f) << "shown in the air, frame " << frame;
                    EXPECT_TRUE(shoeR->activeSelf());
                }
                if (const int n = log.Count("not register se:Mizugumo"); n > 0) {
                    sounds += n;
                    if (heardAt < 0) heardAt = frame;
                }
                if (event < 0 && probe->heard > 0) event = frame;
            }
            ASSERT_GT(touch, 0);
            EXPECT_GE(shoes, touch);
            EXPECT_LE(shoes, touch + 1);
            EXPECT_EQ(heardAt, shoes);
            EXPECT_EQ(sounds, 1);
            EXPECT_EQ(probe->heard, 1);
            EXPECT_EQ(moved, shoes + 1) << "flicks are taken from the frame after the shoes show";
            EXPECT_TRUE(ninja->isWaterMove);
            switch (path.event) {
                case WithTheShoes:
                    EXPECT_EQ(event, shoes);
                    break;
                case InTheAir:
                    EXPECT_LT(event, touch);
                    break;
                case Later:
                    EXPECT_GT(event, shoes);
                    break;
            }
        }
    }
}

// On the water a sideways flick moves one lane at 0.7 of the street's lane speed (25.2 units/s
// with the default tuning) and ends exactly on the lane; at the outer lanes it is refused
// without a refused-move animation.
TEST_F(NinjaToolsTest, ALaneChangeOnTheWaterRunsAtWaterSpeed) {
    MakeNinjaWithShoes();
    struct Case {
        const char* what;
        float sideMove;  // the tuning value SIDE_MOVE
        float x;
        glm::vec2 flick;
        float to;  // the lane it ends on; x itself when refused
        const char* log;
    } cases[] = {
        {"to the right", 0.3f, -2.0f, {60.0f, 0.0f}, 2.0f, nullptr},
        {"to the left", 0.3f, -2.0f, {-60.0f, 0.0f}, -6.0f, nullptr},
        {"slower tuning", 0.2f, 2.0f, {60.0f, 0.0f}, 6.0f, nullptr},
        {"at the right edge", 0.3f, 10.0f, {60.0f, 0.0f}, 10.0f, "Right Limit"},
        {"at the left edge", 0.3f, -10.0f, {-60.0f, 0.0f}, -10.0f, "Left Limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ninja->SIDE_MOVE = c.sideMove;
        OnTheWater(c.x);
        const float speed = c.sideMove * 0.7f * 120.0f;
        engine::LogCapture log;
        float x = Pos().x;
        Flick(c.flick);
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log));
            EXPECT_FALSE(ninja->isWaterSideMove);
            EXPECT_FALSE(ninja->isFakeLeft || ninja->isFakeRight);
            Run(0.3f);
            EXPECT_EQ(Pos().x, c.x);
            continue;
        }
        ASSERT_TRUE(ninja->isWaterSideMove);
        int frames = 1;  // the flick's frame already moved
        EXPECT_NEAR(std::fabs(Pos().x - x), speed * kDt, 1e-4f);
        while (ninja->isWaterSideMove && frames < 60) {
            x = Pos().x;
            Frames(1, kDt);
            ++frames;
            if (ninja->isWaterSideMove) {
                EXPECT_NEAR(std::fabs(Pos().x - x), speed * kDt, 1e-4f);
            }
            EXPECT_EQ(Pos().y, -0.5f);
        }
        EXPECT_EQ(Pos().x, c.to);
        EXPECT_EQ(frames, static_cast<int>(std::ceil(4.0f / (speed * kDt))));
        EXPECT_TRUE(ninja->isMoving && ninja->isWaterMove) << "still walking on the water";
    }
    ninja->SIDE_MOVE = 0.3f;
}

// Every slash flick on the water, to a side or to the front, is the water slash: its own clip
// from its start, the hit volume in front, and a flick during it kept until it has ended.
TEST_F(NinjaToolsTest, ASlashToEitherSideOnTheWaterIsTheWaterSlash) {
    MakeNinjaWithShoes();
    engine::GameObject* volume = ninja->mSlashObj->gameObject();
    struct Case {
        const char* what;
        glm::vec2 flick;
    } cases[] = {{"left", {-60.0f, -60.0f}}, {"front", {0.0f, -60.0f}}, {"right", {60.0f, -60.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnTheWater(-2.0f);
        volume->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});  // where a right slash left it
        engine::LogCapture log;
        Flick(c.flick);
        EXPECT_TRUE(ninja->isSlashWater);
        EXPECT_FALSE(ninja->isSlashLeft || ninja->isSlashFront || ninja->isSlashRight);
        EXPECT_TRUE(ninja->mAnimator->GetCurrentAnimatorStateInfo(0).IsName("Slash.Take 001"));
        EXPECT_EQ(log.Count("not register se:Swing"), 1);
        EXPECT_TRUE(volume->activeSelf());
        EXPECT_EQ(volume->transform().localPosition().x, 0.0f);

        Flick({60.0f, 0.0f});
        EXPECT_FALSE(ninja->isWaterSideMove) << "kept while the slash runs";
        EXPECT_EQ(ninja->direction, 6);
        ninja->SlashEffectOff();
        ninja->EndSlash();
        EXPECT_TRUE(ninja->isMoving) << "still on the water";
        Frames(1, kDt);
        EXPECT_TRUE(ninja->isWaterSideMove) << "carried out once the slash has ended";
        Run(0.3f);
    }
}

TEST_F(NinjaToolsTest, WaterWalkingEndsOnceOffTheWater) {
    MakeNinjaWithShoes();
    Enter("WaterStart");
    engine::LogCapture log;
    Run(2.5f);  // lands on the surface, never over deadly water, and hops out
    EXPECT_TRUE(log.Contains("WaterMoveEnd"));
    EXPECT_FALSE(ninja->isWaterMove || ninja->isWaterMoveEnd || ninja->isMoving);
    EXPECT_EQ(Pos().y, 0.0f);
}

TEST_F(NinjaToolsTest, FallingIntoWaterWithOrWithoutShoes) {
    MakeNinjaWithShoes();
    struct Case {
        int shoes;
        bool walks;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        ninja->Respawn();
        // Ends the water walk of the row before; otherwise the row without shoes would still count
        // as walking and could not drown.
        ninja->EndMizugumo();
        Place({-2.0f, 0.0f, 0.0f});
        ninja->mizugumoCount = c.shoes;
        Enter("WaterDead");
        EXPECT_EQ(ninja->isWaterMove, c.walks);
        EXPECT_EQ(ninja->isWaterDead, !c.walks);
        EXPECT_EQ(ninja->mizugumoCount, 0);
    }
}

TEST_F(NinjaToolsTest, GliderFromAVolumeRisesGlidesAndLands) {
    MakeNinja();
    Enter("Hurosiki");
    Frames(1, kDt);
    ASSERT_TRUE(ninja->isHurosikiJump);
    Run(0.3f);
    EXPECT_FALSE(ninja->isHurosikiJump);
    EXPECT_GT(Pos().y, 11.0f);  // turned at 12
    const float z = Pos().z;
    Run(0.5f);
    // Gliding covers 1.8 units in this half second, where running at 6 per second would cover 3.
    EXPECT_NEAR(Pos().z - z, 3.6f * 0.5f, 1e-3f);  // the slow forward speed
    Run(1.0f);
    EXPECT_FALSE(ninja->isHurosikiMove || ninja->isMoving);
    EXPECT_EQ(Pos().y, 0.0f);
    EXPECT_EQ(ninja->HurosikiCount(), 4);
}

TEST_F(NinjaToolsTest, HookPullThenGliderOrFall) {
    MakeNinja();
    struct Case {
        int gliders;
        bool glides;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        ninja->Respawn();
        Place({-2.0f, 0.0f, 0.0f});
        ninja->hurosikiCount = c.gliders;
        Enter("Hook");
        Frames(1, kDt);
        ASSERT_TRUE(ninja->isHookJump);
        // The anchor is set 4 units ahead of where the hook was entered. The ninja has since run
        // one frame, 6.0 * kDt, which is taken off its present z.
        EXPECT_FLOAT_EQ(ninja->targetPosition, Pos().z + 4.0f - 6.0f * kDt);
        Run(0.25f);
        EXPECT_LT(Pos().y, 1.0f);  // the throw
        Run(0.5f);
        EXPECT_FALSE(ninja->isHookJump);
        // The pull is over by now; this short stretch lets the ninja either open the glider, if
        // one is left, or be judged as fallen.
        Run(0.1f);
        EXPECT_EQ(ninja->isHurosikiMove, c.glides);
        EXPECT_EQ(ninja->isFallDead, !c.glides);
    }
}

TEST_F(NinjaToolsTest, FullSideJumpFromLevelTwoOpensTheGlider) {
    MakeNinja({-2.0f, 6.0f, 0.0f});
    ninja->groundHeight = 6.0f;
    Run(0.1f);
    Enter("Right_Jump");
    Flick({60.0f, 60.0f});
    ASSERT_EQ(ninja->movingDirection, 9);
    // One frame of gravity has already been taken off, hence the margin of a tenth; a jump with a
    // clearly weaker start would fail here.
    EXPECT_GT(ninja->accelY, ninja->JUMPACCEL * 0.9f);  // a full jump, one frame in
    ninja->groundHeight = 0.0f;                         // out over the street
    Run(0.7f);
    EXPECT_FALSE(ninja->isHurosikiMove);
    // Together with the run before it, this brackets the opening: still closed after 0.7 s, open
    // by 0.9 s.
    Run(0.2f);
    EXPECT_TRUE(ninja->isHurosikiMove);
    EXPECT_EQ(ninja->movingDirection, 5);
    EXPECT_EQ(Pos().x, 2.0f);
    EXPECT_EQ(ninja->HurosikiCount(), 4);
}

// Falling fast (quicker than 9 units per second) from height 8 over level one, where no
// automatic glide is tried, the ninja reaches a tool's volume just before the ground under it
// drops to the street; the jump before it has left its code behind. The tool, not the fall
// check, owns the ninja until it ends.
TEST_F(NinjaToolsTest, AToolFromAVolumeIsNotTakenForAFallingJump) {
    MakeNinja();
    struct Case {
        const char* tag;
        // A pointer to member lets both rows share the loop below while each watches its own
        // tool's flag.
        bool NinjaPlayer::*inUse;
    } cases[] = {{"Hurosiki", &NinjaPlayer::isHurosikiMove}, {"Hook", &NinjaPlayer::isHookJump}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ninja->Respawn();
        Place({-2.0f, 0.0f, 20.0f});
        Frames(1, kDt);
        Flick({0.0f, 60.0f});
        Run(1.5f);
        ASSERT_FALSE(ninja->isMoving);
        ASSERT_EQ(ninja->movingDirection, 8);
        Place({-2.0f, 8.0f, 50.0f});
        ninja->groundHeight = 3.0f;
        ninja->accelY = -10.0f;
        Enter(c.tag);
        Frames(1, kDt);
        ASSERT_TRUE(ninja->*c.inUse);
        // The ground drops only once the tool is in use, so the fall check meets a ninja that is
        // high, over the street and still carrying jump code 8.
        ninja->groundHeight = 0.0f;
        bool died = false;
        FramesUntil([&] {
            // Remembered across frames because a respawn could clear isDead again before the
            // tool's flag drops.
            died = died || ninja->isDead;
            return !(ninja->*c.inUse);
        });
        EXPECT_FALSE(died) << "the tool's move is no falling jump";
        EXPECT_FALSE(ninja->*c.inUse);
        EXPECT_GT(Pos().z, 50.0f) << "where the tool took it, not at a respawn point";
    }
}

TEST_F(NinjaToolsTest, TheHookFliesFromTheHandToTheAnchorInTheLastPartOfTheThrow) {
    MakeNinja({-2.0f, 0.0f, 0.0f}, Clips::Test, false);
    engine::GameObject* hand = world().CreateGameObject("hand_R");
    hand->transform().SetParent(&ninja->transform(), false);
    hand->transform().SetLocalPosition({0.4f, 1.5f, 0.2f});
    engine::GameObject* hook = world().CreateGameObject("hook");
    engine::GameObject* kagi = world().CreateGameObject("kagi");
    kagi->transform().SetParent(&hook->transform(), false);
    ninja->hookHand = hand;
    Frames(1, kDt);
    ASSERT_FALSE(hook->activeSelf());
    constexpr float kFlight = 0.099f;  // the last part of the throw
    for (const float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 120.0f}) {
        SCOPED_TRACE(::testing::Message() << "dt " << dt);
        ninja->Respawn();
        Place({-2.0f, 0.0f, 0.0f});
        ninja->hurosikiCount = 0;
        Enter("Hook");
        Frames(1, dt);
        ASSERT_TRUE(ninja->isHookJump);
        ASSERT_TRUE(hook->activeSelf());
        int flying = 0, atAnchor = 0;
        float lastGap = 1e9f;
        for (int frame = 0; frame < 200 && ninja->isHookJump; ++frame) {
            const glm::vec3 at = kagi->transform().position();
            const glm::vec3 h = hand->transform().position();
            const glm::vec3 anchor(Pos().x, 6.0f, ninja->targetPosition);
            const float wait = ninja->motionChangeWait;
            if (wait > kFlight) {
                EXPECT_LT(glm::length(at - h), 1e-4f) << "held in the hand";
            } else {
                const float w = std::max(wait / kFlight, 0.0f);
                EXPECT_LT(glm::length(at - (w * h + (1.0f - w) * anchor)), 1e-3f) << wait;
                const float gap = glm::length(at - anchor);
                EXPECT_LE(gap, lastGap + 1e-4f) << "always nearer the anchor";
                lastGap = gap;
                if (w > 0.0f) {
                    ++flying;
                    EXPECT_LT(glm::length(at - h), glm::length(anchor - h));
                } else {
                    ++atAnchor;
                    EXPECT_LT(gap, 1e-4f) << "the hook stays on the anchor while it pulls";
                }
            }
            Frames(1, dt);
        }
        EXPECT_FALSE(ninja->isHookJump);
        EXPECT_FALSE(hook->activeSelf());
        // In flight for the last 0.099 s of game time, however long the frames are.
        EXPECT_NEAR(flying * dt, kFlight, dt);
        EXPECT_GE(atAnchor, 1);
    }
}

TEST_F(NinjaToolsTest, LeavingTheWaterSidewaysOntoABridgeHopsFromItsHeight) {
    MakeNinja();
    auto* right = world().CreateGameObject("CheckRight")->AddComponent<CheckPlayerSide>();
    auto* left = world().CreateGameObject("CheckLeft")->AddComponent<CheckPlayerSide>();
    ninja->mCheckRightObj = right;
    ninja->mCheckLeftObj = left;
    // Tells who reports the escape area: one of the two side probes or the ninja itself. Any of
    // them ends the walk.
    enum Escape { RightProbe, LeftProbe, Own };
    struct Case {
        const char* what;
        bool sideways;
        CheckPlayerSide* bridgeAt;  // null: no bridge beside the ninja
        Escape escape;
        float hop;
        float fromY;
    } cases[] = {
        {"sideways onto a bridge", true, right, RightProbe, 5.0f, 1.5f},
        {"sideways, the bridge on the other side", true, left, Own, 5.0f, 1.5f},
        {"sideways, no bridge", true, nullptr, RightProbe, 6.0f, -0.5f},
        {"straight on, beside a bridge", false, right, LeftProbe, 7.0f, -0.5f},
        {"straight on, no bridge", false, nullptr, Own, 7.0f, -0.5f},
    };
    // A bridge counts only when leaving sideways, and then on either side: the hop starts at 1.5
    // with speed 5. Sideways without one it starts from the surface at -0.5 with 6, and straight
    // on with 7 whether or not a bridge is near.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ninja->Respawn();
        Place({-2.0f, 0.0f, 0.0f});
        for (CheckPlayerSide* p : {right, left})
            p->collisionCountBridge = p->collisionCountWaterEscapeArea = 0;
        ninja->mizugumoCount = 5;
        Enter("WaterStart");
        Enter("WaterDead");
        ninja->groundHeight = -1.0f;  // what the ground probe says over deadly water
        Run(1.0f);
        ASSERT_EQ(Pos().y, -0.5f);
        if (c.sideways) {
            Flick({60.0f, 0.0f});
            ASSERT_TRUE(ninja->isWaterSideMove);
        }
        // Bridge and escape counts are set before the next frame, so the ninja sees both at once
        // when it picks the hop.
        if (c.bridgeAt) c.bridgeAt->collisionCountBridge = 1;
        if (c.escape == RightProbe) right->collisionCountWaterEscapeArea = 1;
        if (c.escape == LeftProbe) left->collisionCountWaterEscapeArea = 1;
        if (c.escape == Own) Enter("WaterEscapeArea");
        Frames(1, kDt);
        ASSERT_TRUE(ninja->isWaterMoveEnd);
        // One frame of the hop: a gravity step of -30 from the start height and speed.
        EXPECT_NEAR(ninja->accelY, c.hop - 30.0f * kDt, 1e-4f);
        // The tolerance allows one gravity step, 30 * kDt * kDt, so it does not matter whether
        // speed or position is updated first within the frame.
        EXPECT_NEAR(Pos().y, c.fromY + c.hop * kDt, 30.0f * kDt * kDt + 1e-4f);
    }
}

}  // namespace
}  // namespace edo::test
