// Drop-in animations, texture scrolling and pulsing sprites.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/sprite/Sprite.h"
#include "game/visual/FallBouncingAnimation.h"
#include "game/visual/SpriteAlphaSet.h"
#include "game/visual/UVScroller.h"

namespace {

using edo::FallBouncingAnimation;
using edo::SpriteAlphaSet;
using edo::UVScroller;

// Receives a message by name and counts it. Reflect ties the string "OnLanded" to the method;
// without that entry the animation's methodName would have nothing to match.
struct Counter : engine::Component {
    int calls = 0;
    void OnLanded() { ++calls; }
    static void Reflect(engine::TypeBuilder<Counter>& b) {
        b.Message("OnLanded", &Counter::OnLanded);
    }
};

class SmallBehavioursTest : public edo::test::EngineTest {
protected:
    // The type is registered before the base SetUp, so it is known by the time a test adds the
    // component.
    void SetUp() override {
        engine::Registry::Register<Counter>("VisualTestCounter");
        EngineTest::SetUp();
    }
};

// Three moves have to give three reports, so the count tells both that the moves ran and that none
// was reported twice.
TEST_F(SmallBehavioursTest, ADropInRunsItsMovesAndReportsEachOne) {
    auto* listener = world().CreateGameObject("listener")->AddComponent<Counter>();
    auto* banner = world().CreateGameObject("banner");
    banner->SetActive(false);
    banner->transform().SetPosition({0, 400, 5});
    auto* anim = banner->AddComponent<FallBouncingAnimation>();
    anim->targetPositions = {{0, 0}, {0, 40}, {0, 0}};
    anim->moveTimes = {0.2f, 0.1f, 0.1f};
    anim->targetObject = listener->gameObject();
    anim->methodName = "OnLanded";
    banner->SetActive(true);
    // The scale doubles the middle target from 40 to 80, while the last target is 0 under any
    // scale, so the resting height below does not depend on it.
    anim->StartAnimation({1, 2});
    Frames(60);
    EXPECT_EQ(listener->calls, 3);
    EXPECT_NEAR(banner->transform().position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(banner->transform().position().z, 5.0f, 1e-4f) << "z is not touched";
    // The restart puts the banner back at once: the height is checked before a frame has run. The
    // run that follows adds three more reports, which makes six.
    anim->StartAnimation({1, 1});
    EXPECT_NEAR(banner->transform().localPosition().y, 400.0f, 1e-4f)
        << "starts again from where it was made";
    Frames(60);
    EXPECT_EQ(listener->calls, 6);
}

TEST_F(SmallBehavioursTest, ADropInWithoutTargetSendsNothing) {
    // With a method named and no target, the report could wrongly go to the banner itself or
    // to the panel holding it: both listen.
    auto* panel = world().CreateGameObject("panel");
    // The report is sent by name, so a Counter on the sender and one on its parent would both
    // reveal a message sent to the wrong place.
    auto* banner = world().CreateGameObject("banner");
    banner->transform().SetParent(&panel->transform(), false);
    auto* onBanner = banner->AddComponent<Counter>();
    auto* onPanel = panel->AddComponent<Counter>();
    auto* anim = banner->AddComponent<FallBouncingAnimation>();
    anim->targetPositions = {{5, 5}};
    anim->moveTimes = {0.1f};
    anim->methodName = "OnLanded";
    engine::LogCapture log;
    anim->StartAnimation({1, 1});
    Frames(20);
    EXPECT_NEAR(banner->transform().position().x, 5.0f, 1e-4f);
    EXPECT_EQ(anim->AnimCount(), 1) << "the move ended";
    EXPECT_EQ(onBanner->calls, 0);
    EXPECT_EQ(onPanel->calls, 0);
    // A missing target is a legitimate setup, so it must not be logged as an error either.
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 0);
}

// A positive period counts up from 0 and wraps: after 2.02 s with a period of 2 the offset is back
// at 0. A negative one counts down from 1, so 0.5 s gives 1 - 0.5 / 2 = 0.75. A period of zero
// means no scrolling and gives 0 instead of a division by zero.
TEST(ScrollCounter, OffsetsFollowThePeriod) {
    struct Case {
        float period;
        float seconds;
        float offset;
    };
    // Steps of 0.02 s; the offset is the counter's value before the step, over the period.
    const Case cases[] = {{2.0f, 0.0f, 0.0f},  {2.0f, 1.0f, 0.5f},   {2.0f, 2.02f, 0.0f},
                          {-2.0f, 0.0f, 1.0f}, {-2.0f, 0.5f, 0.75f}, {0.0f, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        float counter = 0.0f, offset = 0.0f;
        // Adding 0.5 rounds to the nearest step, since a quotient such as 49.999 would otherwise
        // be cut to 49.
        int steps = static_cast<int>(c.seconds / 0.02f + 0.5f);
        // The loop makes one call more than there are steps, because a call returns the offset
        // from before its own step. For 1 s that is 51 calls, and the last returns 1.0 / 2 = 0.5.
        for (int i = 0; i <= steps; ++i)
            offset = UVScroller::Scroll(counter, c.period, 0.02f);
        EXPECT_NEAR(offset, c.offset, 1e-3f) << c.period << " after " << c.seconds;
    }
}

TEST_F(SmallBehavioursTest, TheScrollerMovesTheRenderersTextureEveryPhysicsStep) {
    auto* go = world().CreateGameObject("water");
    auto* r = go->AddComponent<engine::MeshRenderer>();
    auto* s = go->AddComponent<UVScroller>();
    s->scrollFrameU = 2.0f;
    Frames(50, 0.02f);  // 1 s of game time
    // The fiftieth step shows the counter after 49 steps: 49 * 0.02 / 2 = 0.49. The tolerance
    // allows for a step more or less.
    EXPECT_NEAR(r->material.mainTextureOffset.x, 0.49f, 0.02f);
    EXPECT_EQ(r->material.mainTextureOffset.y, 0.0f);
}

// PingPong is a triangle wave: it climbs from 0 to the length and falls back, so 2.5 with a length
// of 1 is half way up the second climb. After 1 s of frames the sprite is therefore near its peak
// alpha of 1.
TEST_F(SmallBehavioursTest, APulsingSpriteFollowsGameTime) {
    EXPECT_NEAR(SpriteAlphaSet::PingPong(0.0f, 1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(SpriteAlphaSet::PingPong(1.0f, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(SpriteAlphaSet::PingPong(2.0f, 1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(SpriteAlphaSet::PingPong(2.5f, 1.0f), 0.5f, 1e-6f);
    auto* go = world().CreateGameObject("hint");
    auto* sprite = go->AddComponent<engine::Sprite>();
    go->AddComponent<SpriteAlphaSet>();
    Frames(50, 0.02f);
    EXPECT_NEAR(sprite->color.a, 1.0f, 0.03f);
    // Frames still run at a time scale of zero but game time stands still, so the alpha must stay
    // exactly equal.
    engine::Time::SetTimeScale(0.0f);
    float held = sprite->color.a;
    Frames(20, 0.02f);
    EXPECT_EQ(sprite->color.a, held) << "stands still while paused";
}

}  // namespace
