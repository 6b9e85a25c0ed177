#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace edo::atlas {

// A fault in a collection's sources, told as "file:line: sprite "name": field: problem" (or
// font "name") so that the build log points at the place to fix.
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    static SourceError At(std::string_view file, int line, std::string_view sprite,
                          std::string_view field, std::string_view problem,
                          std::string_view kind = "sprite") {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) about
        // `literal + std::string`.
        std::string m(file);
        if (line > 0) {
            m += ':';
            m += std::to_string(line);
        }
        m += ": ";
        if (!sprite.empty()) {
            m += kind;
            m += " \"";
            m += sprite;
            m += "\": ";
        }
        if (!field.empty()) {
            m += field;
            m += ": ";
        }
        m += problem;
        return SourceError(m);
    }
};

}  // namespace edo::atlas
