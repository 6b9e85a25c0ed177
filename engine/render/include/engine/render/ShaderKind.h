#pragma once
// The shaders a material can name. Each is one GLSL source shared by GL ES 3.0 and GL 3.3 core.
#include <cstdint>

namespace engine {

enum class ShaderKind : uint8_t {
    Diffuse,            // "Diffuse": colour x texture, one directional light plus ambient, fog
    VertexColorCutout,  // "Custom/VertexColor TransparentCutout": as Diffuse x vertex colour,
                        // fragments under alpha 0.5 dropped, both faces
    UnlitTexture,       // "Unlit/Texture": colour x texture, fog, no light
    Sprite,             // "Sprite": vertex colour x colour x texture, alpha blended, both faces,
                        // no fog
    // "Custom/VertexColor Diffuse": as Diffuse x vertex colour, so that parts of many plain
    // colours merged into one mesh draw in one call.
    DiffuseVertexColor,
    Count
};

}  // namespace engine
