#pragma once
// A linked GL program for one shader kind, with or without its texture, and where its uniforms
// are (inside the device only).
#include <epoxy/gl.h>

#include <string>

#include "engine/render/ShaderKind.h"

namespace engine {

struct GlProgram {
    GLuint id = 0;
    GLint mvp = -1, normalToWorld = -1, viewDepth = -1, uvOffset = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1;
    GLint color = -1, fog = -1, fogColor = -1, texture = -1;
    bool lit = false, fogged = false, blended = false, cutout = false, twoSided = false;
    uint64_t settingsEpoch = 0;  // the per-camera values it holds

    // Compiles with "#version 300 es" (plus precision) or "#version 330 core" in front. Without
    // `textured` the fragments read no texture: most of the scenery has none, and a software
    // rasteriser spends a good part of a frame sampling the plain white one.
    bool Build(ShaderKind kind, bool es, bool textured, std::string& error);
    void Destroy();
};

}  // namespace engine
