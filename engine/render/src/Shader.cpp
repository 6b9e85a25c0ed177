#include "Shader.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
constexpr const char* kNames[] = {"Diffuse", "Custom/VertexColor TransparentCutout",
                                  "Unlit/Texture", "Sprite", "Custom/VertexColor Diffuse"};
static_assert(std::size(kNames) == static_cast<size_t>(ShaderKind::Count));
}  // namespace

bool Shader::Find(std::string_view name, ShaderKind& out) {
    for (size_t i = 0; i < std::size(kNames); ++i) {
        if (name == kNames[i]) {
            out = static_cast<ShaderKind>(i);
            return true;
        }
    }
    return false;
}

const char* Shader::Name(ShaderKind kind) {
    return kNames[static_cast<size_t>(kind)];
}

ShaderKind Shader::Resolve(std::string_view name) {
    ShaderKind k = ShaderKind::Diffuse;
    if (Find(name, k)) return k;
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second)
        Log::Error("no shader named '{}'; drawn with Diffuse", name);
    return ShaderKind::Diffuse;
}

bool Shader::MergesByVertexColor(ShaderKind kind, const Material& m) {
    constexpr int kFirstBlendedQueue = 2500;
    return kind == ShaderKind::Diffuse && m.mainTexture.empty() && m.color.a == 1.0f &&
           m.renderQueue < kFirstBlendedQueue;
}

}  // namespace engine
