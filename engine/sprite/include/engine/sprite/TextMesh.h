#pragma once
// A run-time text in the interface: a UTF-8 string of one or more lines laid out with the glyphs
// of a font the atlas tool drew into a sprite collection's pages, and drawn by the sprite pass
// like sprites (same depth and order rules, batched with whatever shares its page). Layout runs
// only when the text, a layout setting or the page in use changes; a frame only carries the laid
// out quads through the object's matrix.
#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Registry.h"

namespace engine {

class SpriteCollection;
struct GlyphFont;

class TextMesh : public Component {
public:
    // Which point of the laid-out block sits at the object's origin.
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    // Where each line sits within the block's width.
    enum class Alignment { Left, Center, Right };

    // One glyph's picture in the object's space (y up): corners and page coordinates (v down).
    struct Quad {
        float left, top, right, bottom;
        glm::vec4 uv;  // left, top, right, bottom
    };

    std::string collection = "Fonts";
    std::string font;
    glm::vec4 color{1.0f};
    float size = 1.0f;  // multiplies the font's own size
    Anchor anchor = Anchor::UpperLeft;
    Alignment alignment = Alignment::Left;
    float lineSpacing = 1.0f;  // times the font's line height
    // At most this many characters are shown, line breaks not counted; 0 shows them all.
    int maxChars = 0;
    // Lines longer than this (in the object's units, so after `size`) break at a space, or
    // between two Japanese characters; 0 never wraps.
    float wrapWidth = 0.0f;
    bool visible = true;
    int order = 0;  // drawing order among sprites and texts at the same depth

    void SetText(std::string_view text);
    const std::string& text() const { return mText; }

    // Lays the text out again when the text, a layout setting or the page scale differ from the
    // last call; the font, or null when collection or font cannot be found.
    const GlyphFont* Refresh(int pageScale);
    const SpriteCollection* resolvedCollection() const { return mCollection; }
    // The glyphs' fills, in text order; and, for a font with outline or shadow, their backs, one
    // for each fill (empty where a glyph has none), drawn before all the fills.
    const std::vector<Quad>& quads() const { return mQuads; }
    const std::vector<Quad>& backs() const { return mBacks; }
    int lineCount() const { return mLineCount; }
    // The block's box in the object's space: left, bottom, right, top (advances, not ink).
    glm::vec4 bounds() const { return mBounds; }

    // The page a text drawn at this many target pixels per design pixel reads its glyphs from:
    // the 2x page once it is enlarged at all, since glyphs are small and blur first.
    static int PageScaleFor(float pixelsPerUnit) { return pixelsPerUnit > 1.05f ? 2 : 1; }

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<TextMesh*>& allEnabled();

    // Defined below, after the enumerations' parsers it needs.
    static void Reflect(TypeBuilder<TextMesh>& b);

private:
    struct Line {
        size_t firstQuad;
        float width;
    };
    void Layout(const GlyphFont& font);

    std::string mText;
    bool mTextChanged = true;
    // What the current quads were laid out with.
    std::string mLaidCollection, mLaidFont;
    float mLaidSize = 0.0f, mLaidLineSpacing = 0.0f, mLaidWrap = 0.0f;
    Anchor mLaidAnchor = Anchor::UpperLeft;
    Alignment mLaidAlignment = Alignment::Left;
    int mLaidMaxChars = 0, mLaidScale = 0;
    const SpriteCollection* mCollection = nullptr;
    const GlyphFont* mFont = nullptr;

    std::vector<Quad> mQuads, mBacks;
    std::vector<Line> mLines;
    int mLineCount = 0;
    glm::vec4 mBounds{0.0f};
    size_t mEnabledSlot = EnabledList<TextMesh>::kNone;
};

template <>
struct EnumParser<TextMesh::Anchor> {
    static constexpr bool defined = true;
    static bool Parse(std::string_view text, TextMesh::Anchor& out);
};

template <>
struct EnumParser<TextMesh::Alignment> {
    static constexpr bool defined = true;
    static bool Parse(std::string_view text, TextMesh::Alignment& out);
};

inline void TextMesh::Reflect(TypeBuilder<TextMesh>& b) {
    b.Field("text", &TextMesh::mText)
        .Field("collection", &TextMesh::collection)
        .Field("font", &TextMesh::font)
        .Field("color", &TextMesh::color)
        .Field("size", &TextMesh::size)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("maxChars", &TextMesh::maxChars)
        .Field("wrapWidth", &TextMesh::wrapWidth)
        .Field("visible", &TextMesh::visible)
        .Field("order", &TextMesh::order);
}

}  // namespace engine
