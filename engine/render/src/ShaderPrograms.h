#pragma once
// Every shader kind built for one context, twice: reading its texture, and for draws with the
// plain white texture (most of the scenery), reading none, which a software rasteriser draws in
// a good deal less time for the same pixels. The instanced variants (many copies of one mesh in
// one draw) are built at their first use, so a device that draws none builds none.
#include <array>
#include <cstddef>
#include <string>

#include "GlProgram.h"
#include "engine/render/ShaderKind.h"

namespace engine {

class ShaderPrograms {
public:
    // False with the kind that failed and why; the context must be current.
    bool Build(bool es, std::string& error);
    // Deletes every program, or with `contextLost` only forgets them (their context is gone);
    // the instanced ones are tried again at their next use.
    void Destroy(bool contextLost = false);
    GlProgram& For(ShaderKind kind, bool textured) {
        const auto i = static_cast<size_t>(kind);
        return textured ? mTextured[i] : mPlain[i];
    }
    // The instanced variant, built now if it was not; null (reported once) if it cannot be.
    GlProgram* Instanced(ShaderKind kind, bool textured);
    // The thinned variant (GlProgram::Build faded), built at its first use; null (reported
    // once) if it cannot be, and such draws are drawn whole.
    GlProgram* Faded(ShaderKind kind, bool textured);

private:
    static constexpr size_t kKinds = static_cast<size_t>(ShaderKind::Count);
    bool mEs = true;
    std::array<GlProgram, kKinds> mInstancedTextured;
    std::array<GlProgram, kKinds> mInstancedPlain;
    std::array<bool, kKinds * 2> mInstancedTried{};
    std::array<GlProgram, kKinds> mFadedTextured;
    std::array<GlProgram, kKinds> mFadedPlain;
    std::array<bool, kKinds * 2> mFadedTried{};
    std::array<GlProgram, kKinds> mTextured;
    std::array<GlProgram, kKinds> mPlain;
};

}  // namespace engine
