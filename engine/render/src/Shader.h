#pragma once
// Shaders found by name.
#include <string_view>

#include "engine/render/ShaderKind.h"

namespace engine {

struct Material;

class Shader {
public:
    // Whether a shader of that name exists.
    static bool Find(std::string_view name, ShaderKind& out);
    static const char* Name(ShaderKind kind);
    // The kind a material of that name draws with: an unknown name draws as "Diffuse" and is
    // logged once.
    static ShaderKind Resolve(std::string_view name);
    // Whether parts of this material may share one mesh with other such parts, their colours
    // carried in the vertices and drawn by DiffuseVertexColor: plain "Diffuse", untextured,
    // opaque and in an opaque queue, so nothing of the draw state tells them apart but colour.
    static bool MergesByVertexColor(ShaderKind kind, const Material& m);
};

}  // namespace engine
