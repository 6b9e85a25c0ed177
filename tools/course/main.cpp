// edo-course <blocks-dir> <out-content-dir> [--stats]: compiles the course block maps into
// prefabs. Any bad map or theme prints "file:line:column: message" lines and exits 1.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/course/CourseCompiler.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool stats = std::find(args.begin(), args.end(), "--stats") != args.end();
    // The flag may stand anywhere; removing it leaves just the two directories to count. Wrong
    // usage exits with 2, which keeps it apart from the 1 for failed compiling.
    args.erase(std::remove(args.begin(), args.end(), "--stats"), args.end());
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: edo-course <blocks-dir> <out-content-dir> [--stats]\n");
        return 2;
    }
    edo::course::Diagnostics diags;
    std::vector<edo::course::BlockReport> reports;
    const bool ok = edo::course::CourseCompiler::CompileAll(args[0], args[1], diags, &reports);
    // Orders messages by file, then line, then column; the stable sort keeps those at the same
    // position in the order they were found.
    std::stable_sort(diags.begin(), diags.end(), [](const auto& a, const auto& b) {
        if (a.file != b.file) return a.file < b.file;
        if (a.line != b.line) return a.line < b.line;
        return a.column < b.column;
    });
    for (const auto& d : diags)
        std::fprintf(stderr, "%s\n", d.Format().c_str());
    // Statistics go to stdout and messages to stderr, so the two can be redirected separately.
    // This runs before the test of ok, so reports that were filled in are printed even when the
    // run then exits with 1.
    if (stats)
        for (const auto& r : reports)
            std::printf("%s: %d objects (%d volumes, %d pieces), %d batch triangles\n",
                        r.block.c_str(), r.objects, r.volumes, r.pieces, r.batchTriangles);
    if (!ok) {
        std::fprintf(stderr, "edo-course: %zu error(s); no prefabs written\n", diags.size());
        return 1;
    }
    return 0;
}
