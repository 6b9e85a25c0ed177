// Sprite collections read from a tiny atlas, names resolved once, draw order and batching, and
// pixels drawn through a hidden device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GlTestSupport.h"
#include "PixelProbe.h"
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/UICamera.h"
#include "tests/engine/sprite/SpriteFixture.h"

namespace {

using engine::Sprite;
using engine::SpriteCollection;
using engine::SpriteRenderer;
using engine::UICamera;

// The screen size and the collection cache are static and outlast an engine, so both are reset
// before and after each test. The atlas is written before the engine is made on its folder.
class SpriteTest : public edo::test::EngineTest {
protected:
    void SetUp() override {
        UICamera::SetScreenSize({0.0f, 0.0f});
        SpriteCollection::ClearCache();
        edo::test::WriteFixtureAtlas(dir);
        MakeEngine(dir.str());
        // The interface camera that the sprites are laid out and drawn with.
        world().CreateGameObject("GUICamera")->AddComponent<UICamera>();
    }
    void TearDown() override {
        // The engine goes first, so no sprite is left holding a collection when the cache is
        // cleared.
        eng.reset();
        UICamera::SetScreenSize({0.0f, 0.0f});
        SpriteCollection::ClearCache();
    }
    // The name serves both as the object's name and as the sprite looked up in the collection, so
    // an unknown name gives a sprite that cannot resolve.
    Sprite* Add(const std::string& name, glm::vec3 pos = {0, 0, 0}, int order = 0,
                const std::string& collection = "Fixture") {
        auto* s = world().CreateGameObject(name)->AddComponent<Sprite>();
        s->gameObject()->transform().SetPosition(pos);
        s->collection = collection;
        s->spriteName = name;
        s->order = order;
        return s;
    }
    edo::test::TempDir dir;
};

TEST_F(SpriteTest, ACollectionIsReadOnceAndItsPageScaleFollowsTheScreen) {
    const SpriteCollection* one = SpriteCollection::Get("Fixture", 1);
    ASSERT_NE(one, nullptr);
    // The same pointer shows that the second call was served from the cache.
    EXPECT_EQ(one, SpriteCollection::Get("Fixture", 1));
    EXPECT_EQ(one->frames().size(), 3u);
    const engine::SpriteFrame& panel = one->frame(one->Find("panel"));
    EXPECT_TRUE(panel.sliced);
    EXPECT_EQ(panel.slice, glm::vec4(1.0f));
    EXPECT_EQ(one->imagePath(), "sprites/Fixture@1x.png");

    // Against the 960 x 640 reference, 1440 x 960 is 1.5 times as large both ways and keeps the 1x
    // page, while 1600 x 900 is 1.67 times as wide and takes 2x although it is only 1.41 times as
    // high.
    struct Case {
        glm::vec2 target;
        int scale;
    } cases[] = {{{960, 640}, 1},  {{1280, 720}, 1},  {{1440, 960}, 1},
                 {{1600, 900}, 2}, {{1920, 1080}, 2}, {{2560, 1440}, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(SpriteCollection::ScaleFor(c.target, {960, 640}), c.scale) << c.target.x;
        UICamera::SetScreenSize(c.target);
        // The sprites of earlier rounds stay in the world; each round looks only at the new one,
        // resolved by the Prepare() that follows the change of screen size.
        Sprite* s = Add("red");
        SpriteRenderer::Prepare();
        ASSERT_NE(s->resolvedCollection(), nullptr);
        EXPECT_EQ(s->resolvedCollection()->scale(), c.scale) << c.target.x;
    }
}

TEST_F(SpriteTest, APageOfTheWrongShapeIsRefusedNamingItsFile) {
    const std::string page = edo::test::FixtureAtlasJson(1);
    // Drops the closing brace of the page, appends a "fonts" member and closes the object again.
    const std::string withFont =
        page.substr(0, page.size() - 1) +
        R"(, "fonts": [{"name": "Body", "size": 16, "ascent": 12, "descent": 4,
          "glyphs": [{"code": 65, "advance": 9, "rect": [0, 0, 2, 2], "bearing": [0, 2]}]}]})";
    // Changes only the first match, so for "size": [4, 4] it is the page's size and not the
    // panel's. A text that is not found fails the test, as the case would otherwise try an
    // unchanged page.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        std::string json;
        const char* mustMention;  // null: the page loads
    };
    // The large numbers aim at narrowing. 4294967297 is 2^32 + 1 and 4294967361 is 2^32 + 65,
    // which cut to 32 bits would pass as scale 1 and code 65. 1e39 and 1e300 fit a double but not
    // a float, and 1e400 does not even fit a double, so it is refused as JSON.
    const Case cases[] = {
        {withFont, nullptr},
        {replace(page, R"("scale": 1)", R"("scale": "x")"), "\"scale\" must be a whole number"},
        {replace(page, R"("scale": 1)", R"("scale": 4294967297)"), "\"scale\" must be"},
        {replace(page, R"("scale": 1)", R"("scale": 1.5)"), "\"scale\" must be"},
        {replace(page, R"("alpha": "premultiplied")", R"("alpha": 1)"), "premultiplied"},
        {replace(page, R"("image": "Fixture@1x.png")", R"("image": 7)"), "needs \"image\""},
        {replace(page, R"("size": [4, 4])", R"("size": [4, 1e39])"), "a page \"size\""},
        {replace(page, R"("rect": [0, 0, 2, 4])", R"("rect": [0, 0, "2", 4])"), "sprite 0: needs"},
        {replace(withFont, R"("advance": 9)", R"("advance": "wide")"),
         "font Body: glyph 65: \"advance\" must be a number"},
        {replace(withFont, R"("advance": 9)", R"("advance": 1e300)"),
         "\"advance\" must be a number"},
        {replace(withFont, R"("size": 16)", R"("size": [16])"),
         "font Body: \"size\" must be a number"},
        {replace(withFont, R"("descent": 4)", R"("descent": 4, "lineHeight": null)"),
         "\"lineHeight\" must be a number"},
        {replace(withFont, R"("code": 65)", R"("code": 4294967361)"), "a glyph needs a \"code\""},
        {replace(page, R"("scale": 1)", R"("scale": 1e400)"), "not JSON"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A page of its own each, as a failure is reported once per file.
        const std::string name = "Page" + std::to_string(n++),
                          file = "sprites/" + name + "@1x.json";
        dir.Write(file, c.json);
        engine::LogCapture log;
        const SpriteCollection* got = SpriteCollection::Get(name, 1);
        if (!c.mustMention) {
            ASSERT_NE(got, nullptr) << c.json;
            ASSERT_EQ(got->fonts().size(), 1u);
            // The description gives no "lineHeight", so this value was filled in by the loader.
            EXPECT_EQ(got->fonts()[0].lineHeight, 16.0f);
            // The glyph was described by its code, 65, which is U'A'.
            ASSERT_NE(got->fonts()[0].Find(U'A'), nullptr);
            EXPECT_EQ(got->fonts()[0].Find(U'A')->advance, 9.0f);
            continue;
        }
        EXPECT_EQ(got, nullptr) << c.json;
        // Exactly one logged line names the file, so a failure is neither silent nor repeated.
        EXPECT_EQ(log.Count(file), 1) << c.json;
        // The guard in the failure text matters: back() on an empty list of lines is undefined.
        EXPECT_TRUE(log.Contains(c.mustMention))
            << c.mustMention
            << "\nlogged: " << (log.lines().empty() ? "" : log.lines().back().text);
    }
}

