#pragma once
// Shaders found by name.
#include <string_view>

#include "engine/render/ShaderKind.h"

namespace engine {

class Shader {
public:
    // Whether a shader of that name exists.
    static bool Find(std::string_view name, ShaderKind& out);
    static const char* Name(ShaderKind kind);
    // The kind a material of that name draws with: an unknown name draws as "Diffuse" and is
    // logged once.
    static ShaderKind Resolve(std::string_view name);
};

}  // namespace engine
