// The interface scalers on screens of other shapes than the 960×640 design.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/UICamera.h"
#include "game/visual/AutoScaleSprite.h"
#include "game/visual/FallBouncingAnimation.h"

namespace {

using edo::AutoScale3DGUI;
using edo::AutoScaleSprite;
using edo::AutoScaleSpriteXY;

// Compares component by component so that a failure shows which axis is off. The tolerance absorbs
// the rounding of the seven-digit values in the tables.
void ExpectVec(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Gives each test a world with an interface camera in it. Tests set the screen before they run a
// frame, since the scalers take their ratios from it.
class ScreenScalingTest : public edo::test::EngineTest {
protected:
    // The base SetUp runs first because the camera is created in the world it prepares.
    void SetUp() override {
        EngineTest::SetUp();
        world().CreateGameObject("GUICamera")->AddComponent<engine::UICamera>();
    }
    // The screen size is static, so it would outlive the test's world; it is put back to zero
    // before the base class tears the rest down.
    void TearDown() override {
        engine::UICamera::SetScreenSize({0, 0});
        EngineTest::TearDown();
    }
    // Makes an object holding a Sprite and a scaler of type S. The position is local, so with a
    // parent it counts from the parent, and the Sprite is added before the scaler that changes its
    // scale.
    template <typename S>
    engine::GameObject* SpriteWith(const char* name, glm::vec3 pos,
                                   engine::GameObject* parent = nullptr) {
        auto* go = world().CreateGameObject(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalPosition(pos);
        go->AddComponent<engine::Sprite>();
        go->AddComponent<S>();
        return go;
    }
};

// With rx = width / 960 and ry = height / 640, a position becomes (x * rx, y * ry) for both
// scalers. They differ in the sprite's scale: one uses the smaller ratio on both axes, the other
// uses rx and ry. On 1920 x 1080 the ratios are 2 and 1.6875, so the position is (200, 84.375) and
// the scales are 1.6875 twice against 2 and 1.6875. Depth stays as it was.
TEST_F(ScreenScalingTest, SpritesFollowTheScreenByAspect) {
    struct Case {
        glm::vec2 screen;
        glm::vec3 keepAspectPos, keepAspectScale, stretchPos, stretchScale;
    };
    // A sprite at (100, 50, 3) with scale 1 on screens of 4:3, 16:9, 19.5:9 and the design itself.
    const Case cases[] = {
        {{960, 640}, {100, 50, 3}, {1, 1, 1}, {100, 50, 3}, {1, 1, 1}},
        {{1920, 640}, {200, 50, 3}, {1, 1, 1}, {200, 50, 3}, {2, 1, 1}},
        {{1024, 768},
         {106.6667f, 60, 3},
         {1.066667f, 1.066667f, 1},
         {106.6667f, 60, 3},
         {1.066667f, 1.2f, 1}},
        {{1920, 1080},
         {200, 84.375f, 3},
         {1.6875f, 1.6875f, 1},
         {200, 84.375f, 3},
         {2, 1.6875f, 1}},
        {{2340, 1080},
         {243.75f, 84.375f, 3},
         {1.6875f, 1.6875f, 1},
         {243.75f, 84.375f, 3},
         {2.4375f, 1.6875f, 1}},
    };
    for (const Case& c : cases) {
        engine::UICamera::SetScreenSize(c.screen);
        auto* a = SpriteWith<AutoScaleSprite>("a", {100, 50, 3});
        auto* b = SpriteWith<AutoScaleSpriteXY>("b", {100, 50, 3});
        // The objects are made after the screen size is set, and one frame is enough for the
        // scalers to have done their work.
        Frames(1);
        ExpectVec(a->transform().position(), c.keepAspectPos);
        ExpectVec(a->GetComponent<engine::Sprite>()->scale, c.keepAspectScale);
        ExpectVec(b->transform().position(), c.stretchPos);
        ExpectVec(b->GetComponent<engine::Sprite>()->scale, c.stretchScale);
        // Compared exactly, without a tolerance, since both sides come from the same float
        // division.
        EXPECT_EQ(b->GetComponent<AutoScaleSpriteXY>()->Scale(), c.screen / glm::vec2(960, 640));
        world().Destroy(a);
        world().Destroy(b);
    }
}

// A phone's notch, rounded corners and bars: the design screen is laid out in what they leave.
TEST_F(ScreenScalingTest, TheInsetsLayTheDesignScreenOutInWhatTheyLeave) {
    // The ratios come from the safe part's size and the offset from its centre. With L130 R60 B40
    // on 2400 x 1080 the centre is ((130 - 60) / 2, (40 - 0) / 2) = (35, 20), so x = 35 + 100 *
    // 2.302083 = 265.2083 and y = 20 + 50 * 1.625 = 101.25. For the inset cut to 1200, the ratio
    // is 1200 / 960 = 1.25 and the centre 600, so x = 600 + 125 = 725.
    struct Case {
        const char* what;
        glm::vec2 screen;
        engine::UICamera::SafeArea insets;
        glm::vec3 keepAspectPos, keepAspectScale, stretchPos, stretchScale;
    };
    // A sprite at (100, 50, 3) with scale 1.
    const Case cases[] = {
        {"none",
         {2400, 1080},
         {},
         {250, 84.375f, 3},
         {1.6875f, 1.6875f, 1},
         {250, 84.375f, 3},
         {2.5f, 1.6875f, 1}},
        // Safe part 2210 x 1040 about (35, 20): ratios 2.302083 and 1.625.
        {"a notch on the left and a gesture bar",
         {2400, 1080},
         {130, 0, 60, 40},
         {265.2083f, 101.25f, 3},
         {1.625f, 1.625f, 1},
         {265.2083f, 101.25f, 3},
         {2.302083f, 1.625f, 1}},
        // Safe part 2048 x 1436 about (0, -10): ratios 2.133333 and 2.24375.
        {"a status bar on a tablet",
         {2048, 1536},
         {0, 60, 0, 40},
         {213.3333f, 102.1875f, 3},
         {2.133333f, 2.133333f, 1},
         {213.3333f, 102.1875f, 3},
         {2.133333f, 2.24375f, 1}},
        // Insets of more than half the width are scaled back to half: 1200 on the left.
        {"an inset too wide to be true",
         {2400, 1080},
         {2000, 0, 0, 0},
         {725, 84.375f, 3},
         {1.25f, 1.25f, 1},
         {725, 84.375f, 3},
         {1.25f, 1.6875f, 1}},
        {"negative insets count as none",
         {2400, 1080},
         {-50, -50, -50, -50},
         {250, 84.375f, 3},
         {1.6875f, 1.6875f, 1},
         {250, 84.375f, 3},
         {2.5f, 1.6875f, 1}},
    };
    for (const Case& c : cases) {
        // Adds the case's description to a failure, as the checks in ExpectVec would otherwise
        // report the same lines for each case.
        SCOPED_TRACE(c.what);
        engine::UICamera::SetScreenSize(c.screen);
        // The insets are in the screen's pixels and are limited in relation to its size, so the
        // two are set together, with the size first.
        engine::UICamera::SetSafeArea(c.insets);
        auto* a = SpriteWith<AutoScaleSprite>("a", {100, 50, 3});
        auto* b = SpriteWith<AutoScaleSpriteXY>("b", {100, 50, 3});
        Frames(1);
        ExpectVec(a->transform().position(), c.keepAspectPos);
        ExpectVec(a->GetComponent<engine::Sprite>()->scale, c.keepAspectScale);
        ExpectVec(b->transform().position(), c.stretchPos);
        ExpectVec(b->GetComponent<engine::Sprite>()->scale, c.stretchScale);
        world().Destroy(a);
        world().Destroy(b);
    }
}

// A banner or panel that drops in lands where the interface around it is laid out.
TEST_F(ScreenScalingTest, ADropInLandsInThePartOfTheScreenTheInsetsLeave) {
    // Without a sprite above it, the banner has to add the safe part's centre itself: (35 + 20, 20
    // + 100) = (55, 120).
    struct Case {
        const char* what;
        engine::UICamera::SafeArea insets;
        bool underASprite;
        glm::vec3 landing;
    };
    // 2400 x 1080 with insets L130 T0 R60 B40: the safe part's centre is (35, 20). The move's
    // target (10, 100) at the scale (2, 1) is (20, 100).
    const Case cases[] = {
        {"no insets", {}, false, {20, 100, 0}},
        {"insets", {130, 0, 60, 40}, false, {55, 120, 0}},
        {"insets, inside a sprite that carries it there", {130, 0, 60, 40}, true, {20, 100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::UICamera::SetScreenSize({2400, 1080});
        engine::UICamera::SetSafeArea(c.insets);
        engine::GameObject* parent = world().CreateGameObject("parent");
        // A sprite on the parent tells the animation that the interface around it is already
        // placed. Adding the centre again would shift the banner twice, so it must land on the
        // plain target.
        if (c.underASprite) parent->AddComponent<engine::Sprite>();
        engine::GameObject* go = world().CreateGameObject("banner");
        go->transform().SetParent(&parent->transform(), false);
        auto* fall = go->AddComponent<edo::FallBouncingAnimation>();
        // The two lists run in parallel: each target position has the duration of its move at the
        // same index.
        fall->targetPositions = {{10, 100}};
        fall->moveTimes = {0.1f};
        Frames(1);
        // The argument scales the targets, which turns x = 10 into 20 and leaves y = 100.
        fall->StartAnimation({2, 1});
        Frames(20);
        ExpectVec(go->transform().position(), c.landing);
        // The banner is a child of this object and goes with it, so the next case starts without
        // either.
        world().Destroy(parent);
        Frames(1);
    }
}

// Each local position is multiplied by 2 once, whatever the depth: 10 gives 20 for the root, 5
// gives 10 for the child and 2 gives 4 for the grandchild. If the child's own scaler ran again
// after the root's visit, the child would end at 20.
TEST_F(ScreenScalingTest, OnlyTheTopmostScalerScalesTheHierarchyOnce) {
    engine::UICamera::SetScreenSize({1920, 1280});  // rx = ry = 2
    auto* root = SpriteWith<AutoScaleSprite>("root", {10, 10, 0});
    auto* child = SpriteWith<AutoScaleSprite>("child", {5, 5, 1}, root);
    auto* plain = world().CreateGameObject("plain");  // no scaler: its sprite is left alone
    plain->transform().SetParent(&child->transform(), false);
    plain->transform().SetLocalPosition({1, 1, 0});
    plain->AddComponent<engine::Sprite>();
    auto* grandchild = SpriteWith<AutoScaleSprite>("grandchild", {2, 2, 0}, plain);
    Frames(1);
    ExpectVec(root->transform().position(), {20, 20, 0});
    ExpectVec(child->transform().localPosition(), {10, 10, 1});
    ExpectVec(child->GetComponent<engine::Sprite>()->scale, {2, 2, 1});
    // The child reports the ratio it was given by the visit from above, not a product of its own
    // and its parent's.
    EXPECT_EQ(child->GetComponent<AutoScaleSprite>()->Scale(), glm::vec2(2, 2));
    ExpectVec(plain->transform().localPosition(), {1, 1, 0});
    // The visit goes on below objects without a scaler.
    ExpectVec(grandchild->transform().localPosition(), {4, 4, 0});
    auto* s = root->GetComponent<AutoScaleSprite>();
    glm::vec2 first = s->Scale();
    // Scaling has already run in the frame above, so this call must find the work done. Applied
    // again, it would take the root from 20 to 40.
    s->Scaling();
    EXPECT_EQ(s->Scale(), first);
    ExpectVec(root->transform().position(), {20, 20, 0});  // a second call changes nothing
}

// In x and y the position follows the screen's own ratios in each mode, and the mode picks the
// smaller or larger ratio for the scale. UseMin and UseMax keep depth independent of the screen:
// position z is 11.25 on both screens. The 3D modes take depth from the screen too: on 1920 x 640
// the ratios are 2 and 1, z goes from 10 to 20 in both, and scale z is 1 for the smaller and 2 for
// the larger.
TEST_F(ScreenScalingTest, InterfaceObjectsIn3DScaleByTheirMode) {
    struct Case {
        AutoScale3DGUI::ScalingMode mode;
        glm::vec2 screen;
        glm::vec3 pos, scale;
    };
    using M = AutoScale3DGUI::ScalingMode;
    const Case cases[] = {
        {M::UseMin, {960, 640}, {10, 10, 11.25f}, {1, 1, 1.125f}},
        {M::UseMax, {960, 640}, {10, 10, 11.25f}, {1, 1, 1.333333f}},
        {M::UseMin, {1920, 640}, {20, 10, 11.25f}, {1, 1, 1.125f}},
        {M::UseMax, {1920, 640}, {20, 10, 11.25f}, {2, 2, 1.333333f}},
        {M::UseMin3D, {1920, 640}, {20, 10, 20}, {1, 1, 1}},
        {M::UseMax3D, {1920, 640}, {20, 10, 20}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        engine::UICamera::SetScreenSize(c.screen);
        auto* go = world().CreateGameObject("panel3d");
        // Inactive until the mode is set, so that the scaler does not run with its default mode
        // first.
        go->SetActive(false);
        go->transform().SetPosition({10, 10, 10});
        go->AddComponent<AutoScale3DGUI>()->scalingMode = c.mode;
        go->SetActive(true);
        Frames(1);
        ExpectVec(go->transform().position(), c.pos);
        ExpectVec(go->transform().localScale(), c.scale);
        world().Destroy(go);
    }
}

TEST_F(ScreenScalingTest, WithoutAnInterfaceCameraNothingMovesAndTheLackIsLogged) {
    // Takes away the camera that SetUp made. The frame after it lets the world settle without one
    // before the sprite is created.
    world().Destroy(world().Find("GUICamera"));
    Frames(1);
    // Capturing starts before the scaler exists, so its message about the missing camera cannot be
    // missed.
    engine::LogCapture log;
    auto* a = SpriteWith<AutoScaleSprite>("a", {100, 50, 3});
    Frames(1);
    ExpectVec(a->transform().position(), {100, 50, 3});
    EXPECT_TRUE(log.Contains("GUICamera"));
}

}  // namespace