TEST_F(SpriteTest, NamesResolveWhenTheyChangeAndMissingOnesAreLoggedOnceAndDrawNothing) {
    engine::LogCapture log;
    Sprite* s = Add("red");
    Sprite* lost1 = Add("nope");
    Sprite* lost2 = Add("nope");
    Add("x", {}, 0, "NoCollection");
    // Three passes over two sprites with the same missing name, and one with a missing collection,
    // still have to log each problem once.
    for (int i = 0; i < 3; ++i)
        SpriteRenderer::Prepare();
    // Only s counts; the three sprites that cannot resolve are left out of the statistics.
    EXPECT_EQ(SpriteRenderer::lastStats().sprites, 1);
    EXPECT_EQ(log.Count("no sprite named \"nope\""), 1);
    EXPECT_EQ(log.Count("sprites/NoCollection@1x.json"), 1);
    ASSERT_NE(s->Resolve(1), nullptr);
    EXPECT_EQ(s->Resolve(1)->name, "red");
    s->SetSprite("white");
    EXPECT_EQ(s->Resolve(1)->name, "white");
    // A failed lookup is not final: a new name is looked up again, and for this sprite only, as
    // lost2 still has the missing name.
    lost1->SetSprite("panel");
    EXPECT_NE(lost1->Resolve(1), nullptr);
    EXPECT_EQ(lost2->Resolve(1), nullptr);
}

TEST_F(SpriteTest, SpritesDrawFarthestFirstThenByOrderAndHiddenOrInactiveOnesNot) {
    Sprite* nearLow = Add("red", {0, 0, 1}, 0);
    // Has the highest order of all but the greatest z, so it shows that depth is compared before
    // order.
    Sprite* far = Add("red", {0, 0, 5}, 9);
    Sprite* nearHigh = Add("white", {0, 0, 1}, 3);
    // Created after nearHigh but with a lower order, so creation order alone would give the wrong
    // result.
    Sprite* nearMid = Add("red", {0, 0, 1}, 1);
    // Three separate ways to keep a sprite from being drawn: its own flag, its object made
    // inactive, and the component disabled.
    Add("white", {}, 0)->visible = false;
    Add("white", {}, 0)->gameObject()->SetActive(false);
    Add("white", {}, 0)->SetEnabled(false);
    SpriteRenderer::Prepare();
    EXPECT_EQ(SpriteRenderer::drawOrder(),
              (std::vector<const Sprite*>{far, nearLow, nearMid, nearHigh}));
}

