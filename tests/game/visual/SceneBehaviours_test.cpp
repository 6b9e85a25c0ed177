// Visual behaviours that lean on the scene: blob shadows on the ground, billboards facing a
// camera, and effects that end with their animation.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/visual/CameraBillboard.h"
#include "game/visual/RoundShadow.h"
#include "game/visual/SimpleEffect.h"

namespace {

class SceneBehavioursTest : public edo::test::EngineTest {};

// The ray has to find the box on the layer named Ground and pass over everything else. The test
// then moves the parent off the ground, and finally takes the parent away; the quad must be hidden
// both times.
TEST_F(SceneBehavioursTest, AShadowLiesOnTheGroundUnderItsParentAndHidesOffIt) {
    engine::Layers::SetName(8, "Ground");
    auto* ground = world().CreateGameObject("ground");
    ground->SetLayer(8);
    // A box of height 1 centred at -0.5 has its top face at y = 0, which is the height expected of
    // the shadow below.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {10, 1, 10};
    auto* wall = world().CreateGameObject("wall");  // another layer: the shadow looks through it
    wall->transform().SetPosition({0, 2, 0});
    // The wall's top is at 2 + 0.1 = 2.1, between the runner at 4 and the ground, so a ray that
    // stopped at it would leave the shadow near 2.1 instead of 0.
    wall->AddComponent<engine::BoxCollider>()->size = {10, 0.2f, 10};

    auto* runner = world().CreateGameObject("runner");
    runner->transform().SetPosition({1, 4, 2});
    auto* shadow = world().CreateGameObject("shadow");
    shadow->transform().SetParent(&runner->transform(), false);
    auto* quad = shadow->AddComponent<engine::MeshRenderer>();
    shadow->AddComponent<edo::RoundShadow>()->raycastOffsetHeight = 0.5f;
    Frames(2);
    EXPECT_TRUE(quad->visible);
    EXPECT_NEAR(shadow->transform().position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(shadow->transform().position().x, 1.0f, 1e-4f);

    // The ground reaches only 5 to either side of x = 0, so at x = 30 the ray has nothing to hit.
    runner->transform().SetPosition({30, 4, 2});
    Frames(2);
    EXPECT_FALSE(quad->visible) << "no ground under it";

    engine::LogCapture log;
    shadow->transform().SetParent(nullptr);
    Frames(1);
    EXPECT_FALSE(quad->visible);
    EXPECT_TRUE(log.Contains("no parent!"));
}

TEST_F(SceneBehavioursTest, ABillboardFacesAwayFromTheCameraAndCanStandInFrontOfIt) {
    auto* camObj = world().CreateGameObject("NinjaCamera");
    camObj->transform().SetPosition({0, 5, -10});
    camObj->transform().LookAt({0, 0, 0});
    auto* cam = camObj->AddComponent<engine::Camera>();
    auto* sign = world().CreateGameObject("sign");
    sign->transform().SetPosition({3, 0, 0});
    auto* bb = sign->AddComponent<edo::CameraBillboard>();
    Frames(1);
    EXPECT_EQ(bb->TargetCamera(), cam) << "found by the camera object's name";
    // This vector runs from the camera to the sign, and forward must match it. A sign turned
    // towards the camera would give a dot product of -1.
    glm::vec3 away = glm::normalize(glm::vec3(3, 0, 0) - camObj->transform().position());
    glm::vec3 f = sign->transform().forward();
    EXPECT_NEAR(glm::dot(f, away), 1.0f, 1e-4f);

    // The camera looks down at the origin from y = 5, so a point straight along its view would lie
    // lower than 5. Expecting y = 5 shows that the distance is laid off level.
    bb->positionInFrontOfCamera = true;
    Frames(1);
    glm::vec3 p = sign->transform().position();
    EXPECT_NEAR(p.y, 5.0f, 1e-4f) << "level with the camera";
    EXPECT_NEAR(glm::length(p - camObj->transform().position()), cam->nearClipPlane + bb->offset,
                1e-4f);
}

TEST_F(SceneBehavioursTest, AnEffectRemovesItselfWhenItsAnimationHasPlayedOut) {
    auto* fx = world().CreateGameObject("splash");
    // The object stays inactive until the controller and the animation to wait for are set, so the
    // effect does not start half configured.
    fx->SetActive(false);
    auto* anim = fx->AddComponent<engine::Animator>();
    anim->SetController("OneShot");
    fx->AddComponent<edo::SimpleEffect>()->targetAnimation = anim;
    fx->SetActive(true);
    // The Ref turns false once the object is destroyed, where the raw pointer fx would dangle.
    engine::Ref<engine::GameObject> ref(fx);
    Frames(20, 0.02f);  // 0.4 s of a 0.5 s clip
    EXPECT_TRUE(ref);
    // Ten more frames bring the total to 0.6 s, past the end of the clip.
    Frames(10, 0.02f);
    EXPECT_FALSE(ref);

    auto* bare = world().CreateGameObject("bare")->AddComponent<edo::SimpleEffect>();
    engine::Ref<engine::GameObject> bareRef(bare->gameObject());
    Frames(2);
    EXPECT_FALSE(bareRef) << "without an animation there is nothing to wait for";
}

}  // namespace
