#pragma once
// Every shader kind built for one context, twice: reading its texture, and for draws with the
// plain white texture (most of the scenery), reading none, which a software rasteriser draws in
// a good deal less time for the same pixels.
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
    void Destroy();
    GlProgram& For(ShaderKind kind, bool textured) {
        const auto i = static_cast<size_t>(kind);
        return textured ? mTextured[i] : mPlain[i];
    }

private:
    static constexpr size_t kKinds = static_cast<size_t>(ShaderKind::Count);
    std::array<GlProgram, kKinds> mTextured;
    std::array<GlProgram, kKinds> mPlain;
};

}  // namespace engine
