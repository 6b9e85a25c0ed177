#pragma once
// One page of a sprite collection as the atlas tool wrote it: where each named sprite lies on the
// page, its design size, pivot and 9-slice borders, and the glyphs of its run-time fonts. Read once
// per collection and scale, kept for the program's life so that sprites may hold plain pointers to
// their entries.
#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct SpriteFrame {
    std::string name;
    glm::vec4 rect{0.0f};   // x, y, w, h in page pixels, y down
    glm::vec2 size{0.0f};   // design pixels
    glm::vec2 pivot{0.5f};  // fractions of the size from the top-left corner
    glm::vec4 slice{0.0f};  // left, top, right, bottom borders in design pixels
    bool sliced = false;
};

// One character of a run-time font: where its picture lies on the page and how it sits on the
// line. Design pixels, y up from the baseline.
struct GlyphImage {
    glm::vec4 uv{0.0f};       // left, top, right, bottom in page fractions (v down)
    glm::vec2 size{0.0f};     // zero for none
    glm::vec2 bearing{0.0f};  // from the pen to the picture's left edge, and up to its top edge
};

struct Glyph {
    char32_t code = 0;
    GlyphImage fill;  // none for whitespace
    GlyphImage back;  // shadow and outline, drawn under all the fills of a text
    float advance = 0.0f;
};

// A font the atlas tool drew into the page, one glyph per character of its set.
struct GlyphFont {
    std::string name;
    float size = 0.0f;  // em size in design pixels
    float ascent = 0.0f, descent = 0.0f, lineHeight = 0.0f;
    std::vector<Glyph> glyphs;  // ascending by code; code 0 is the box drawn for missing ones
    bool hasBacks = false;      // some glyph has a back picture (the style has outline or shadow)

    // The glyph of `code`, or null.
    const Glyph* Find(char32_t code) const;
};

class SpriteCollection {
public:
    static constexpr int kNotFound = -1;

    // `<content>/sprites/<name>@<scale>x.json`, read at the first call; null (logged once) when
    // it is missing or malformed.
    static const SpriteCollection* Get(std::string_view name, int scale);
    // The page scale for a screen: 2 when the target is more than 1.5 times the native size.
    static int ScaleFor(glm::vec2 target, glm::vec2 native);
    // Forgets every collection read (tests that write their own content).
    static void ClearCache();

    // Parses the atlas description; false with the reason.
    bool Parse(std::string_view json, std::string& error);

    const std::string& name() const { return mName; }
    int scale() const { return mScale; }
    glm::vec2 pageSize() const { return mPageSize; }
    // The page image's path under the content root.
    const std::string& imagePath() const { return mImagePath; }
    const std::vector<SpriteFrame>& frames() const { return mFrames; }
    const SpriteFrame& frame(int i) const { return mFrames[static_cast<size_t>(i)]; }

    // The index of a sprite, or kNotFound; a missing name is logged once per collection.
    int Find(std::string_view sprite) const;
    // A run-time font of the page, or null; a missing name is logged once per collection.
    const GlyphFont* FindFont(std::string_view font) const;
    const std::vector<GlyphFont>& fonts() const { return mFonts; }

private:
    bool ParsePage(std::string_view json, std::string& error);

    std::string mName;
    int mScale = 1;
    glm::vec2 mPageSize{1.0f};
    std::string mImagePath;
    std::vector<SpriteFrame> mFrames;
    std::unordered_map<std::string, int> mIndex;
    std::vector<GlyphFont> mFonts;
};

}  // namespace engine
