#pragma once
// A fault in a block map or theme, told as "file:line:column: message" so that the build log
// points at the character to fix.
#include <string>
#include <vector>

namespace edo::course {

struct Diagnostic {
    std::string file;
    int line = 1;
    int column = 1;
    std::string message;

    std::string Format() const;
};

using Diagnostics = std::vector<Diagnostic>;

}  // namespace edo::course
