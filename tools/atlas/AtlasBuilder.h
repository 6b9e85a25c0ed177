#pragma once

#include <vector>

#include "tools/atlas/AtlasPage.h"
#include "tools/atlas/Collection.h"
#include "tools/atlas/TextRenderer.h"

namespace edo::atlas {

struct AtlasOptions {
    int maxSide = 2048;
    int padding = 2;  // between sprites; half of it is filled with each sprite's edge pixels
};

// Renders every sprite and every glyph font of the collection at each of its scales and packs
// each scale into one page (the glyphs drawn with the text renderer's font files). A sprite's size
// in design pixels is the same at every scale, so its pixel rect at scale s is exactly s times its
// size. Throws SourceError for what the sources ask and cannot be made (a glyph the font lacks, a
// page that would pass maxSide). A glyph font's characters from the named sets that the face lacks
// are left out; any other character it lacks is an error.
std::vector<AtlasPage> BuildAtlasPages(const Collection& collection, TextRenderer& text,
                                       const AtlasOptions& options = {});

}  // namespace edo::atlas
