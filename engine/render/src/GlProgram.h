#pragma once
// A linked GL program for one shader kind, with or without its texture, and where its uniforms
// are (inside the device only).
#include <epoxy/gl.h>

#include <string>

#include "engine/render/ShaderKind.h"

namespace engine {

// An instance's values as the instanced programs read them: the clip matrix (16 floats, by
// column), the normal matrix (9) and the view-depth row (4).
constexpr int kFirstInstanceAttribute = 4;
constexpr int kInstanceFloats = 16 + 9 + 4;

// Compiles both stages and links them; 0, with the compiler's or linker's words in `error`, when
// either fails. Nothing is left behind on failure.
GLuint LinkProgram(const std::string& vertex, const std::string& fragment, std::string& error);

struct GlProgram {
    GLuint id = 0;
    GLint mvp = -1, normalToWorld = -1, viewDepth = -1, uvOffset = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1;
    GLint color = -1, fog = -1, fogColor = -1, texture = -1;
    GLint modelView = -1, focus = -1, fadeEnd = -1;  // the thinned variant's
    bool lit = false, fogged = false, blended = false, cutout = false, twoSided = false;
    bool instanced = false;
    uint64_t settingsEpoch = 0;  // the per-camera values it holds

    // Compiles with "#version 300 es" (plus precision) or "#version 330 core" in front. Without
    // `textured` the fragments read no texture: most of the scenery has none, and a software
    // rasteriser spends a good part of a frame sampling the plain white one.
    // With `perInstance` the model's matrices come per instance, as vertex attributes from
    // kFirstInstanceAttribute on (clip matrix, normal matrix, view-depth row; see
    // kInstanceFloats), rather than as uniforms.
    // With `faded` every other pixel (a fixed pattern on screen) is left out where the fragment
    // lies near the line of sight from the eye to the focus and before it (DrawList::Draw
    // faded): scenery in the way thins out, yet writes depth and sorts as opaque.
    bool Build(ShaderKind kind, bool es, bool textured, bool perInstance, std::string& error,
               bool faded = false);
    void Destroy();
};

}  // namespace engine
