/*
 * Turns a fault's fields into one line of text, with no trailing newline.
 */
#include "tools/course/Diagnostic.h"

#include <fmt/format.h>

namespace edo::course {

std::string Diagnostic::Format() const {
    return fmt::format("{}:{}:{}: {}", file, line, column, message);
}

}  // namespace edo::course
