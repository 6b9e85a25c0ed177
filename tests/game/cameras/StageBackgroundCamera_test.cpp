// The background camera as the built stage scenes place it: wired to the follow camera, drawing
// the backdrop's layer first, the follow camera drawing every other layer over it, and standing
// at z = 0 through a run while the ninja advances.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropSet.h"
#include "game/cameras/BGCamera.h"
#include "game/player/NinjaCamera.h"

namespace edo {
namespace {

using engine::Camera;
using engine::GameObject;

// Where the goal street ends: the follow camera never comes nearer than this to a backdrop part,
// so nothing that it passes may stand on the backdrop's layer.
constexpr float kGoalStreetEnd = 420.0f;

struct Drawn {
    std::string root;  // the name of the scene root it belongs to
    int layer;
    engine::Bounds bounds;  // in the world
};

const GameObject* RootOf(const GameObject* go) {
    const engine::Transform* t = &go->transform();
    while (t->parent())
        t = t->parent();
    return t->gameObject();
}

// Every enabled mesh renderer and prop set of the scene, with its world box.
std::vector<Drawn> Renderers() {
    std::vector<Drawn> out;
    for (engine::MeshRenderer* r : engine::MeshRenderer::allEnabled()) {
        const engine::Mesh* mesh = r->ResolvedMesh();
        if (!mesh || mesh->screenSpace) continue;
        out.push_back({RootOf(r->gameObject())->name(), r->gameObject()->layer(),
                       mesh->bounds.Transformed(r->transform().localToWorldMatrix())});
    }
    for (engine::PropSet* s : engine::PropSet::allEnabled()) {
        s->Build();
        out.push_back({RootOf(s->gameObject())->name(), s->gameObject()->layer(),
                       s->bounds().Transformed(s->transform().localToWorldMatrix())});
    }
    return out;
}

// The largest view depth of the box's corners.
float FarthestDepth(const Camera& cam, const engine::Bounds& b) {
    const glm::mat4 view = cam.ViewMatrix();
    float far = -1e30f;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                          i & 4 ? b.max.z : b.min.z};
        far = std::max(far, (view * glm::vec4(p, 1.0f)).z);
    }
    return far;
}

class StageBackgroundCameraTest : public test::TitleStartedTest,
                                  public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        TitleStartedTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(GetParam()));
        GameObject* bgObject = world().Find("BGCamera");
        GameObject* mainObject = world().Find("NinjaCamera");
        ASSERT_NE(bgObject, nullptr);
        ASSERT_NE(mainObject, nullptr);
        bg = bgObject->GetComponent<BGCamera>();
        bgLens = bgObject->GetComponent<Camera>();
        follow = mainObject->GetComponent<NinjaCamera>();
        mainLens = mainObject->GetComponent<Camera>();
        ASSERT_TRUE(bg && bgLens && follow && mainLens);
        ninja = world().Find("Ninja");
        ASSERT_NE(ninja, nullptr);
    }
    BGCamera* bg = nullptr;
    Camera* bgLens = nullptr;
    NinjaCamera* follow = nullptr;
    Camera* mainLens = nullptr;
    GameObject* ninja = nullptr;
};

TEST_P(StageBackgroundCameraTest, TheBackdropIsDrawnFirstByItsOwnCameraAndNothingNearIsOnIt) {
    EXPECT_EQ(bg->mParentObj.Get(), follow);
    EXPECT_EQ(Camera::main(), mainLens) << "the follow camera stays the main camera";

    const int layer = engine::Layers::NameToLayer("Background");
    ASSERT_GE(layer, 0) << "the scene names the backdrop's layer";
    EXPECT_EQ(bgLens->cullingMask, 1 << layer);
    // Between them the two cameras draw every layer, each layer once.
    EXPECT_EQ(bgLens->cullingMask & mainLens->cullingMask, 0);
    EXPECT_EQ(bgLens->cullingMask | mainLens->cullingMask, -1);
    // The backdrop first, clearing the screen; the course over it, clearing depth only.
    EXPECT_LT(bgLens->depth, mainLens->depth);
    EXPECT_EQ(bgLens->clearFlags, Camera::SolidColor);
    EXPECT_EQ(mainLens->clearFlags, Camera::Depth);
    EXPECT_FLOAT_EQ(bgLens->fieldOfView, mainLens->fieldOfView);

    Frames(2);
    bool sky = false, ground = false;
    for (const Drawn& d : Renderers()) {
        SCOPED_TRACE(d.root);
        if (d.root == "Sky") {
            sky = true;
            EXPECT_EQ(d.layer, layer);
        }
        if (d.root == "BackdropGround") {
            ground = true;
            EXPECT_EQ(d.layer, layer);
            // From inside the follow camera's shortest far plane up to the foot of the sky.
            EXPECT_LE(d.bounds.min.z, follow->lowTerminalFar - 5.0f);
            EXPECT_GE(d.bounds.max.z, 900.0f);
            EXPECT_NEAR(d.bounds.max.y, -0.05f, 1e-3f);
        }
        if (d.root == "Ninja" || d.root == "GoalPoint" || d.root.rfind("ST0", 0) == 0 ||
            d.root == "TutorialCourse") {
            EXPECT_NE(d.layer, layer);
        }
        if (d.layer != layer) continue;
        if (d.root != "BackdropGround") {
            EXPECT_GE(d.bounds.min.z, kGoalStreetEnd);
        }
        EXPECT_LE(FarthestDepth(*bgLens, d.bounds), bgLens->farClipPlane);
    }
    EXPECT_TRUE(sky);
    EXPECT_TRUE(ground);
}

TEST_P(StageBackgroundCameraTest, StaysAtZeroWithTheFollowCamerasHeightWhileTheNinjaRuns) {
    const float startZ = ninja->transform().position().z;
    const float backdropFar = bgLens->farClipPlane;
    // Eight seconds of a run at 10 frames per second: slow enough, at the stage's time scale,
    // for the follow camera's slow-device rule to shorten its far plane, which the backdrop's
    // camera must not follow.
    const float dt = 0.1f;
    for (int i = 0; i < 80; ++i) {
        Frames(1, dt);
        const glm::vec3 m = follow->transform().position();
        const glm::vec3 b = bg->transform().position();
        ASSERT_EQ(b.z, 0.0f) << "frame " << i;
        ASSERT_FLOAT_EQ(b.y, m.y) << "frame " << i;
        ASSERT_FLOAT_EQ(b.x, std::clamp(m.x, -BGCamera::SIDE_LIMIT, BGCamera::SIDE_LIMIT));
        if (follow->CameraType() == NinjaCamera::Normal) {
            const glm::vec3 fb = bg->transform().forward(), fm = follow->transform().forward();
            ASSERT_NEAR(glm::dot(fb, fm), 1.0f, 1e-4f) << "frame " << i;
        }
    }
    EXPECT_GT(ninja->transform().position().z - startZ, 15.0f) << "the ninja ran on";
    EXPECT_FLOAT_EQ(mainLens->farClipPlane, follow->lowTerminalFar);
    EXPECT_EQ(bgLens->farClipPlane, backdropFar);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageBackgroundCameraTest,
                         ::testing::Values("St01", "St02", "St03", "St04", "Tutorial"));

}  // namespace
}  // namespace edo
