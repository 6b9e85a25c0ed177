#include "tools/atlas/GlyphRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace edo::atlas {
namespace {

// Coverage in [0, 1] over a box placed from the pen: column 0 is `left` pixels right of the pen,
// row 0 is `top` pixels above the baseline, rows go down.
struct Mask {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<float> coverage;

    bool empty() const { return width == 0 || height == 0; }
    float At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)];
    }
};

void Check(FT_Error e, const char* what) {
    if (e)
        throw std::runtime_error(std::string("FreeType: ") + what + " failed (" +
                                 std::to_string(e) + ")");
}

int ToPixels(float designPixels, int scale) {
    return static_cast<int>(std::lround(designPixels * static_cast<float>(scale)));
}

// Renders a glyph (which it takes over) into a coverage mask.
Mask ToMask(FT_Glyph glyph) {
    Check(FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1), "FT_Glyph_To_Bitmap");
    const auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    Mask m;
    m.left = bg->left;
    m.top = bg->top;
    m.width = static_cast<int>(bg->bitmap.width);
    m.height = static_cast<int>(bg->bitmap.rows);
    m.coverage.resize(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height));
    const float grays =
        bg->bitmap.num_grays > 1 ? static_cast<float>(bg->bitmap.num_grays - 1) : 1.0f;
    for (int y = 0; y < m.height; ++y) {
        const unsigned char* row =
            bg->bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bg->bitmap.pitch;
        for (int x = 0; x < m.width; ++x) {
            const float v = bg->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 1.0f : 0.0f)
                                : static_cast<float>(row[x]) / grays;
            m.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(m.width) +
                       static_cast<std::size_t>(x)] = v;
        }
    }
    FT_Done_Glyph(glyph);
    return m;
}

// A rectangle ring: the box from (left, top) of w×h pixels less the box `stroke` pixels inside.
Mask Ring(int left, int top, int w, int h, int stroke) {
    Mask m;
    m.left = left;
    m.top = top;
    m.width = w;
    m.height = h;
    m.coverage.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < stroke || y < stroke || x >= w - stroke || y >= h - stroke)
                m.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                           static_cast<std::size_t>(x)] = 1.0f;
    return m;
}

// The rows ordinary text reaches (a capital, a descender, the ideographs' corner brackets), in
// pixels above the baseline: the band a vertical gradient spreads over, as on the text sprites.
std::pair<float, float> InkBand(FT_Face face) {
    int top = 0, bottom = 0;
    for (char32_t c : {U'H', U'g', U'\u300C', U'\u56FD', U'\u300D'}) {
        if (!FT_Get_Char_Index(face, c) || FT_Load_Char(face, c, FT_LOAD_TARGET_LIGHT)) continue;
        FT_Glyph g = nullptr;
        if (FT_Get_Glyph(face->glyph, &g)) continue;
        FT_BBox box;
        FT_Glyph_Get_CBox(g, FT_GLYPH_BBOX_PIXELS, &box);
        top = std::max(top, static_cast<int>(box.yMax));
        bottom = std::min(bottom, static_cast<int>(box.yMin));
        FT_Done_Glyph(g);
    }
    if (top <= bottom) top = bottom + 1;
    return {static_cast<float>(top), static_cast<float>(bottom)};
}

// The fill painted over the font's ink band, and the shadow and outline behind it, each as its
// own picture.
RenderedGlyph Compose(const TextSource& style, int scale, const Mask& fill, const Mask& outer,
                      std::pair<float, float> band, float advance) {
    RenderedGlyph out;
    out.advance = advance;
    if (fill.empty()) return out;
    const Mask& edge = style.outline ? outer : fill;
    const int sx = style.shadow ? ToPixels(style.shadow->dx, scale) : 0;
    const int sy = style.shadow ? -ToPixels(style.shadow->dy, scale) : 0;  // y up from here
    auto draw = [](PlacedImage& into, const Mask& m, int dx, int dy, auto&& colorAt) {
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                const float a = m.At(x, y);
                if (a <= 0.0f) continue;
                into.image.Blend(m.left + dx + x - into.left, into.top - (m.top + dy - y),
                                 colorAt(m.left + x, m.top - y), a);
            }
    };

    out.fill.image = Image(fill.width, fill.height);
    out.fill.left = fill.left;
    out.fill.top = fill.top;
    const float bandHeight = std::max(1.0f, band.first - band.second);
    const float width = std::max(1.0f, advance);
    draw(out.fill, fill, 0, 0, [&](int px, int py) {
        // A pixel's centre, from the pen and from the top of the band.
        const float u = std::clamp((static_cast<float>(px) + 0.5f) / width, 0.0f, 1.0f);
        const float v =
            std::clamp((band.first - (static_cast<float>(py) - 0.5f)) / bandHeight, 0.0f, 1.0f);
        return style.fill.At(u, v);
    });

    if (!style.outline && !style.shadow) return out;
    int left = edge.left, top = edge.top;
    int right = edge.left + edge.width, bottom = edge.top - edge.height;
    if (style.shadow) {
        left = std::min(left, edge.left + sx);
        right = std::max(right, edge.left + edge.width + sx);
        top = std::max(top, edge.top + sy);
        bottom = std::min(bottom, edge.top - edge.height + sy);
    }
    out.back.image = Image(right - left, top - bottom);
    out.back.left = left;
    out.back.top = top;
    if (style.shadow) {
        const auto c = PremultipliedColor::From(style.shadow->color);
        draw(out.back, edge, sx, sy, [&](int, int) { return c; });
    }
    if (style.outline) {
        const auto c = PremultipliedColor::From(style.outline->color);
        draw(out.back, outer, 0, 0, [&](int, int) { return c; });
    }
    return out;
}

}  // namespace

