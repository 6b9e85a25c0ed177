#pragma once
// Content held as bytes in memory, by relative path: what an application package serves, and a
// test's way to run the game from files it controls, with nothing read from disk on the way.
#include <cstddef>
#include <map>
#include <string>

#include "engine/core/ContentSource.h"

namespace engine {

class MemoryContentSource final : public ContentSource {
public:
    // Adds or replaces one file.
    void Add(std::string relative, std::vector<std::uint8_t> bytes);
    void Add(std::string relative, std::string_view text);
    // True when there was such a file.
    bool Remove(std::string_view relative);
    // Every regular file under `folder`, at its path relative to `folder`; the count added, or -1
    // with the reason when a file cannot be read (the files read before it stay).
    int AddFolder(const std::string& folder, std::string& error);
    std::size_t size() const { return mFiles.size(); }

    ContentRead Read(std::string_view relative, std::vector<std::uint8_t>& bytes) const override;
    bool Exists(std::string_view relative) const override;
    std::string Where(std::string_view relative) const override;

private:
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> mFiles;
};

}  // namespace engine
