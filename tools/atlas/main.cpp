// edo-atlas [--fonts DIR]... SOURCE OUTDIR: renders the sprite collection SOURCE (a .json file,
// or every .json file of a folder) into OUTDIR/<Collection>@<scale>x.png and .json.

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/atlas/AtlasBuilder.h"
#include "tools/atlas/AtlasWriter.h"
#include "tools/atlas/Collection.h"
#include "tools/atlas/FontFiles.h"
#include "tools/atlas/TextRenderer.h"

namespace fs = std::filesystem;

// Returns 2 for a wrong number of arguments, 1 when there is nothing to build or an exception ends
// the run, and 0 once the pages of every collection have been written.
int main(int argc, char** argv) {
    std::vector<std::string> fontDirs;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fonts" && i + 1 < argc)
            fontDirs.emplace_back(argv[++i]);
        else
            positional.push_back(arg);
    }
    if (positional.size() != 2) {
        std::cerr << "usage: edo-atlas [--fonts DIR]... SOURCE OUTDIR\n"
                     "  SOURCE: a sprite collection (.json) or a folder of them\n";
        return 2;
    }
    try {
        const fs::path source = positional[0];
        std::vector<fs::path> files;
        if (fs::is_directory(source)) {
            for (const auto& e : fs::directory_iterator(source))
                if (e.is_regular_file() && e.path().extension() == ".json")
                    files.push_back(e.path());
            // Directory iteration has no guaranteed order; sorting makes each run handle the
            // files, and so meet the first error, in the same order.
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(source);
        }
        if (files.empty()) {
            std::cerr << "edo-atlas: no .json collection in " << source.string() << '\n';
            return 1;
        }
        // Every collection is loaded before the fonts are looked up or a page is written, so a
        // source that fails to load stops the run with no output begun.
        std::vector<edo::atlas::Collection> collections;
        for (const auto& f : files)
            collections.push_back(edo::atlas::LoadCollection(f));

        // One renderer serves all collections, so a font opened for one is reused by the next at
        // the same weight and pixel size.
        edo::atlas::TextRenderer text(edo::atlas::FontFiles::Find(fontDirs));
        for (const auto& c : collections)
            edo::atlas::WritePages(edo::atlas::BuildAtlasPages(c, text), positional[1]);
    } catch (const std::exception& e) {
        std::cerr << "edo-atlas: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