GlyphRenderer::GlyphRenderer(FontFiles files) : mFiles(std::move(files)) {
    Check(FT_Init_FreeType(&mLibrary), "FT_Init_FreeType");
    Check(FT_Stroker_New(mLibrary, &mStroker), "FT_Stroker_New");
}

GlyphRenderer::~GlyphRenderer() {
    for (FT_Face f : mFaces)
        if (f) FT_Done_Face(f);
    FT_Stroker_Done(mStroker);
    FT_Done_FreeType(mLibrary);
}

FT_Face GlyphRenderer::Face(FontWeight weight, int pixelSize) {
    const int i = weight == FontWeight::Bold ? 1 : 0;
    if (!mFaces[i]) {
        const std::string& path = i ? mFiles.bold : mFiles.regular;
        // Face 0 of the Noto CJK collections is the Japanese one, as for the text sprites.
        if (FT_New_Face(mLibrary, path.c_str(), 0, &mFaces[i]))
            throw std::runtime_error("cannot open font " + path);
    }
    if (mFaceSize[i] != pixelSize) {
        Check(FT_Set_Pixel_Sizes(mFaces[i], 0, static_cast<FT_UInt>(pixelSize)),
              "FT_Set_Pixel_Sizes");
        mFaceSize[i] = pixelSize;
    }
    return mFaces[i];
}

std::pair<float, float> GlyphRenderer::Band(FontWeight weight, int pixelSize) {
    const auto key = std::pair{static_cast<int>(weight), pixelSize};
    if (auto it = mBands.find(key); it != mBands.end()) return it->second;
    return mBands[key] = InkBand(Face(weight, pixelSize));
}

FaceMetrics GlyphRenderer::Metrics(const TextSource& style, int scale) {
    FT_Face face = Face(style.font, std::max(1, ToPixels(style.size, scale)));
    const FT_Fixed ys = face->size->metrics.y_scale;
    FaceMetrics m;
    m.ascent = static_cast<float>(FT_MulFix(face->ascender, ys)) / 64.0f;
    m.descent = -static_cast<float>(FT_MulFix(face->descender, ys)) / 64.0f;
    m.lineHeight = static_cast<float>(FT_MulFix(face->height, ys)) / 64.0f;
    return m;
}

bool GlyphRenderer::Has(FontWeight weight, char32_t code) {
    // Any size will do for the question; keep the one set, if any.
    const int size = mFaceSize[weight == FontWeight::Bold ? 1 : 0];
    return FT_Get_Char_Index(Face(weight, size > 0 ? size : 16), code) != 0;
}

RenderedGlyph GlyphRenderer::Render(const TextSource& style, int scale, char32_t code) {
    const int em = std::max(1, ToPixels(style.size, scale));
    const auto band = Band(style.font, em);
    FT_Face face = Face(style.font, em);
    Check(FT_Load_Char(face, code, FT_LOAD_TARGET_LIGHT), "FT_Load_Char");
    const float advance = static_cast<float>(face->glyph->linearHoriAdvance) / 65536.0f;
    FT_Glyph glyph = nullptr;
    Check(FT_Get_Glyph(face->glyph, &glyph), "FT_Get_Glyph");
    Mask outer;
    if (style.outline && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Glyph grown = nullptr;
        Check(FT_Glyph_Copy(glyph, &grown), "FT_Glyph_Copy");
        const int px = std::max(1, ToPixels(style.outline->width, scale));
        FT_Stroker_Set(mStroker, static_cast<FT_Fixed>(px) * 64, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // The outside border of every contour: the glyph grown by the outline's width, holes
        // shrunk by it, so the fill drawn over it leaves a ring of outline colour.
        Check(FT_Glyph_StrokeBorder(&grown, mStroker, 0, 1), "FT_Glyph_StrokeBorder");
        outer = ToMask(grown);
    }
    const Mask fill = ToMask(glyph);
    return Compose(style, scale, fill, outer, band, advance);
}

RenderedGlyph GlyphRenderer::Replacement(const TextSource& style, int scale) {
    const int em = std::max(1, ToPixels(style.size, scale));
    const auto band = Band(style.font, em);
    const int w = std::max(3, em / 2), h = std::max(4, em * 3 / 4);
    const int stroke = std::max(1, em / 12);
    const int left = std::max(1, em / 12);
    const Mask fill = Ring(left, h, w, h, stroke);
    Mask outer;
    if (style.outline) {
        const int o = std::max(1, ToPixels(style.outline->width, scale));
        outer = Ring(left - o, h + o, w + 2 * o, h + 2 * o, stroke + 2 * o);
    }
    // Its advance follows the em size, not the rounded box, so both pages lay out alike.
    return Compose(style, scale, fill, outer, band, 0.6f * style.size * static_cast<float>(scale));
}

}  // namespace edo::atlas
