#pragma once
// Content read through SDL's streams: on Android these open the package's assets (relative
// paths), elsewhere plain files, so the desktop build can run the Android build's way of reading.
#include <string>

#include "engine/core/ContentSource.h"

namespace engine {

class StreamContentSource final : public ContentSource {
public:
    // `root` is put before every relative path; "" reads from the top of the package's assets.
    explicit StreamContentSource(std::string root);

    ContentRead Read(std::string_view relative, std::vector<std::uint8_t>& bytes) const override;
    bool Exists(std::string_view relative) const override;
    std::string Where(std::string_view relative) const override;

private:
    std::string mRoot;
};

}  // namespace engine
