/*
 * Turns texture names into slot numbers and loads each picture into GL when it is first asked for.
 * Start has to run on an empty cache, because its white texture must land in slot 0. Slot then
 * looks a name up, reads and flips the PNG if it is new, and has Make upload it. Destroy empties
 * both tables, so slot numbers handed out earlier no longer hold.
 */
#include "TextureCache.h"

#include <algorithm>
#include <cstddef>

#include "GlState.h"
#include "engine/core/Report.h"
#include "engine/render/Png.h"

namespace engine {
namespace {

// A bare name is a file in the content's textures folder.
std::string TexturePath(const std::string& name) {
    // A slash or a dot marks the name as a path already, and it is then used unchanged.
    if (name.find('/') == std::string::npos && name.find('.') == std::string::npos)
        return "textures/" + name + ".png";
    return name;
}

}  // namespace

void TextureCache::Start(uint32_t deviceSerial) {
    mSerial = deviceSerial;
    const uint8_t white[4] = {255, 255, 255, 255};
    mTextures.push_back(Make(1, 1, white));
}

void TextureCache::Destroy(bool contextLost) {
    if (!contextLost && !mTextures.empty())
        glDeleteTextures(static_cast<GLsizei>(mTextures.size()), mTextures.data());
    mTextures.clear();
    mSlots.clear();
}

GLuint TextureCache::Make(int width, int height, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // The bind above went straight to GL, so the state object is told which texture is bound now.
    mState.NoteTexture(t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The minifying filter below reads mip levels; without a full set the texture would be
    // incomplete and could not be sampled properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

int32_t TextureCache::Slot(const std::string& name) {
    if (name.empty()) return kWhite;
    if (auto it = mSlots.find(name); it != mSlots.end()) return it->second;
    // Names that mean one file ("St01_water", "textures/St01_water.png") share its texture.
    const std::string path = TexturePath(name);
    if (auto it = mSlots.find(path); it != mSlots.end()) {
        mSlots.emplace(name, it->second);
        return it->second;
    }
    int32_t slot = kWhite;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    if (Png::ReadContent(path, rgba, w, h, error)) {
        // Images are stored top row first; texture coordinate v = 0 is the bottom row. Flipped
        // in place, so a picture is held once while it goes up.
        const size_t row = static_cast<size_t>(w) * 4;
        // Rows are swapped from the outside in: with h = 5, row 0 trades with 4 and 1 with 3,
        // while row 2 stays.
        for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                             rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                             rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
        // The size before the push is the index the new texture gets: 1 for the first picture
        // after white.
        slot = static_cast<int32_t>(mTextures.size());
        mTextures.push_back(Make(w, h, rgba.data()));
    } else {
        Report::WarningOnce("texture '" + name + "' cannot be loaded",
                            "texture '{}' cannot be loaded ({}); drawn white", name, error);
    }
    // Failures are stored as well, as slot 0, so a bad file is not read again at each request.
    mSlots.emplace(path, slot);
    if (path != name) mSlots.emplace(name, slot);
    return slot;
}

}  // namespace engine
