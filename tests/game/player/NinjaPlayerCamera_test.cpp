// The ninja is a shared template that cannot point into a stage, so it takes the stage's follow
// camera by its name when the scene leaves the reference empty.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/player/NinjaCamera.h"
#include "game/player/NinjaFixture.h"

namespace edo::test {
namespace {

// Which camera the ninja ends up holding.
enum class Holds { Nothing, TheStagesCamera, TheScenesChoice };

struct CameraCase {
    const char* label;
    const char* stageCamera;  // name of the stage's camera object, or none
    bool follows;             // it carries the follow camera
    bool preset;              // the scene already set the reference to another camera
    Holds want;
};

const CameraCase kCameraCases[] = {
    {"FoundByName", "NinjaCamera", true, false, Holds::TheStagesCamera},
    {"ThatNameWithoutTheFollowCamera", "NinjaCamera", false, false, Holds::Nothing},
    {"AnotherName", "OtherCamera", true, false, Holds::Nothing},
    {"NothingInTheStage", nullptr, false, false, Holds::Nothing},
    {"TheScenesOwnChoiceIsKept", "NinjaCamera", true, true, Holds::TheScenesChoice},
};

class NinjaPlayerCameraTest : public NinjaTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(NinjaPlayerCameraTest, AnEmptyReferenceTakesTheStageFollowCameraByName) {
    const CameraCase& c = GetParam();
    NinjaCamera* stage = nullptr;
    if (c.stageCamera) {
        engine::GameObject* go = world().CreateGameObject(c.stageCamera);
        if (c.follows) stage = go->AddComponent<NinjaCamera>();
    }
    NinjaCamera* preset =
        c.preset ? world().CreateGameObject("Preset")->AddComponent<NinjaCamera>() : nullptr;
    engine::LogCapture logs;
    NinjaPlayer* p = MakeNinja({-2.0f, 0.0f, 0.0f}, Clips::Test, false);
    p->mCameraObj = preset;
    Frames(1, kDt);

    const NinjaCamera* held = p->mCameraObj.Get();
    switch (c.want) {
        case Holds::Nothing:
            EXPECT_EQ(held, nullptr);
            break;
        case Holds::TheStagesCamera:
            ASSERT_NE(stage, nullptr);
            EXPECT_EQ(held, stage);
            break;
        case Holds::TheScenesChoice:
            ASSERT_NE(preset, nullptr);
            EXPECT_EQ(held, preset);
            break;
    }
    EXPECT_EQ(logs.CountAtLevel(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NinjaPlayerCameraTest, ::testing::ValuesIn(kCameraCases),
                         [](const ::testing::TestParamInfo<CameraCase>& i) {
                             return std::string(i.param.label);
                         });

}  // namespace
}  // namespace edo::test
