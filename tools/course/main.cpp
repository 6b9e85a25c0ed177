// edo-course <blocks-dir> <out-content-dir> [--stats] [--contrast <scenes-dir>]: compiles the
// course block maps into prefabs. Any bad map or theme prints "file:line:column: message" lines
// and exits 1. --contrast prints, per stage, how well the dangers stand apart from the street
// under the light of <scenes-dir>/<Stage>.json.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/course/CourseCompiler.h"
#include "tools/course/CourseContrast.h"

namespace {

// Prints the contrast table; false when a stage's scene or its light cannot be read.
bool PrintContrast(const std::string& scenes, const std::vector<edo::course::BlockPrefab>& all) {
    // Blocks are grouped by the part of their name before "_bl", so "town_bl02" lands under
    // "town"; a name without that marker gives npos and is kept whole as its own stage. The map
    // holds pointers into `all`, which must stay unchanged while they are in use, and its key
    // order makes the rows come out sorted by stage.
    std::map<std::string, std::vector<const edo::course::BlockPrefab*>> stages;
    for (const auto& p : all)
        stages[p.name.substr(0, p.name.find("_bl"))].push_back(&p);
    bool ok = true;
    std::printf("stage     blocks danger  trim   lip    raised lowwall low/danger lanemark\n");
    for (const auto& [stage, blocks] : stages) {
        std::ifstream in(scenes + "/" + stage + ".json");
        std::stringstream text;
        text << in.rdbuf();
        edo::course::CourseContrast::Light light;
        // Reading through rdbuf() leaves the state of `in` untouched, so `!in` catches a file that
        // did not open, while an empty one reaches FromScene as an empty string.
        if (!in || !edo::course::CourseContrast::Light::FromScene(text.str(), light)) {
            std::fprintf(stderr, "%s/%s.json: no RenderSettings light\n", scenes.c_str(),
                         stage.c_str());
            // A bad stage loses its row but the loop goes on, so one run names every stage that
            // fails.
            ok = false;
            continue;
        }
        const auto r = edo::course::CourseContrast::Measure(stage, blocks, light);
        std::printf("%-9s %6d %6.2f %6.2f %6.2f %6.2f %7.2f %10.2f %8.2f\n", stage.c_str(),
                    r.blocks, r.danger, r.trim, r.lip, r.raised, r.lowWall, r.lowWallToDanger,
                    r.laneMark);
    }
    return ok;
}

}  // namespace

// Exits with 2 for wrong usage, 1 when compiling or the contrast table fails, and 0 otherwise.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool stats = std::find(args.begin(), args.end(), "--stats") != args.end();
    // Options are taken out before the positional count, so they may stand anywhere among the
    // arguments.
    args.erase(std::remove(args.begin(), args.end(), "--stats"), args.end());
    std::string scenes;
    if (auto it = std::find(args.begin(), args.end(), "--contrast"); it != args.end()) {
        if (it + 1 == args.end())
            args.clear();  // a usage error below
        else {
            scenes = *(it + 1);
            // The directory is copied first because erase invalidates `it`. For example, "in
            // --contrast scenes out" shrinks to "in out"; a second --contrast would stay behind
            // and fail the count below.
            args.erase(it, it + 2);
        }
    }
    if (args.size() != 2) {
        std::fprintf(stderr,
                     "usage: edo-course <blocks-dir> <out-content-dir> [--stats] "
                     "[--contrast <scenes-dir>]\n");
        return 2;
    }
    edo::course::Diagnostics diags;
    std::vector<edo::course::BlockReport> reports;
    std::vector<edo::course::BlockPrefab> compiled;
    const bool ok =
        edo::course::CourseCompiler::CompileAll(args[0], args[1], diags, &reports, &compiled);
    // Ordered by file, line, then column; the stable sort keeps messages for the same position in
    // the order they were reported.
    std::stable_sort(diags.begin(), diags.end(), [](const auto& a, const auto& b) {
        if (a.file != b.file) return a.file < b.file;
        if (a.line != b.line) return a.line < b.line;
        return a.column < b.column;
    });
    for (const auto& d : diags)
        std::fprintf(stderr, "%s\n", d.Format().c_str());
    // Comes before the check of `ok`, so whatever reports were gathered are printed even when
    // compiling failed.
    if (stats)
        for (const auto& r : reports)
            std::printf("%s: %d objects (%d volumes, %d pieces), %d batch triangles\n",
                        r.block.c_str(), r.objects, r.volumes, r.pieces, r.batchTriangles);
    if (!ok) {
        std::fprintf(stderr, "edo-course: %zu error(s); no prefabs written\n", diags.size());
        return 1;
    }
    // Runs only after a successful compile, and a failure here changes just the exit code.
    if (!scenes.empty() && !PrintContrast(scenes, compiled)) return 1;
    return 0;
}
