#include "ShaderPrograms.h"

#include "Shader.h"

namespace engine {

bool ShaderPrograms::Build(bool es, std::string& error) {
    for (size_t i = 0; i < kKinds; ++i) {
        std::string why;
        const auto kind = static_cast<ShaderKind>(i);
        if (!mTextured[i].Build(kind, es, true, why) || !mPlain[i].Build(kind, es, false, why)) {
            error = std::string("shader ") + Shader::Name(kind) + ": " + why;
            return false;
        }
    }
    return true;
}

void ShaderPrograms::Destroy() {
    for (GlProgram& p : mTextured)
        p.Destroy();
    for (GlProgram& p : mPlain)
        p.Destroy();
}

}  // namespace engine
