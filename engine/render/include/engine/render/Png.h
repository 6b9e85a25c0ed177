#pragma once
// PNG files as plain pixels: rows from the top, four bytes (RGBA) a pixel. No GL is needed, so
// screenshots, tools and tests read and write them the same way the device loads textures.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Png {
public:
    // False with the reason when the file cannot be read or decoded; any format SDL_image reads
    // is converted to RGBA.
    static bool Read(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
                     std::string& error);
    // As Read, from a file's bytes already in memory (content is read through Content, which may
    // not be a disk); the reason does not name the file, the caller does.
    static bool Decode(std::span<const uint8_t> bytes, std::vector<uint8_t>& rgba, int& width,
                       int& height, std::string& error);
    // The content's image at `relative` (read through Content), decoded as by Decode; the
    // reason names where it was read from.
    static bool ReadContent(std::string_view relative, std::vector<uint8_t>& rgba, int& width,
                            int& height, std::string& error);
    // False with the reason when the pixels do not fill width x height or the file cannot be
    // written.
    static bool Write(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                      int height, std::string& error);
};

}  // namespace engine
