// Sprite pages: a page description that reads must answer every question about what it holds
// (each sprite found by its name, each font by its name and each of its glyphs by its code)
// without reading past what it parsed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/sprite/SpriteCollection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    edo::fuzz::Quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::SpriteCollection page;
    std::string error;
    if (!page.Parse(text, error)) {
        edo::fuzz::Require(!error.empty(), "a refused page gives no reason");
        return 0;
    }
    edo::fuzz::Require(error.empty(), "a page that reads gives an error: " + error);
    for (size_t i = 0; i < page.frames().size(); ++i) {
        const int found = page.Find(page.frames()[i].name);
        edo::fuzz::Require(found >= 0 && page.frame(found).name == page.frames()[i].name,
                           "a sprite of the page is not found by its name");
    }
    (void)page.Find("");
    for (const engine::GlyphFont& font : page.fonts()) {
        edo::fuzz::Require(page.FindFont(font.name) != nullptr,
                           "a font of the page is not found by its name");
        for (const engine::Glyph& g : font.glyphs) {
            const engine::Glyph* found = font.Find(g.code);
            edo::fuzz::Require(found && found->code == g.code,
                               "a glyph of a font is not found by its code");
        }
        (void)font.Find(0x10FFFF);
    }
    return 0;
}
