#pragma once
// Content read from a folder on disk: the desktop game's content/ beside the program.
#include <string>

#include "engine/core/ContentSource.h"

namespace engine {

class FolderContentSource final : public ContentSource {
public:
    // Trailing slashes of `root` are dropped, so messages name each file once and plainly.
    explicit FolderContentSource(std::string root);
    const std::string& root() const { return mRoot; }

    ContentRead Read(std::string_view relative, std::vector<std::uint8_t>& bytes) const override;
    bool Exists(std::string_view relative) const override;
    std::string Where(std::string_view relative) const override;

private:
    std::string mRoot;
};

}  // namespace engine
