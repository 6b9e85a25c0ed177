#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "tools/atlas/FontFiles.h"
#include "tools/atlas/Image.h"
#include "tools/atlas/TextSource.h"

struct _TTF_Font;

namespace edo::atlas {

// A text the fonts cannot draw; `field` names the source field it came from.
class TextProblem : public std::runtime_error {
public:
    TextProblem(std::string sourceField, const std::string& what)
        : std::runtime_error(what), field(std::move(sourceField)) {}
    std::string field;
};

// Draws one line of text with SDL_ttf: drop shadow, then outline, then fill. Fonts are opened
// once per weight and pixel size and kept for the renderer's life.
class TextRenderer {
public:
    explicit TextRenderer(FontFiles files);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The text at `scale` pixels per design pixel. Its box is the line's advance wide and cut to
    // the rows that capitals, descenders and ideographs reach (more if its own glyphs reach
    // further), so texts of one style share one height and baseline.
    Image Render(const TextSource& text, int scale);

    const FontFiles& files() const { return mFiles; }

private:
    struct FontEntry {
        _TTF_Font* font = nullptr;
        int inkTop = 0, inkBottom = 0;  // rows of a line box that ordinary text reaches
    };
    const FontEntry& Font(FontWeight weight, int pixelSize);

    FontFiles mFiles;
    std::map<std::pair<int, int>, FontEntry> mFonts;
};

}  // namespace edo::atlas
