#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "tools/atlas/AtlasPage.h"

namespace edo::atlas {

// The page's image as PNG bytes (8-bit RGBA, premultiplied alpha).
std::vector<std::uint8_t> EncodePng(const AtlasPage& page);

// The page's description, "<Collection>@<scale>x.json": one sprite a line, so that a change to
// one sprite is a change to one line. The format is in tools/atlas/README.md.
std::string DescribePage(const AtlasPage& page);

// Writes a temporary file beside `path` and renames it over `path`, so that a reader (or a build
// stopped half way) never sees a partly written file. Throws std::runtime_error.
void WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Writes "<Collection>@<scale>x.png" and ".json" for each page into `folder`, creating it.
void WritePages(const std::vector<AtlasPage>& pages, const std::filesystem::path& folder);

}  // namespace edo::atlas
