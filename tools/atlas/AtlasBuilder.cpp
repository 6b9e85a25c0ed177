/*
 * Turns a collection's drawings and fonts into one packed RGBA page per scale. Every sprite is
 * rendered at every scale before any page is laid out, because its design size is the largest the
 * scales ask for, and members of a size group then grow to the group's largest size. For each
 * scale a list of rectangles is built, sprites first and inked glyph pictures after them, then
 * packed and filled. Only its index ties a rectangle to its picture, so the loops that list
 * rectangles and those that copy pictures must keep the same order and skip the same empty glyphs.
 */
#include "tools/atlas/AtlasBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include "tools/atlas/GlyphRenderer.h"
#include "tools/atlas/Packer.h"
#include "tools/atlas/ShapeRenderer.h"
#include "tools/atlas/SourceError.h"

namespace edo::atlas {
namespace {

// Rounds up, for a value of zero or more and a positive divisor: 7 by 2 gives 8 / 2 = 4, while 6
// by 2 stays 3.
int CeilDiv(int value, int by) {
    return (value + by - 1) / by;
}

// Clamping first keeps the product within 0 to 255, so the narrowing cast cannot wrap; 0.5 becomes
// 127.5 and rounds to 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Copies the drawing, centred in a canvas of w×h, into the page at (px, py), and repeats the
// canvas's outermost pixels `extrude` pixels further out so that filtering at the sprite's edge
// samples the sprite and not its neighbour.
void Compose(AtlasPage& page, const Image& drawing, int px, int py, int w, int h, int extrude) {
    // An odd spare pixel ends up on the right or bottom: a drawing 4 wide in a canvas of 7 gets
    // offset 1, leaving 1 column before it and 2 after.
    const int offX = (w - drawing.width()) / 2;
    const int offY = (h - drawing.height()) / 2;
    for (int y = -extrude; y < h + extrude; ++y) {
        // Clamping to the canvas before taking off the offset is what repeats the edge: with h =
        // 10 and extrude = 1, row -1 reads row 0 and row 10 reads row 9. Writes therefore reach
        // `extrude` pixels outside the canvas on each side, and the page must have room there.
        const int cy = std::clamp(y, 0, h - 1) - offY;
        for (int x = -extrude; x < w + extrude; ++x) {
            const int cx = std::clamp(x, 0, w - 1) - offX;
            // Canvas pixels outside a smaller drawing keep this initial value instead of
            // stretching the drawing's edge.
            PremultipliedColor c{};
            if (cx >= 0 && cy >= 0 && cx < drawing.width() && cy < drawing.height())
                c = drawing.At(cx, cy);
            const std::uint8_t a = ToByte(c.a);
            std::uint8_t* out = &page.rgba[(static_cast<std::size_t>(py + y) *
                                                static_cast<std::size_t>(page.width) +
                                            static_cast<std::size_t>(px + x)) *
                                           4];
            // Rounding each channel on its own could leave colour above alpha, which is no
            // premultiplied colour at all.
            out[0] = std::min(ToByte(c.r), a);
            out[1] = std::min(ToByte(c.g), a);
            out[2] = std::min(ToByte(c.b), a);
            out[3] = a;
        }
    }
}

// The text lives in the caller's buffer, so the returned pointer is valid only as long as that is.
// Sixteen bytes suffice: "U+", at most 8 hex digits and the terminator. 0x41 gives U+0041.
char* CodeName(char32_t c, char (&buffer)[16]) {
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// The glyphs of every font at one scale; `images` gets each font's pictures, fill then back of
// each glyph in order (empty ones included).
std::vector<AtlasFont> DrawFonts(const Collection& collection, GlyphRenderer& glyphs, int scale,
                                 std::vector<std::vector<Image>>& images) {
    std::vector<AtlasFont> fonts;
    const float s = static_cast<float>(scale);
    for (const GlyphFontSource& source : collection.fonts) {
        AtlasFont font;
        font.name = source.name;
        font.size = source.style.size;
        const FaceMetrics m = glyphs.Metrics(source.style, scale);
        font.ascent = m.ascent / s;
        font.descent = m.descent / s;
        font.lineHeight = m.lineHeight / s;
        std::vector<Image> pictures;
        // Reads the size before the image is moved away. Pushing even an empty picture keeps
        // exactly two per glyph, which the copying loop in BuildAtlasPages counts on.
        auto place = [&](AtlasGlyphImage& at, PlacedImage& p) {
            at.width = p.image.width();
            at.height = p.image.height();
            at.left = static_cast<float>(p.left) / s;
            at.top = static_cast<float>(p.top) / s;
            pictures.push_back(std::move(p.image));
        };
        auto add = [&](char32_t code, RenderedGlyph g) {
            AtlasGlyph a;
            a.code = code;
            a.advance = g.advance / s;
            place(a.fill, g.fill);
            place(a.back, g.back);
            font.glyphs.push_back(a);
        };
        add(0, glyphs.Replacement(source.style, scale));
        for (char32_t c : source.characters) {
            if (!glyphs.Has(source.style.font, c)) {
                // A character the face lacks is dropped unless `required` lists it; the text
                // stored there goes into the error message.
                auto it = source.required.find(c);
                if (it == source.required.end()) continue;
                char code[16];
                throw SourceError::At(collection.file, source.line, source.name, "characters",
                                      std::string("the face has no glyph for ") +
                                          CodeName(c, code) + " (" + it->second + ")",
                                      "font");
            }
            add(c, glyphs.Render(source.style, scale, c));
        }
        fonts.push_back(std::move(font));
        images.push_back(std::move(pictures));
    }
    return fonts;
}

}  // namespace

std::vector<AtlasPage> BuildAtlasPages(const Collection& collection, TextRenderer& text,
                                       const AtlasOptions& options) {
    const auto& sprites = collection.sprites;
    const std::size_t count = sprites.size();
    // Indexed by scale, then by sprite. The sprite loop is the outer one below, so each inner list
    // grows in sprite order.
    std::vector<std::vector<Image>> drawn(collection.scales.size());
    std::vector<int> designW(count, 0), designH(count, 0);

    for (std::size_t i = 0; i < count; ++i) {
        const SpriteSource& sprite = sprites[i];
        for (std::size_t si = 0; si < collection.scales.size(); ++si) {
            const int scale = collection.scales[si];
            Image img;
            if (const auto* shape = std::get_if<ShapeSource>(&sprite.content)) {
                img = RenderShape(*shape, scale);
            } else {
                // A TextProblem carries the field and the message; the file, line and sprite name
                // are added here.
                try {
                    img = text.Render(std::get<TextSource>(sprite.content), scale);
                } catch (const TextProblem& p) {
                    throw SourceError::At(collection.file, sprite.line, sprite.name, p.field,
                                          p.what());
                }
            }
            // The smallest whole design size that holds the drawing at every scale: glyph
            // hinting makes a text's pixel width at 2x differ from twice its width at 1x.
            designW[i] = std::max(designW[i], CeilDiv(img.width(), scale));
            // For example, a text 21 pixels high at 1x and 43 at 2x needs max(21, 22) = 22 design
            // pixels, so its 2x canvas is 44 high.
            designH[i] = std::max(designH[i], CeilDiv(img.height(), scale));
            drawn[si].push_back(std::move(img));
        }
    }
    // A negative group means the sprite keeps its own size. Otherwise width and height are
    // maximised separately, so members of 30x10 and 20x16 both become 30x16. A second pass writes
    // the result back, since a group's maximum is known only after its last member. The drawings
    // are not scaled; Compose centres them in the larger canvas.
    std::map<int, std::pair<int, int>> groups;
    for (std::size_t i = 0; i < count; ++i) {
        if (sprites[i].sizeGroup < 0) continue;
        auto& g = groups[sprites[i].sizeGroup];
        g = {std::max(g.first, designW[i]), std::max(g.second, designH[i])};
    }
    for (std::size_t i = 0; i < count; ++i)
        if (sprites[i].sizeGroup >= 0)
            std::tie(designW[i], designH[i]) = groups[sprites[i].sizeGroup];

    // Stays null when the collection has no fonts; otherwise one renderer serves all scales.
    std::unique_ptr<GlyphRenderer> glyphs;
    if (!collection.fonts.empty()) glyphs = std::make_unique<GlyphRenderer>(text.files());

    std::vector<AtlasPage> pages;
    for (std::size_t si = 0; si < collection.scales.size(); ++si) {
        const int scale = collection.scales[si];
        std::vector<PackSize> sizes;
        for (std::size_t i = 0; i < count; ++i) {
            sizes.push_back({designW[i] * scale, designH[i] * scale});
            // Checked before packing, while the sprite at fault can still be named; a failed
            // PackRects can only blame the whole page.
            if (sizes.back().width + options.padding > options.maxSide ||
                sizes.back().height + options.padding > options.maxSide)
                throw SourceError::At(collection.file, sprites[i].line, sprites[i].name, "size",
                                      "is " + std::to_string(sizes.back().width) + "x" +
                                          std::to_string(sizes.back().height) + " pixels at " +
                                          std::to_string(scale) +
                                          "x, too large for a page of at most " +
                                          std::to_string(options.maxSide) + " pixels a side");
        }
        // Glyph pictures are packed after the sprites, those with ink only.
        std::vector<std::vector<Image>> glyphImages;
        std::vector<AtlasFont> fonts;
        if (glyphs) fonts = DrawFonts(collection, *glyphs, scale, glyphImages);
        for (std::size_t f = 0; f < fonts.size(); ++f)
            for (const AtlasGlyph& g : fonts[f].glyphs)
                for (const AtlasGlyphImage* im : {&g.fill, &g.back}) {
                    // Pictures without ink get no rectangle. The copying loop below has to skip on
                    // the same condition, or every later glyph would take its neighbour's
                    // position.
                    if (im->width == 0) continue;
                    if (im->width + options.padding > options.maxSide ||
                        im->height + options.padding > options.maxSide)
                        throw SourceError::At(collection.file, collection.fonts[f].line,
                                              fonts[f].name, "size",
                                              "its glyphs are too large for a page", "font");
                    sizes.push_back({im->width, im->height});
                }
        const auto packed = PackRects(sizes, options.padding, options.maxSide);
        if (!packed)
            throw SourceError::At(
                collection.file, 0, "", "",
                "the sprites at " + std::to_string(scale) + "x do not fit in one page of " +
                    std::to_string(options.maxSide) + "x" + std::to_string(options.maxSide) +
                    " pixels; split the collection");

        AtlasPage page;
        page.collection = collection.name;
        page.scale = scale;
        page.width = packed->width;
        page.height = packed->height;
        // Zero bytes are transparent black, which is what remains wherever Compose does not write.
        page.rgba.assign(
            static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 4, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const auto [x, y] = packed->positions[i];
            // Each sprite's repeated edge takes half the padding: with padding 2, two neighbours
            // extend one pixel each and meet without overlapping.
            Compose(page, drawn[si][i], x, y, sizes[i].width, sizes[i].height, options.padding / 2);
            AtlasSprite s;
            s.name = sprites[i].name;
            s.x = x;
            s.y = y;
            s.width = sizes[i].width;
            s.height = sizes[i].height;
            s.designWidth = designW[i];
            s.designHeight = designH[i];
            s.pivotX = sprites[i].pivotX;
            s.pivotY = sprites[i].pivotY;
            s.slice = sprites[i].slice;
            page.sprites.push_back(std::move(s));
        }
        // Glyph rectangles follow the `count` sprite rectangles. `next` moves only for inked
        // pictures but `picture` for all: with 3 sprites and a first glyph inked in fill and back,
        // those take positions 3 and 4; a space then uses up pictures 2 and 3 but no position, and
        // the next inked picture is number 4 at position 5.
        std::size_t next = count;
        for (std::size_t f = 0; f < fonts.size(); ++f) {
            std::size_t picture = 0;
            for (AtlasGlyph& glyph : fonts[f].glyphs)
                for (AtlasGlyphImage* im : {&glyph.fill, &glyph.back}) {
                    const Image& drawing = glyphImages[f][picture++];
                    if (im->width == 0) continue;
                    const auto [x, y] = packed->positions[next++];
                    im->x = x;
                    im->y = y;
                    Compose(page, drawing, x, y, im->width, im->height, options.padding / 2);
                }
        }
        // Moved only now, after the loop above has written the page coordinates into the glyphs.
        page.fonts = std::move(fonts);
        pages.push_back(std::move(page));
    }
    return pages;
}

}  // namespace edo::atlas