TEST_F(SpriteTest, RunsOfOnePageBecomeOneBatch) {
    // Names the same picture as the fixture, yet its sprite gets a batch of its own below: a batch
    // is split by collection, even where the image is shared.
    dir.Write("sprites/Other@1x.json",
              R"({"scale": 1, "image": "Fixture@1x.png", "size": [4, 4],
                  "sprites": [{"name": "red", "rect": [0, 0, 2, 4], "size": [2, 4]}]})");
    // Red and white alternate at one depth and order, so one batch is possible only because both
    // come from the same page.
    for (int i = 0; i < 200; ++i)
        Add(i % 2 ? "red" : "white", {static_cast<float>(i), 0, 0}, 0);
    SpriteRenderer::Prepare();
    ASSERT_EQ(SpriteRenderer::batches().size(), 1u);
    EXPECT_EQ(SpriteRenderer::batches()[0].quadCount, 200u);

    // Another page in the middle of the order splits the run; a sliced panel is nine quads.
    Add("red", {}, 1, "Other");
    // Orders 1 and 2 at the same depth put the two additions after the 200 sprites, as batches 1
    // and 2.
    Sprite* panel = Add("panel", {}, 2);
    panel->slicedSize = {40, 20};
    SpriteRenderer::Prepare();
    ASSERT_EQ(SpriteRenderer::batches().size(), 3u);
    EXPECT_EQ(SpriteRenderer::batches()[1].quadCount, 1u);
    EXPECT_EQ(SpriteRenderer::batches()[2].quadCount, 9u);
    // 200 plain sprites, 1 from the other collection and 9 for the panel.
    EXPECT_EQ(SpriteRenderer::lastStats().quads, 210);
}

// Pixels through a hidden device of both kinds.
class SpritePixelTest : public SpriteTest,
                        public ::testing::WithParamInterface<engine::GraphicsDevice::Api> {
protected:
    static constexpr int kW = 160, kH = 120;
    void SetUp() override {
        SpriteTest::SetUp();
        std::string error;
        device = edo::test::CreateTestDevice(kW, kH, GetParam(), error);
        // TearDown still runs after a skip, with a null device, on which reset() does nothing.
        if (!device) GTEST_SKIP() << "no GL context: " << error;
        // The screen gets the device's size, so one interface unit is one pixel and the tests can
        // work out positions from sprite sizes.
        UICamera::SetScreenSize({kW, kH});
        // The sprites are drawn as an overlay from within RenderFrame(), so Frame() needs no draw
        // call of its own. The callback refers to this fixture, which outlives the device.
        device->SetOverlayCallback([this] { SpriteRenderer::Draw(*device); });
    }
    void TearDown() override {
        // Ends the engine and clears the collections while the device still exists.
        SpriteTest::TearDown();
        device.reset();
    }
    // Draws the sprites and reads the frame back. The interface camera puts its origin at the
    // centre of the screen, y up, as FromCentre counts.
    edo::test::PixelProbe Frame() {
        device->RenderFrame();
        edo::test::PixelProbe frame;
        EXPECT_TRUE(frame.Read(*device));
        return frame;
    }
    std::unique_ptr<engine::GraphicsDevice> device;
};

TEST_P(SpritePixelTest, ASpriteAtTheCentreShowsTintedAndAHiddenOneDoesNot) {
    Sprite* s = Add("red");
    s->scale = {20, 10, 1};  // 40 x 40 pixels around the centre
    edo::test::PixelProbe frame = Frame();
    edo::test::Rgb c = frame.FromCentre(0, 0);
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 30);
    // The sprite covers x from 60 to 100 and y from 40 to 80 of the 160 x 120 screen, so this
    // corner must still be background.
    EXPECT_LT(frame.At(2, 2).r, 30);  // by the top left corner

    // A white picture shows the tint unchanged: only the blue channel is left.
    s->SetSprite("white");
    s->color = {0, 0, 1, 1};
    c = Frame().FromCentre(0, 0);
    EXPECT_LT(c.r, 30);
    EXPECT_GT(c.b, 200);

    // Half transparent over black: premultiplied, so half as bright.
    s->color = {1, 1, 1, 0.5f};
    // Half of 255 is about 128; the tolerance allows for rounding and blending.
    EXPECT_NEAR(Frame().FromCentre(0, 0).g, 128, 12);

    s->visible = false;
    c = Frame().FromCentre(0, 0);
    EXPECT_LT(c.r + c.g + c.b, 30);
}

