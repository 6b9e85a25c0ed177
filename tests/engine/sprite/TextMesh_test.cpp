// Text meshes laid out from a tiny glyph font: line breaks, anchors and alignment, wrapping,
// missing glyphs, relayout only on change, scene fields, and drawing in the sprite pass.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GlTestSupport.h"
#include "PixelProbe.h"
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/TextMesh.h"
#include "engine/sprite/UICamera.h"
#include "tests/engine/sprite/SpriteFixture.h"

namespace {

using engine::SpriteRenderer;
using engine::TextMesh;
using engine::UICamera;
using Anchor = TextMesh::Anchor;
using Alignment = TextMesh::Alignment;

// Fonts on the fixture page (red left half, white right half): "A" is red, 2x4 design pixels,
// 1 right of the pen, advance 5; "B" the same in white; the kana are the whole page, advance 10;
// "。" advance 10; space advance 3; the box (code 0) advance 6. Ascent 8, descent 2, line 12.
// "framed" has the same glyphs, each with a back picture as well.
// The 2x page is the same picture at twice the pixels, as the atlas tool draws it.
std::string GlyphAtlasJson(int scale) {
    const std::string k = std::to_string(scale), two = std::to_string(2 * scale),
                      four = std::to_string(4 * scale);
    const std::string half = "[0, 0, " + two + ", " + four + "]";
    const std::string right = "[" + two + ", 0, " + two + ", " + four + "]";
    const std::string whole = "[0, 0, " + four + ", " + four + "]";
    const std::string glyphs = R"(
      {"code": 0, "rect": )" + whole +
                               R"(, "bearing": [0, 4], "advance": 6BACK},
      {"code": 32, "advance": 3},
      {"code": 65, "rect": )" + half +
                               R"(, "bearing": [1, 4], "advance": 5BACK},
      {"code": 66, "rect": )" + right +
                               R"(, "bearing": [1, 4], "advance": 5BACK},
      {"code": 12354, "rect": )" +
                               whole + R"(, "bearing": [0, 4], "advance": 10BACK},
      {"code": 12356, "rect": )" +
                               whole + R"(, "bearing": [0, 4], "advance": 10BACK},
      {"code": 12290, "rect": )" +
                               half + R"(, "bearing": [0, 4], "advance": 10BACK})";
    auto with = [&](const std::string& back) {
        std::string s = glyphs;
        for (size_t p = s.find("BACK"); p != std::string::npos; p = s.find("BACK"))
            s.replace(p, 4, back);
        return s;
    };
    return R"({"version": 1, "collection": "Glyphs", "scale": )" + k + R"(, "image": "Glyphs@)" +
           k + R"(x.png", "size": [)" + four + ", " + four + R"(], "alpha": "premultiplied",
  "sprites": [], "fonts": [
    {"name": "mono", "size": 10, "ascent": 8, "descent": 2, "lineHeight": 12, "glyphs": [)" +
           with("") + R"(]},
    {"name": "framed", "size": 10, "ascent": 8, "descent": 2, "lineHeight": 12, "glyphs": [)" +
           with(R"(, "back": )" + whole + R"(, "backBearing": [-1, 5])") + "]}]}";
}

// The fixture page (red left half, white right half) at `scale` pixels a design pixel.
void WriteGlyphPage(const edo::test::TempDir& dir, int scale) {
    const int side = 4 * scale;
    std::vector<uint8_t> rgba(static_cast<size_t>(side * side * 4), 255);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side / 2; ++x) {
            uint8_t* p = &rgba[static_cast<size_t>((y * side + x) * 4)];
            p[1] = p[2] = 0;
        }
    std::string error;
    const std::string name = "sprites/Glyphs@" + std::to_string(scale) + "x";
    dir.Write(name + ".json", GlyphAtlasJson(scale));
    ASSERT_TRUE(engine::GraphicsDevice::WritePng((dir.path() / (name + ".png")).string(), rgba,
                                                 side, side, error))
        << error;
}

class TextMeshTest : public edo::test::EngineTest {
protected:
    void SetUp() override {
        UICamera::SetScreenSize({0.0f, 0.0f});
        engine::SpriteCollection::ClearCache();
        edo::test::WriteFixtureAtlas(dir);
        WriteGlyphPage(dir, 1);
        WriteGlyphPage(dir, 2);
        MakeEngine(dir.str());
        world().CreateGameObject("GUICamera")->AddComponent<UICamera>();
    }
    void TearDown() override {
        eng.reset();
        UICamera::SetScreenSize({0.0f, 0.0f});
        engine::SpriteCollection::ClearCache();
    }
    TextMesh* Add(const std::string& text, glm::vec3 pos = {0, 0, 0}) {
        auto* t = world().CreateGameObject("text")->AddComponent<TextMesh>();
        t->gameObject()->transform().SetPosition(pos);
        t->collection = "Glyphs";
        t->font = "mono";
        t->SetText(text);
        return t;
    }
    // Left and top of each glyph quad after laying out at 1x.
    static std::vector<glm::vec2> Corners(TextMesh& t) {
        t.Refresh(1);
        std::vector<glm::vec2> out;
        for (const auto& q : t.quads())
            out.push_back({q.left, q.top});
        return out;
    }
    edo::test::TempDir dir;
};

using Points = std::vector<glm::vec2>;

TEST_F(TextMeshTest, LineBreaksAlignmentAndAnchorsPlaceTheGlyphs) {
    // "AB" is 10 wide and "A" 5; the block is 10 wide and 8 + 2 + 12 = 22 high. A glyph's top
    // is 4 above its baseline; the first baseline is 8 below the block's top.
    struct Case {
        Anchor anchor;
        Alignment alignment;
        Points corners;  // A and B of the first line, A of the second
        glm::vec4 bounds;
    } cases[] = {
        {Anchor::UpperLeft, Alignment::Left, {{1, -4}, {6, -4}, {1, -16}}, {0, -22, 10, 0}},
        {Anchor::UpperLeft, Alignment::Center, {{1, -4}, {6, -4}, {3.5f, -16}}, {0, -22, 10, 0}},
        {Anchor::UpperLeft, Alignment::Right, {{1, -4}, {6, -4}, {6, -16}}, {0, -22, 10, 0}},
        {Anchor::UpperRight, Alignment::Left, {{-9, -4}, {-4, -4}, {-9, -16}}, {-10, -22, 0, 0}},
        {Anchor::MiddleCenter, Alignment::Left, {{-4, 7}, {1, 7}, {-4, -5}}, {-5, -11, 5, 11}},
        {Anchor::LowerCenter, Alignment::Right, {{-4, 18}, {1, 18}, {1, 6}}, {-5, 0, 5, 22}},
        {Anchor::LowerRight, Alignment::Left, {{-9, 18}, {-4, 18}, {-9, 6}}, {-10, 0, 0, 22}},
    };
    TextMesh* t = Add("AB\nA");
    for (const Case& c : cases) {
        t->anchor = c.anchor;
        t->alignment = c.alignment;
        EXPECT_EQ(Corners(*t), c.corners)
            << static_cast<int>(c.anchor) << " " << static_cast<int>(c.alignment);
        EXPECT_EQ(t->bounds(), c.bounds) << static_cast<int>(c.anchor);
        EXPECT_EQ(t->lineCount(), 2);
    }

    // Size scales everything; line spacing moves the later baselines only.
    t->anchor = Anchor::UpperLeft;
    t->alignment = Alignment::Left;
    t->size = 2.0f;
    EXPECT_EQ(Corners(*t), (Points{{2, -8}, {12, -8}, {2, -32}}));
    t->size = 1.0f;
    t->lineSpacing = 2.0f;
    EXPECT_EQ(Corners(*t), (Points{{1, -4}, {6, -4}, {1, -28}}));

    // Carriage returns are dropped, an empty line still counts, spaces only move the pen.
    t->lineSpacing = 1.0f;
    t->SetText("A B\r\n\r\nA");
    EXPECT_EQ(Corners(*t), (Points{{1, -4}, {9, -4}, {1, -28}}));
    EXPECT_EQ(t->lineCount(), 3);
    t->SetText("");
    EXPECT_TRUE(Corners(*t).empty());
    EXPECT_EQ(t->lineCount(), 0);
}

TEST_F(TextMeshTest, LongLinesWrapAtSpacesOrBetweenJapaneseCharacters) {
    const std::string a = "\u3042", i = "\u3044", maru = "\u3002";
    struct Case {
        std::string text;
        float wrapWidth;
        int maxChars;
        Points corners;
        int lines;
    } cases[] = {
        // "AB AB AB" is 28 wide: each word goes to a line of its own at 12, the spaces dropped.
        {"AB AB AB", 12, 0, {{1, -4}, {6, -4}, {1, -16}, {6, -16}, {1, -28}, {6, -28}}, 3},
        {"AB AB AB", 40, 0, {{1, -4}, {6, -4}, {14, -4}, {19, -4}, {27, -4}, {32, -4}}, 1},
        {"AB AB AB", 30, 0, {{1, -4}, {6, -4}, {14, -4}, {19, -4}, {1, -16}, {6, -16}}, 2},
        // A word longer than the width stays whole.
        {"ABABAB", 12, 0, {{1, -4}, {6, -4}, {11, -4}, {16, -4}, {21, -4}, {26, -4}}, 1},
        // Kana break anywhere, but a full stop never starts a line.
        {a + i + a + i, 25, 0, {{0, -4}, {10, -4}, {0, -16}, {10, -16}}, 2},
        {a + i + maru, 25, 0, {{0, -4}, {0, -16}, {10, -16}}, 2},
        // maxChars shows the first characters only, line breaks not counted.
        {"AB\nAB", 0, 3, {{1, -4}, {6, -4}, {1, -16}}, 2},
        {a + i + a + i, 25, 3, {{0, -4}, {10, -4}, {0, -16}}, 2},
    };
    TextMesh* t = Add("");
    for (const Case& c : cases) {
        t->wrapWidth = c.wrapWidth;
        t->maxChars = c.maxChars;
        t->SetText(c.text);
        EXPECT_EQ(Corners(*t), c.corners) << c.text << " in " << c.wrapWidth;
        EXPECT_EQ(t->lineCount(), c.lines) << c.text << " in " << c.wrapWidth;
    }
    // The width counts in the object's units, after the size.
    t->maxChars = 0;
    t->size = 2.0f;
    t->wrapWidth = 24;
    t->SetText("AB AB");
    EXPECT_EQ(t->lineCount(), 2);
}

TEST_F(TextMeshTest, MissingGlyphsShowTheBoxAndAreLoggedOncePerCharacter) {
    engine::LogCapture log;
    TextMesh* t = Add("AZ\nZ!");
    TextMesh* other = Add("Z");
    const auto* font = t->Refresh(1);
    ASSERT_NE(font, nullptr);
    other->Refresh(1);
    t->SetText("ZZA");
    t->Refresh(1);
    ASSERT_EQ(t->quads().size(), 3u);
    const glm::vec4 boxUv = font->Find(0)->fill.uv;
    EXPECT_EQ(t->quads()[0].uv, boxUv);
    EXPECT_EQ(t->quads()[1].left, 6.0f) << "the box's own advance";
    EXPECT_EQ(t->quads()[2].uv, font->Find(U'A')->fill.uv);
    EXPECT_EQ(log.Count("no glyph for U+005A"), 1);
    EXPECT_EQ(log.Count("no glyph for U+0021"), 1);

    // Unknown fonts and collections draw nothing and are logged once.
    t->font = "nope";
    EXPECT_EQ(t->Refresh(1), nullptr);
    EXPECT_TRUE(t->quads().empty());
    other->collection = "Missing";
    EXPECT_EQ(other->Refresh(1), nullptr);
    t->Refresh(1);
    other->Refresh(1);
    EXPECT_EQ(log.Count("no font named \"nope\""), 1);
    EXPECT_EQ(log.Count("sprites/Missing@1x.json"), 1);
}

TEST_F(TextMeshTest, TheSameTextAndSettingsGiveTheSameQuads) {
    auto same = [](const std::vector<TextMesh::Quad>& a, const std::vector<TextMesh::Quad>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right ||
                a[i].bottom != b[i].bottom || a[i].uv != b[i].uv)
                return false;
        return true;
    };
    TextMesh* t = Add("AB\n\u3042B");
    t->font = "framed";
    t->anchor = Anchor::MiddleCenter;
    t->Refresh(1);
    const auto first = t->quads();
    const auto firstBacks = t->backs();
    ASSERT_EQ(first.size(), 4u);
    ASSERT_EQ(firstBacks.size(), 4u) << "one back for each fill";
    EXPECT_EQ(firstBacks[0].left, first[0].left - 2.0f);

    t->SetText("BBB");
    t->Refresh(1);
    EXPECT_FALSE(same(t->quads(), first));
    t->SetText("AB\n\u3042B");
    t->Refresh(1);
    EXPECT_TRUE(same(t->quads(), first));
    EXPECT_TRUE(same(t->backs(), firstBacks));

    // A setting changed without a new text is laid out again too, and so is a new page.
    t->alignment = Alignment::Right;
    t->Refresh(1);
    EXPECT_FALSE(same(t->quads(), first));
    t->alignment = Alignment::Left;
    t->Refresh(2);
    ASSERT_NE(t->resolvedCollection(), nullptr);
    EXPECT_EQ(t->resolvedCollection()->scale(), 2);
    EXPECT_EQ(t->quads()[0].right - t->quads()[0].left, 2.0f) << "the same size from the 2x page";
}

TEST_F(TextMeshTest, ScenesSetEveryFieldAndNameTheEnumerations) {
    dir.Write("scenes/Texts.json", R"({"objects": [{"name": "Help", "components": [
      {"type": "TextMesh", "text": "AB\nA", "collection": "Glyphs", "font": "mono",
       "color": [1, 0, 0, 1], "size": 2, "anchor": "MiddleCenter", "alignment": "Right",
       "lineSpacing": 1.5, "maxChars": 7, "wrapWidth": 300, "visible": false, "order": 4}]}]})");
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Texts"));
    auto* t = world().Find("Help")->GetComponent<TextMesh>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), "AB\nA");
    EXPECT_EQ(t->anchor, Anchor::MiddleCenter);
    EXPECT_EQ(t->alignment, Alignment::Right);
    EXPECT_EQ(t->size, 2.0f);
    EXPECT_EQ(t->lineSpacing, 1.5f);
    EXPECT_EQ(t->maxChars, 7);
    EXPECT_EQ(t->wrapWidth, 300.0f);
    EXPECT_FALSE(t->visible);
    EXPECT_EQ(t->order, 4);
    EXPECT_EQ(t->color, glm::vec4(1, 0, 0, 1));
    ASSERT_NE(t->Refresh(1), nullptr);
    EXPECT_EQ(t->quads().size(), 3u);

    engine::LogCapture log;
    dir.Write("scenes/Bad.json", R"({"objects": [{"name": "X", "components": [
      {"type": "TextMesh", "anchor": "Centre"}]}]})");
    EXPECT_FALSE(engine::SceneManager::LoadSceneNow("Bad"));
    EXPECT_TRUE(log.Contains("unknown value 'Centre'"));
}

