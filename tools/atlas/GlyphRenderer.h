#pragma once

#include <map>
#include <stdexcept>
#include <utility>

#include "tools/atlas/FontFiles.h"
#include "tools/atlas/Image.h"
#include "tools/atlas/TextSource.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace edo::atlas {

// A picture and where it sits: `left` pixels from the pen to its left edge, `top` pixels from
// the baseline up to its top edge.
struct PlacedImage {
    Image image;
    int left = 0;
    int top = 0;
};

// One character drawn in a glyph font's style. The fill and what lies behind it (shadow and
// outline) are apart, so that a line draws every glyph's back before any fill: one glyph's
// outline then never covers its neighbour's fill.
struct RenderedGlyph {
    PlacedImage fill;   // empty for whitespace
    PlacedImage back;   // empty without outline and shadow
    float advance = 0;  // pixels the pen moves on, unhinted so both scales lay out alike
};

// A face's vertical measures at one size, in pixels.
struct FaceMetrics {
    float ascent = 0;      // baseline to the top of the line box
    float descent = 0;     // baseline down to its bottom (positive)
    float lineHeight = 0;  // baseline to baseline
};

// Draws single characters with FreeType straight, since run-time layout needs each glyph's exact
// offset from the pen and baseline, which a rendered line of text does not give. Light hinting,
// round-joined outlines and the drop shadow, as the text sprites have.
class GlyphRenderer {
public:
    explicit GlyphRenderer(FontFiles files);
    ~GlyphRenderer();
    GlyphRenderer(const GlyphRenderer&) = delete;
    GlyphRenderer& operator=(const GlyphRenderer&) = delete;

    FaceMetrics Metrics(const TextSource& style, int scale);
    bool Has(FontWeight weight, char32_t code);
    // The character at `scale` pixels per design pixel; the face must have it.
    RenderedGlyph Render(const TextSource& style, int scale, char32_t code);
    // A hollow box the width of half an em and the height of a capital, which run-time text
    // shows for a character the font lacks.
    RenderedGlyph Replacement(const TextSource& style, int scale);

private:
    FT_FaceRec_* Face(FontWeight weight, int pixelSize);
    std::pair<float, float> Band(FontWeight weight, int pixelSize);

    FontFiles mFiles;
    FT_LibraryRec_* mLibrary = nullptr;
    FT_StrokerRec_* mStroker = nullptr;
    FT_FaceRec_* mFaces[2] = {nullptr, nullptr};
    int mFaceSize[2] = {0, 0};
    std::map<std::pair<int, int>, std::pair<float, float>> mBands;
};

}  // namespace edo::atlas