TEST_P(SpritePixelTest, TwoHundredSpritesOfOnePageTakeFewDrawCalls) {
    // The x positions run from -40 to 36 in steps of 4, so ten sprites lie on each. All have the
    // same depth and order, and the overlap must not break up the batch.
    for (int i = 0; i < 200; ++i)
        Add(i % 2 ? "red" : "white", {static_cast<float>(i % 20) * 4 - 40, 0, 0});
    Frame();
    EXPECT_EQ(SpriteRenderer::lastStats().sprites, 200);
    // The limit is far below 200 without tying the test to an exact number of calls.
    EXPECT_LT(SpriteRenderer::lastStats().drawCalls, 10);
    EXPECT_GE(SpriteRenderer::lastStats().drawCalls, 1);
    EXPECT_EQ(device->lastFrameStats().glErrors, 0);
}

TEST_P(SpritePixelTest, FlippingShowsTheOtherSideAndAPanelCoversItsSlicedSize) {
    // The whole page as one wide sprite: red on the left, white on the right.
    Sprite* s = Add("panel");
    // 4 x 4 units become 80 x 40 pixels, red from x = -40 to 0 and white from 0 to 40, so x = -20
    // is the middle of the red half.
    s->scale = {20, 10, 1};
    const edo::test::Rgb left = Frame().FromCentre(-20, 0);
    EXPECT_GT(left.r, 200);
    // Red is full in both halves, so it is the green channel that tells red from white.
    EXPECT_LT(left.g, 30);
    s->flipX = true;
    EXPECT_GT(Frame().FromCentre(-20, 0).g, 200);
    s->flipX = false;
    s->scale = {1, 1, 1};
    // With the scale back at 1 the panel is 100 x 20 pixels, x from -50 to 50 and y from -10 to
    // 10. The two side points lie inside it and y = -20 lies outside.
    s->slicedSize = {100, 20};
    const edo::test::PixelProbe panel = Frame();
    EXPECT_GT(panel.FromCentre(-45, 0).r, 200);  // the left border, red
    EXPECT_GT(panel.FromCentre(45, 0).g, 200);   // the right border, white
    EXPECT_LT(panel.FromCentre(0, -20).r, 30);   // below the panel
}

// The fixture's 2x description names the 1x picture: both pages are one texture, read once, so
// a screen that changes to the 2x page needs no file (and after a new context reads it again).
TEST_P(SpritePixelTest, DescriptionsOfOnePictureShareItsTexture) {
    engine::LogCapture log;
    Sprite* s = Add("red");
    s->scale = {200, 100, 1};  // 400 x 400 target pixels, a quarter of a 2x screen's width
    EXPECT_GT(Frame().FromCentre(0, 0).r, 200);
    // Removed only after a frame has been drawn, so the texture exists by now and any later read
    // of the file would fail.
    std::filesystem::remove(dir.path() / "sprites/Fixture@1x.png");
    // Only the interface's idea of the screen changes, not the device, which is enough to make the
    // sprite resolve to the 2x description.
    UICamera::SetScreenSize({1600, 1200});
    const edo::test::Rgb shared = Frame().FromCentre(0, 0);
    EXPECT_EQ(s->resolvedCollection()->scale(), 2);
    EXPECT_GT(shared.r, 200);
    EXPECT_LT(shared.g, 30);
    EXPECT_EQ(log.Count("cannot be loaded"), 0);

    // The texture goes with the context, so the next frame has to read the file that was removed
    // above.
    device->ReleaseContext();
    std::string error;
    ASSERT_TRUE(device->RestoreContext(error)) << error;
    const edo::test::Rgb gone = Frame().FromCentre(0, 0);
    // Without its picture the sprite draws nothing, and the black background shows at the centre.
    EXPECT_LT(gone.r + gone.g + gone.b, 30);
    // The log has been captured since the start of the test, so this is the only failure in all
    // its frames.
    EXPECT_EQ(log.Count("cannot be loaded"), 1);
}

INSTANTIATE_TEST_SUITE_P(Apis, SpritePixelTest,
                         ::testing::Values(engine::GraphicsDevice::Api::GLES3,
                                           engine::GraphicsDevice::Api::GL33Core),
                         [](const auto& kind) {
                             // Both branches build a std::string because the generator must return
                             // one type; the names become part of the test names, where gtest
                             // takes only letters, digits and underscores.
                             return kind.param == engine::GraphicsDevice::Api::GLES3
                                        ? std::string("GLES3")
                                        : std::string("GL33Core");
                         });

}  // namespace
