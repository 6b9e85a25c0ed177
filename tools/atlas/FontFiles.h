#pragma once

#include <string>
#include <vector>

namespace edo::atlas {

// The Noto Sans CJK collections that text is drawn with (face 0 of each is the Japanese one).
struct FontFiles {
    std::string regular;
    std::string bold;

    // Looks in `extraDirs` first, then where Linux distributions install Noto CJK. Throws
    // std::runtime_error naming the folders searched and the package to install.
    static FontFiles Find(const std::vector<std::string>& extraDirs = {});
};

}  // namespace edo::atlas
