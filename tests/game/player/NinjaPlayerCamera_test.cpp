// The ninja is a shared template that cannot point into a stage, so it takes the stage's follow
// camera by its name when the scene leaves the reference empty.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/player/NinjaCamera.h"
#include "game/player/NinjaFixture.h"

namespace edo::test {
namespace {

struct CameraCase {
    const char* label;
    const char* stageCamera;  // name of the stage's camera object, or none
    bool follows;             // it carries the follow camera
    bool preset;              // the scene already set the reference to another camera
};

const CameraCase kCameraCases[] = {
    {"FoundByName", "NinjaCamera", true, false},
    {"ThatNameWithoutTheFollowCamera", "NinjaCamera", false, false},
    {"AnotherName", "OtherCamera", true, false},
    {"NothingInTheStage", nullptr, false, false},
    {"TheScenesOwnChoiceIsKept", "NinjaCamera", true, true},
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
    NinjaPlayer* p = MakeNinja({-2.0f, 0.0f, 0.0f}, true, false);
    p->mCameraObj = preset;
    Frames(1, kDt);

    NinjaCamera* expected = preset;
    if (!c.preset && c.stageCamera && std::string_view(c.stageCamera) == "NinjaCamera")
        expected = stage;
    EXPECT_EQ(p->mCameraObj.Get(), expected);
    EXPECT_EQ(logs.CountAtLevel(engine::LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NinjaPlayerCameraTest, ::testing::ValuesIn(kCameraCases),
                         [](const ::testing::TestParamInfo<CameraCase>& i) {
                             return std::string(i.param.label);
                         });

}  // namespace
}  // namespace edo::test
