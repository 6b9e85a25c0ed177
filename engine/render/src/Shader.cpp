/*
 * Translates between shader names and kinds through one table, and decides which materials may
 * have their colour merged into vertices.
 */
#include "Shader.h"

#include <string>

#include "engine/core/Report.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// Indexed by the kind's value, so the order must match ShaderKind; the assert below checks only
// the count.
constexpr const char* kNames[] = {"Diffuse", "Custom/VertexColor TransparentCutout",
                                  "Unlit/Texture", "Sprite", "Custom/VertexColor Diffuse"};
static_assert(std::size(kNames) == static_cast<size_t>(ShaderKind::Count));
}  // namespace

// Matches the whole name exactly; on failure `out` keeps its old value.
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
    Report::ErrorOnce("no shader named '" + std::string(name) + "'",
                      "no shader named '{}'; drawn with Diffuse", name);
    return ShaderKind::Diffuse;
}

// Depends on colour as well as shader: alpha going from 1 to 0.5 turns the answer false, which
// makes PropSet::Prepare rebuild instead of just recolouring.
bool Shader::MergesByVertexColor(ShaderKind kind, const Material& m) {
    return kind == ShaderKind::Diffuse && m.mainTexture.empty() && m.color.a == 1.0f &&
           m.renderQueue < DrawList::kFirstBlendedQueue;
}

}  // namespace engine
