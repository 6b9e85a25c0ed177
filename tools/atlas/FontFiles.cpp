/*
 * Resolves the two font file names to full paths by trying a list of folders in order, and fails
 * if either is in none of them.
 */
#include "tools/atlas/FontFiles.h"

#include <filesystem>
#include <stdexcept>

namespace edo::atlas {

FontFiles FontFiles::Find(const std::vector<std::string>& extraDirs) {
    std::vector<std::string> dirs = extraDirs;
    for (const char* d :
         {"/usr/share/fonts/opentype/noto", "/usr/share/fonts/noto-cjk",
          "/usr/share/fonts/google-noto-cjk", "/usr/share/fonts/OTF", "/usr/local/share/fonts"})
        dirs.emplace_back(d);
    auto find = [&](const char* file) {
        for (const auto& d : dirs) {
            const auto p = std::filesystem::path(d) / file;
            std::error_code ec;
            // The error_code overload makes a missing or unreadable folder count as "not here"
            // instead of throwing, so the search goes on.
            if (std::filesystem::is_regular_file(p, ec)) return p.string();
        }
        std::string searched;
        for (const auto& d : dirs)
            searched += "\n  " + d;
        throw std::runtime_error(std::string("font ") + file + " not found; install the package " +
                                 "fonts-noto-cjk (scripts/install-deps) or pass --fonts DIR. " +
                                 "Searched:" + searched);
    };
    // Each file is searched for separately, so the two may come from different folders.
    return FontFiles{find("NotoSansCJK-Regular.ttc"), find("NotoSansCJK-Bold.ttc")};
}

}  // namespace edo::atlas
