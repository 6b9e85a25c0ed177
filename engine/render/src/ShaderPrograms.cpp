/*
 * Compiles the programs of the shader kinds and hands out their optional variants. Build makes the
 * textured and plain programs up front and stops at the first failure, while Instanced and Faded
 * compile on request with the `es` flag that Build stored, so Build has to run first. A variant
 * that fails is marked as tried and not compiled again until Destroy clears the marks.
 */
#include "ShaderPrograms.h"

#include "Shader.h"
#include "engine/core/Report.h"

namespace engine {

bool ShaderPrograms::Build(bool es, std::string& error) {
    mEs = es;
    for (size_t i = 0; i < kKinds; ++i) {
        std::string why;
        const auto kind = static_cast<ShaderKind>(i);
        if (!mTextured[i].Build(kind, es, true, false, why) ||
            !mPlain[i].Build(kind, es, false, false, why)) {
            error = std::string("shader ") + Shader::Name(kind) + ": " + why;
            return false;
        }
    }
    return true;
}

GlProgram* ShaderPrograms::Instanced(ShaderKind kind, bool textured) {
    const auto i = static_cast<size_t>(kind);
    GlProgram& p = textured ? mInstancedTextured[i] : mInstancedPlain[i];
    if (p.id) return &p;
    // Each kind has two flags, plain at the even index and textured at the odd one, so kind 3 uses
    // 6 and 7 and one failing does not block the other.
    bool& tried = mInstancedTried[i * 2 + (textured ? 1 : 0)];
    if (tried) return nullptr;
    tried = true;
    std::string why;
    if (p.Build(kind, mEs, textured, true, why)) return &p;
    Report::ErrorOnce(std::string("instanced shader ") + Shader::Name(kind),
                      "shader {} (instanced): {}; its copies draw one by one", Shader::Name(kind),
                      why);
    return nullptr;
}

GlProgram* ShaderPrograms::Faded(ShaderKind kind, bool textured) {
    const auto i = static_cast<size_t>(kind);
    GlProgram& p = textured ? mFadedTextured[i] : mFadedPlain[i];
    if (p.id) return &p;
    bool& tried = mFadedTried[i * 2 + (textured ? 1 : 0)];
    if (tried) return nullptr;
    tried = true;
    std::string why;
    if (p.Build(kind, mEs, textured, false, why, true)) return &p;
    Report::ErrorOnce(std::string("thinned shader ") + Shader::Name(kind),
                      "shader {} (thinned): {}; what is in the way draws whole", Shader::Name(kind),
                      why);
    return nullptr;
}

void ShaderPrograms::Destroy(bool contextLost) {
    // After a context loss the programs are overwritten with empty ones, since their GL names
    // belonged to the old context.
    for (auto* set : {&mTextured, &mPlain, &mInstancedTextured, &mInstancedPlain, &mFadedTextured,
                      &mFadedPlain})
        for (GlProgram& p : *set)
            contextLost ? void(p = GlProgram{}) : p.Destroy();
    mInstancedTried = {};
    mFadedTried = {};
}

}  // namespace engine
