#pragma once
// PNG files as plain pixels: rows from the top, four bytes (RGBA) a pixel. No GL is needed, so
// screenshots, tools and tests read and write them the same way the device loads textures.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Png {
public:
    // False with the reason when the file cannot be read or decoded; any format SDL_image reads
    // is converted to RGBA.
    static bool Read(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
                     std::string& error);
    // False with the reason when the pixels do not fill width x height or the file cannot be
    // written.
    static bool Write(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                      int height, std::string& error);
};

}  // namespace engine
