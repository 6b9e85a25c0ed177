#pragma once
// One device's textures, by material texture name: each file is read from its PNG at its first
// use and kept, once whatever names lead to it, until the device's context goes (the files are
// read again at their next use in the next context). Slot 0 is plain white, which stands in for no
// name and for a texture that cannot be loaded (reported once).
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class GlState;

class TextureCache final : public DrawList::Textures {
public:
    static constexpr int32_t kWhite = 0;

    explicit TextureCache(GlState& state) : mState(state) {}
    // Makes the white texture; the device's context must be current.
    void Start(uint32_t deviceSerial);
    // Deletes every texture, or with `contextLost` only forgets them. The names are forgotten
    // too: a new serial makes every material ask for its slot again, which reads the file again.
    void Destroy(bool contextLost = false);

    uint32_t owner() const override { return mSerial; }
    int32_t Slot(const std::string& name) override;
    uint32_t Handle(int32_t slot) const override { return mTextures[static_cast<size_t>(slot)]; }
    GLuint white() const { return mTextures[kWhite]; }

private:
    GLuint Make(int width, int height, const uint8_t* rgba);

    GlState& mState;
    uint32_t mSerial = 0;
    std::vector<GLuint> mTextures;  // by slot
    std::unordered_map<std::string, int32_t> mSlots;
};

}  // namespace engine
