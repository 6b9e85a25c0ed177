#include "tools/atlas/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

#include "tools/atlas/Utf8.h"

namespace edo::atlas {
namespace {

// Coverage of one run of text, from the alpha of SDL_ttf's blended (anti-aliased) output.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> coverage;

    float At(int x, int y) const {
        return coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)];
    }
};

Mask RenderMask(TTF_Font* font, const std::string& text, int outline) {
    TTF_SetFontOutline(font, outline);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontOutline(font, 0);
    if (!s) throw TextProblem("text", std::string("SDL_ttf cannot draw it: ") + TTF_GetError());
    Mask m;
    m.width = s->w;
    m.height = s->h;
    m.coverage.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    const SDL_PixelFormat* f = s->format;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            Uint32 px = 0;
            std::memcpy(&px, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof px);
            m.coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) +
                       static_cast<std::size_t>(x)] =
                static_cast<float>((px & f->Amask) >> f->Ashift) / 255.0f;
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return m;
}

Mask Rows(const Mask& m, int from, int to) {
    Mask out;
    out.width = m.width;
    out.height = to - from;
    const auto begin = m.coverage.begin() + static_cast<std::ptrdiff_t>(from) * m.width;
    out.coverage.assign(begin, begin + static_cast<std::ptrdiff_t>(out.height) * m.width);
    return out;
}

// First and one past the last row that holds any coverage; (height, 0) for none.
std::pair<int, int> InkRows(const Mask& m) {
    int top = m.height, bottom = 0;
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x) {
            if (m.At(x, y) > 0.0f) {
                top = std::min(top, y);
                bottom = y + 1;
                break;
            }
        }
    }
    return {top, bottom};
}

int ToPixels(float designPixels, int scale) {
    return static_cast<int>(std::lround(designPixels * static_cast<float>(scale)));
}

}  // namespace

TextRenderer::TextRenderer(FontFiles files) : mFiles(std::move(files)) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
}

TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : mFonts)
        TTF_CloseFont(entry.font);
    TTF_Quit();
}

const TextRenderer::FontEntry& TextRenderer::Font(FontWeight weight, int pixelSize) {
    const auto key = std::pair{static_cast<int>(weight), pixelSize};
    if (auto it = mFonts.find(key); it != mFonts.end()) return it->second;
    const std::string& path = weight == FontWeight::Bold ? mFiles.bold : mFiles.regular;
    // At SDL_ttf's default 72 dpi a point is a pixel, so this is the em size in pixels.
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, 0);
    if (!font) throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
    // Light hinting keeps the glyphs' shapes and spacing the same at 1x and 2x.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    FontEntry& entry = mFonts[key];
    entry.font = font;
    // A capital, a descender and the corner brackets, which touch the top and bottom of the
    // ideographs' em box, span the rows that ordinary text reaches.
    std::tie(entry.inkTop, entry.inkBottom) = InkRows(RenderMask(font, "Hg\u300C\u56FD\u300D", 0));
    return entry;
}

Image TextRenderer::Render(const TextSource& text, int scale) {
    const FontEntry& entry = Font(text.font, std::max(1, ToPixels(text.size, scale)));
    TTF_Font* font = entry.font;
    const auto points = DecodeUtf8(text.text);
    if (!points) throw TextProblem("text", "not valid UTF-8");
    for (char32_t cp : *points) {
        if (!TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            throw TextProblem("text", std::string("the font has no glyph for ") + code);
        }
    }

    const Mask line = RenderMask(font, text.text, 0);
    const int outline = text.outline ? std::max(1, ToPixels(text.outline->width, scale)) : 0;
    const Mask outerLine = outline > 0 ? RenderMask(font, text.text, outline) : line;
    // SDL_ttf grows an outlined line by the outline's width on every side.
    const int fillX = (outerLine.width - line.width) / 2;
    const int fillY = (outerLine.height - line.height) / 2;
    // The line box reaches far above and below the glyphs (Noto CJK's is 1.45 em): keep the rows
    // ordinary text reaches, and any further rows this text's own glyphs reach.
    const auto [inkTop, inkBottom] = InkRows(line);
    const int top = std::min(entry.inkTop, inkTop);
    const int bottom = std::max({entry.inkBottom, inkBottom, top});
    const Mask fill = Rows(line, top, bottom);
    const Mask outer = Rows(outerLine, top, bottom + 2 * fillY);
    const int sx = text.shadow ? ToPixels(text.shadow->dx, scale) : 0;
    const int sy = text.shadow ? ToPixels(text.shadow->dy, scale) : 0;
    const int ox = std::max(0, -sx), oy = std::max(0, -sy);

    Image img(outer.width + std::abs(sx), outer.height + std::abs(sy));
    if (text.shadow) {
        const auto c = PremultipliedColor::From(text.shadow->color);
        for (int y = 0; y < outer.height; ++y)
            for (int x = 0; x < outer.width; ++x)
                img.Blend(ox + sx + x, oy + sy + y, c, outer.At(x, y));
    }
    if (text.outline) {
        const auto c = PremultipliedColor::From(text.outline->color);
        for (int y = 0; y < outer.height; ++y)
            for (int x = 0; x < outer.width; ++x)
                img.Blend(ox + x, oy + y, c, outer.At(x, y));
    }
    const float fw = static_cast<float>(fill.width), fh = static_cast<float>(fill.height);
    for (int y = 0; y < fill.height; ++y) {
        for (int x = 0; x < fill.width; ++x) {
            const float a = fill.At(x, y);
            if (a <= 0.0f) continue;
            const auto c = text.fill.At((static_cast<float>(x) + 0.5f) / fw,
                                        (static_cast<float>(y) + 0.5f) / fh);
            img.Blend(ox + fillX + x, oy + fillY + y, c, a);
        }
    }
    return img;
}

}  // namespace edo::atlas
