#pragma once
// A linked GL program for one shader kind and where its uniforms are (inside the device only).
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

    // Compiles with "#version 300 es" (plus precision) or "#version 330 core" in front.
    bool Build(ShaderKind kind, bool es, std::string& error);
    void Destroy();
};

}  // namespace engine
