/*
 * Serves content from a map of relative paths to bytes, filled by hand or from a folder on disk.
 * Folder files are read in full when added, so later changes on disk do not show until they are
 * added again.
 */
#include "engine/core/MemoryContentSource.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace engine {

void MemoryContentSource::Add(std::string relative, std::vector<std::uint8_t> bytes) {
    // Adding a path a second time replaces its bytes.
    mFiles.insert_or_assign(std::move(relative), std::move(bytes));
}

void MemoryContentSource::Add(std::string relative, std::string_view text) {
    Add(std::move(relative), std::vector<std::uint8_t>(text.begin(), text.end()));
}

bool MemoryContentSource::Remove(std::string_view relative) {
    auto it = mFiles.find(relative);
    if (it == mFiles.end()) return false;
    mFiles.erase(it);
    return true;
}

// Returns the number of files stored, or -1 with error set. Files stored before a failure stay in
// the map.
int MemoryContentSource::AddFolder(const std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    if (ec) {
        error = folder + ": " + ec.message();
        return -1;
    }
    int added = 0;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        if (!in) {
            error = it->path().string() + ": cannot be opened";
            return -1;
        }
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        // Keys are relative to the folder and use forward slashes on every platform:
        // "data/ui/a.png" added from "data" becomes "ui/a.png".
        Add(it->path().lexically_relative(folder).generic_string(), std::move(bytes));
        ++added;
    }
    // A walk cut short by an error also ends the loop; this check tells it from a complete one.
    if (ec) {
        error = folder + ": " + ec.message();
        return -1;
    }
    return added;
}

bool MemoryContentSource::Exists(std::string_view relative) const {
    return mFiles.find(relative) != mFiles.end();
}

ContentRead MemoryContentSource::Read(std::string_view relative,
                                      std::vector<std::uint8_t>& bytes) const {
    auto it = mFiles.find(relative);
    if (it == mFiles.end()) {
        bytes.clear();
        return ContentRead::Missing();
    }
    // Copied, so the caller may change or move its bytes while the stored file stays whole.
    bytes = it->second;
    return ContentRead::Ok();
}

std::string MemoryContentSource::Where(std::string_view relative) const {
    // A label for messages, not a path that can be opened.
    return "memory:" + std::string(relative);
}

}  // namespace engine
