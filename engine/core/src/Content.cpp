/*
 * Routes content lookups and reads through one replaceable source, a folder until another is set.
 * Exists and the reads check the form of the path before they ask the source, and ReadText builds
 * on ReadBytes. A separate counter tallies the failures that callers report.
 */
#include "engine/core/Content.h"

#include <fmt/format.h>

#include "engine/core/FolderContentSource.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
std::shared_ptr<const ContentSource> DefaultSource() {
    return std::make_shared<FolderContentSource>("content");
}

// Built on first use and returned by reference, so that the setters can replace the source in
// place.
std::shared_ptr<const ContentSource>& Current() {
    static std::shared_ptr<const ContentSource> source = DefaultSource();
    return source;
}
}  // namespace

void Content::SetRoot(std::string root) {
    Current() = std::make_shared<FolderContentSource>(std::move(root));
}

void Content::SetSource(std::shared_ptr<const ContentSource> source) {
    Current() = source ? std::move(source) : DefaultSource();
}

// The reference holds only while this source stays current, unless the caller's own shared pointer
// keeps it alive.
const ContentSource& Content::source() {
    return *Current();
}

std::string Content::Path(std::string_view relative) {
    return Current()->Where(relative);
}

bool Content::IsContentPath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.find('\\') != relative.npos)
        return false;
    size_t start = 0;
    // Compares whole segments: "a/../b" is refused at its second one, while "a..b" passes. The <=
    // lets a trailing slash yield one last empty segment, which is accepted.
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == relative.npos) end = relative.size();
        if (relative.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool Content::Exists(std::string_view relative) {
    return IsContentPath(relative) && Current()->Exists(relative);
}

ContentRead Content::ReadBytes(std::string_view relative, std::vector<std::uint8_t>& out) {
    if (!IsContentPath(relative))
        return ContentRead::Failed(fmt::format("'{}' is not a path in the content", relative));
    // Read into a local buffer so that a failed read leaves the caller's bytes as they were.
    std::vector<std::uint8_t> bytes;
    ContentRead r = Current()->Read(relative, bytes);
    if (r.ok()) out = std::move(bytes);
    return r;
}

ContentRead Content::ReadText(std::string_view relative, std::string& out) {
    std::vector<std::uint8_t> bytes;
    ContentRead r = ReadBytes(relative, bytes);
    if (r.ok()) out.assign(bytes.begin(), bytes.end());
    return r;
}

}  // namespace engine

namespace engine {
namespace {
int gFailures = 0;
}
void ContentFailures::Report(const std::string& message) {
    ++gFailures;
    Log::Error("{}", message);
}
int ContentFailures::count() {
    return gFailures;
}
void ContentFailures::Reset() {
    gFailures = 0;
}
}  // namespace engine
