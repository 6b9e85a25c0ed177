/*
 * Writes RGBA pixels out as PNG and loads images into tightly packed RGBA rows, through SDL and
 * SDL_image. Loading from a path and decoding from memory both end in one shared conversion step,
 * and content files are read into memory first and then decoded. Failures return false with a
 * message in `error`.
 */
#include "engine/render/Png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstring>
#include <limits>

#include "engine/core/Content.h"

namespace engine {

bool Png::Write(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                std::string& error) {
    // The casts come before the multiplication so that it is not done in int. A 2 by 3 picture
    // needs exactly 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "the pixels do not match the size";
        return false;
    }
    // The surface borrows the caller's pixels without copying them, so `rgba` must outlive it;
    // freeing the surface leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) error = path + ": " + IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

namespace {
// Takes `loaded` (any format SDL_image decodes) and leaves its pixels in `rgba` as RGBA rows.
bool ToRgba(SDL_Surface* loaded, std::vector<uint8_t>& rgba, int& width, int& height,
            std::string& error) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // This function owns `loaded` and frees it whether or not the conversion worked, so callers
    // must not free it.
    SDL_FreeSurface(loaded);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    // The outputs are first touched here, so a failed load leaves the caller's pixels and size
    // unchanged.
    width = s->w;
    height = s->h;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    // A surface's rows may be padded; the caller's are not.
    SDL_LockSurface(s);
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[static_cast<size_t>(y) * row],
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    row);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}
}  // namespace

bool Png::Read(const std::string& path, std::vector<uint8_t>& rgba, int& width, int& height,
               std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = path + ": " + IMG_GetError();
        return false;
    }
    if (ToRgba(loaded, rgba, width, height, error)) return true;
    error = path + ": " + error;
    return false;
}

bool Png::Decode(std::span<const uint8_t> bytes, std::vector<uint8_t>& rgba, int& width,
                 int& height, std::string& error) {
    if (bytes.empty()) {
        error = "no bytes";
        return false;
    }
    // SDL takes the length as an int, which a larger size would not fit.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "too large";
        return false;
    }
    // The stream reads directly from `bytes`, which must stay alive until the load below has
    // finished.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);  // closes the stream
    if (!loaded) {
        error = IMG_GetError();
        return false;
    }
    return ToRgba(loaded, rgba, width, height, error);
}

bool Png::ReadContent(std::string_view relative, std::vector<uint8_t>& rgba, int& width,
                      int& height, std::string& error) {
    std::vector<uint8_t> bytes;
    const ContentRead read = Content::ReadBytes(relative, bytes);
    if (!read.ok()) {
        error = Content::Path(relative) + (read.missing() ? ": not found" : ": " + read.error);
        return false;
    }
    // Decode sees only bytes, so the path is put in front of its message here.
    if (Decode(bytes, rgba, width, height, error)) return true;
    error = Content::Path(relative) + ": " + error;
    return false;
}

}  // namespace engine