TEST_F(TextMeshTest, TextsSortAndBatchWithSpritesAndTheirPageFollowsTheDrawnSize) {
    auto sprite = [&](glm::vec3 pos) {
        auto* s = world().CreateGameObject("sprite")->AddComponent<engine::Sprite>();
        s->gameObject()->transform().SetPosition(pos);
        s->collection = "Fixture";
        s->spriteName = "red";
        return s;
    };
    TextMesh* page = Add("AB AB\nAB\n\u3042\u3044", {0, 0, 1});
    SpriteRenderer::Prepare();
    ASSERT_EQ(SpriteRenderer::batches().size(), 1u) << "a page of text is one batch";
    EXPECT_EQ(SpriteRenderer::batches()[0].quadCount, 8u);
    EXPECT_EQ(SpriteRenderer::lastStats().texts, 1);

    // Farther first, then by order; a text between two sprites splits their run.
    sprite({0, 0, 5});
    sprite({0, 0, 0});
    SpriteRenderer::Prepare();
    ASSERT_EQ(SpriteRenderer::batches().size(), 3u);
    EXPECT_EQ(SpriteRenderer::batches()[0].page->name(), "Fixture");
    EXPECT_EQ(SpriteRenderer::batches()[1].page->name(), "Glyphs");
    EXPECT_EQ(SpriteRenderer::batches()[2].page->name(), "Fixture");
    page->gameObject()->transform().SetPosition({0, 0, 0});
    page->order = -1;
    SpriteRenderer::Prepare();
    ASSERT_EQ(SpriteRenderer::batches().size(), 3u);
    EXPECT_EQ(SpriteRenderer::batches()[1].page->name(), "Glyphs");
    page->order = 1;
    SpriteRenderer::Prepare();
    ASSERT_EQ(SpriteRenderer::batches().size(), 2u);
    EXPECT_EQ(SpriteRenderer::batches()[1].page->name(), "Glyphs");

    // Enlarged by its object or its size, the text reads the 2x page; hidden, it is not drawn.
    EXPECT_EQ(page->resolvedCollection()->scale(), 1);
    page->gameObject()->transform().SetLocalScale({1.125f, 1.125f, 1});
    SpriteRenderer::Prepare();
    EXPECT_EQ(page->resolvedCollection()->scale(), 2);
    page->visible = false;
    SpriteRenderer::Prepare();
    EXPECT_EQ(SpriteRenderer::lastStats().texts, 0);
    EXPECT_EQ(SpriteRenderer::lastStats().sprites, 2);
}

