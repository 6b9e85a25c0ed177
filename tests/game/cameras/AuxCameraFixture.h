#pragma once
// A tiny stage for the auxiliary cameras: the stage fixture's flow controller (the cameras
// register with it), a target object, the keys fed through the input frame, and vector checks.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <initializer_list>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/input/Key.h"
#include "engine/runtime/Frame.h"
#include "game/stage/StageFixture.h"

namespace edo::test {

inline void ExpectNearVec(const glm::vec3& got, const glm::vec3& want, const char* what,
                          float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
    EXPECT_NEAR(got.z, want.z, eps) << what;
}

class AuxCameraTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        MakeStage();
        Frames(1, kDt);
        // Whole seconds of game time per second of frames keep the distances readable.
        engine::Time::SetTimeScale(1.0f);
        engine::Frame::SetInputHook([this] {
            mFrame.BeginNext(engine::Time::frameCount());
            for (const engine::InputEvent& e : mPending)
                mFrame.Add(e);
            mPending.clear();
            engine::Input::Apply(mFrame);
        });
        target = world().CreateGameObject("Target");
    }
    void TearDown() override {
        engine::Frame::SetInputHook(nullptr);
        StageTest::TearDown();
    }
    void Keys(std::initializer_list<engine::Key> keys, bool down) {
        for (engine::Key k : keys)
            mPending.push_back(
                {down ? engine::InputEventKind::KeyDown : engine::InputEventKind::KeyUp,
                 static_cast<int>(k),
                 {}});
    }

    engine::GameObject* target = nullptr;

private:
    engine::InputFrame mFrame;
    std::vector<engine::InputEvent> mPending;
};

}  // namespace edo::test
