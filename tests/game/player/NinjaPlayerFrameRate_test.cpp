// Each single move of the ninja run at 30, 60 and 120 frames per second: it must end at the same
// place and take the same game time, within what one coarse frame can change.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/player/NinjaFixture.h"

namespace edo::test {
namespace {

constexpr float kRates[] = {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 120.0f};
constexpr float kCoarse = 1.0f / 30.0f;  // the longest frame of the table
constexpr float kFixedStep = 0.02f;      // the engine's fixed step
constexpr float kRun = 6.0f;             // running speed, units per second

class NinjaFrameRateTest : public NinjaTest {
protected:
    struct Move {
        const char* what;
        // The course's volumes for this move, laid before the ninja starts at z = 0.
        std::function<void()> lay;
        // What starts the move once the ninja runs, if not a volume.
        std::function<void()> start;
        // Whether the move is under way, and whether it is over.
        std::function<bool()> running;
        std::function<bool()> over;
        // How far apart the end points may be along z (they end at the same height and lane).
        float zTolerance;
        // How far apart the durations of the move itself may be.
        float timeTolerance;
    };
    struct Outcome {
        glm::vec3 end{0.0f};
        float seconds = -1.0f;  // from the frame the move began to the frame it ended
    };

    void SetUp() override {
        NinjaTest::SetUp();
        MakeNinja();
        // The ninja's own trigger body, so that the course's volumes reach it in the fixed steps
        // as they do in a stage.
        engine::GameObject* go = ninja->gameObject();
        go->AddComponent<engine::Rigidbody>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->center = {0.0f, 1.0f, 0.0f};
        box->size = {1.0f, 2.0f, 1.0f};
        box->isTrigger = true;
    }

    // A tagged trigger volume across every lane from z0 to z1, from below the water to above
    // the glider's height.
    void CourseVolume(const std::string& tag, float z0, float z1) {
        engine::GameObject* go = world().CreateGameObject(tag);
        go->SetTag(tag);
        go->transform().SetPosition({0.0f, 5.0f, (z0 + z1) / 2.0f});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = {24.0f, 20.0f, z1 - z0};
        box->isTrigger = true;
        mVolumes.push_back(go);
    }

    Outcome Measure(const Move& m, float dt) {
        // The last case's volumes go and their contacts end before the ninja starts afresh.
        for (engine::GameObject* go : mVolumes)
            world().Destroy(go);
        mVolumes.clear();
        Frames(2, dt);
        ninja->Respawn();
        ninja->hurosikiCount = ninja->hookCount = ninja->mizugumoCount = 5;
        Place({-2.0f, 0.0f, 0.0f});
        Frames(1, dt);  // past the start line: input is on
        Place({-2.0f, 0.0f, 0.0f});
        if (m.lay) m.lay();
        if (m.start) m.start();
        Outcome o;
        float began = -1.0f;
        float time = 0.0f;
        for (int i = 0; i < static_cast<int>(5.0f / dt); ++i) {
            Frames(1, dt);
            if (began < 0.0f && m.running()) began = time;
            time += dt;
            if (began >= 0.0f && m.over()) {
                o.end = Pos();
                o.seconds = time - began;
                break;
            }
        }
        return o;
    }

    std::vector<engine::GameObject*> mVolumes;
};

TEST_F(NinjaFrameRateTest, EachMoveEndsAtTheSamePlaceAfterTheSameTime) {
    NinjaPlayer* n = ninja;
    auto busy = [n] { return n->isMoving; };
    auto free = [n] { return !n->isMoving; };
    // A move started by a flick already classified, as the input leaves it.
    auto flick = [n](int code) {
        return [n, code] {
            n->direction = code;
            n->preInputCount = 0.0f;
        };
    };
    // The frame that ends a move may end it up to one frame late: one coarse frame of running.
    const float runFrame = kRun * kCoarse;
    // A volume is found only in a fixed step, so its move may begin up to one fixed step late
    // (of running) on top of the frame in which the ninja reached it.
    const float volumeLag = kRun * kFixedStep;
    const std::vector<Move> moves = {
        {"lane change", nullptr, flick(6), busy, free, runFrame, kCoarse},
        // A jump lands one frame early at every rate, through the t·(t·g) position term of the
        // gravity step the jumps are tuned with, and its take-off wait ends with a whole frame:
        // one more coarse frame of time and of running.
        {"jump in place", nullptr, flick(8), busy, free, 2.0f * runFrame, 2.0f * kCoarse},
        {"side jump", nullptr, flick(9), busy, free, runFrame, kCoarse},
        // Two phases, each ending on a frame: the top of the rise, then the landing.
        {"glider from a volume until it lands", [this] { CourseVolume("Hurosiki", 3.0f, 5.0f); },
         nullptr, [n] { return n->isHurosikiMove; }, [n] { return !n->isHurosikiMove; },
         runFrame + volumeLag, 2.0f * kCoarse},
        // Pulled at 12 units per second forward and 36 up, held at height 8.
        {"hook pull until its end", [this] { CourseVolume("Hook", 3.0f, 5.0f); }, nullptr,
         [n] { return n->isHookJump; }, [n] { return !n->isHookJump; }, 2.0f * runFrame + volumeLag,
         kCoarse},
        // Begun and ended by volumes, so each end may lag by a fixed step.
        {"water walking from the bank to the end",
         [this] {
             CourseVolume("WaterStart", 3.0f, 4.0f);
             CourseVolume("WaterDead", 4.0f, 16.0f);
             CourseVolume("WaterEnd", 15.0f, 20.0f);
         },
         nullptr, [n] { return n->isWaterMove; },
         [n] { return !n->isWaterMove && !n->isWaterMoveEnd && !n->isMoving; },
         runFrame + 2.0f * volumeLag, kCoarse + kFixedStep},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        std::vector<Outcome> outcomes;
        for (const float dt : kRates)
            outcomes.push_back(Measure(m, dt));
        const Outcome& fine = outcomes.back();
        for (size_t i = 0; i < outcomes.size(); ++i) {
            const Outcome& o = outcomes[i];
            SCOPED_TRACE(::testing::Message() << "1/" << std::lround(1.0f / kRates[i]) << " s");
            ASSERT_GE(o.seconds, 0.0f) << "the move never ended";
            EXPECT_NEAR(o.end.z, fine.end.z, m.zTolerance);
            EXPECT_NEAR(o.end.y, fine.end.y, 1e-4f);
            EXPECT_EQ(o.end.x, fine.end.x);
            EXPECT_NEAR(o.seconds, fine.seconds, m.timeTolerance + 1e-4f);
        }
    }
}

}  // namespace
}  // namespace edo::test