// Pixels through a hidden device of both kinds.
class TextMeshPixelTest : public TextMeshTest,
                          public ::testing::WithParamInterface<engine::GraphicsDevice::Api> {
protected:
    static constexpr int kW = 160, kH = 120;
    void SetUp() override {
        TextMeshTest::SetUp();
        std::string error;
        device = edo::test::CreateTestDevice(kW, kH, GetParam(), error);
        if (!device) GTEST_SKIP() << "no GL context: " << error;
        UICamera::SetScreenSize({kW, kH});
        device->SetOverlayCallback([this] { SpriteRenderer::Draw(*device); });
    }
    void TearDown() override {
        TextMeshTest::TearDown();
        device.reset();
    }
    // Draws the texts and reads the frame back. A point of the camera's space (origin at the
    // centre, y up) is the probe's FromCentre.
    edo::test::PixelProbe Frame() {
        device->RenderFrame();
        edo::test::PixelProbe frame;
        EXPECT_TRUE(frame.Read(*device));
        return frame;
    }
    std::unique_ptr<engine::GraphicsDevice> device;
};

TEST_P(TextMeshPixelTest, APageOfTextShowsItsGlyphsInOneDrawCall) {
    // Size 4 (so the 2x page): "A" (red) spans x 4..12 right of the pen and 16 rows above the
    // baseline; each glyph's back, the whole page, lies under every fill.
    TextMesh* t = Add("AB\nBA\nAB", {-40, 40, 0});
    t->size = 4.0f;
    t->font = "framed";
    const edo::test::PixelProbe frame = Frame();
    EXPECT_EQ(SpriteRenderer::lastStats().drawCalls, 1);
    EXPECT_EQ(SpriteRenderer::lastStats().quads, 12);
    EXPECT_EQ(device->lastFrameStats().glErrors, 0);
    // The first line's baseline is 32 below the top; A of line one, B of line two.
    const edo::test::Rgb a = frame.FromCentre(-40 + 8, 40 - 32 + 8);
    EXPECT_GT(a.r, 200);
    EXPECT_LT(a.g, 60);
    const edo::test::Rgb b = frame.FromCentre(-40 + 8, 40 - 80 + 8);
    EXPECT_GT(b.g, 200);
    int lit = 0;
    for (int y = -20; y < 40; ++y)
        for (int x = -40; x < 0; ++x)
            lit += frame.FromCentre(x, y).r > 100;
    EXPECT_GT(lit, 400) << "the text region is not empty";
    EXPECT_LT(frame.FromCentre(60, -50).r, 30) << "nothing outside it";

    t->color = {0, 0, 1, 1};
    EXPECT_GT(Frame().FromCentre(-40 + 8, 40 - 80 + 8).b, 200) << "tinted";
    t->visible = false;
    EXPECT_LT(Frame().FromCentre(-40 + 8, 40 - 32 + 8).r, 30);
}

INSTANTIATE_TEST_SUITE_P(Apis, TextMeshPixelTest,
                         ::testing::Values(engine::GraphicsDevice::Api::GLES3,
                                           engine::GraphicsDevice::Api::GL33Core),
                         [](const auto& kind) {
                             return kind.param == engine::GraphicsDevice::Api::GLES3
                                        ? std::string("GLES3")
                                        : std::string("GL33Core");
                         });

}  // namespace
