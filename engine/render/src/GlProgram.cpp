/*
 * Builds GL programs from one vertex and one fragment source, whose behaviour is chosen by
 * preprocessor switches. Build turns the shader kind and the options into a prefix of defines,
 * puts it before both sources and hands them to LinkProgram, which calls Compile for each stage. A
 * failure at any step comes back as 0 with text in the error string, and Build then returns false.
 * After success, the uniform locations are looked up once and kept for drawing.
 */
#include "GlProgram.h"

#include <fmt/format.h>

#include <vector>

namespace engine {
namespace {

// One source for every kind; the switches at the top choose what a kind does.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
#if INSTANCED
layout(location = 4) in mat4 i_mvp;
layout(location = 8) in mat3 i_normalToWorld;
layout(location = 11) in vec4 i_viewDepth;
#define MVP i_mvp
#define NORMAL_TO_WORLD i_normalToWorld
#define VIEW_DEPTH i_viewDepth
#else
uniform mat4 u_mvp;
uniform mat3 u_normalToWorld;
uniform vec4 u_viewDepth;
#define MVP u_mvp
#define NORMAL_TO_WORLD u_normalToWorld
#define VIEW_DEPTH u_viewDepth
#endif
uniform vec2 u_uvOffset;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec4 u_color;
uniform vec2 u_fog;
out vec2 v_uv;
out vec4 v_color;
out float v_fog;
#if FADE
uniform mat4 u_modelView;
out vec3 v_viewPos;
#endif
void main() {
    gl_Position = MVP * vec4(a_position, 1.0);
#if FADE
    v_viewPos = (u_modelView * vec4(a_position, 1.0)).xyz;
#endif
    v_uv = a_uv + u_uvOffset;
    // The material's colour, the vertex colour and the light are the same over most faces (a
    // face of a box, a part of one colour), so they are multiplied here, once a vertex, rather
    // than for every pixel; so is the fog's distance, which is linear in position and clamped
    // only per pixel, exactly as before.
#if VERTEX_COLOR
    v_color = u_color * a_color;
#else
    v_color = u_color;
#endif
#if LIT
    vec3 n = normalize(NORMAL_TO_WORLD * a_normal);
    v_color.rgb *= u_ambient + u_lightColor * max(dot(n, u_lightDir), 0.0);
#endif
#if FOG
    v_fog = (u_fog.x - dot(VIEW_DEPTH, vec4(a_position, 1.0))) * u_fog.y;
#endif
}
)";

// With FADE, the eye is the origin of view space, so t is the fragment's projection on the focus
// vector. For a focus of (0, 0, -10) and a fragment at (1, 0, -5), t is 50 / 100 = 0.5 and offLine
// is (1, 0, 0); lengths are compared squared to spare a root. Pixel (3, 5) has an even sum and is
// dropped, (4, 5) stays. The fog factor is 1 for the plain colour and 0 for full fog.
constexpr const char* kFragment = R"(
uniform sampler2D u_texture;
uniform vec3 u_fogColor;
in vec2 v_uv;
in vec4 v_color;
in float v_fog;
out vec4 o_color;
#if FADE
uniform vec4 u_focus;
uniform float u_fadeEnd;
in vec3 v_viewPos;
#endif
void main() {
#if FADE
    // Where along the line from the eye (0) to the focus (1) the fragment lies, and how far
    // from that line: in the way, every other pixel is left out.
    float t = dot(v_viewPos, u_focus.xyz) / dot(u_focus.xyz, u_focus.xyz);
    vec3 offLine = v_viewPos - u_focus.xyz * t;
    if (t > 0.0 && t < u_fadeEnd && dot(offLine, offLine) < u_focus.w * u_focus.w &&
        ((int(gl_FragCoord.x) + int(gl_FragCoord.y)) & 1) == 0)
        discard;
#endif
#if TEXTURED
    vec4 c = texture(u_texture, v_uv) * v_color;
#else
    vec4 c = v_color;
#endif
#if CUTOUT
    if (c.a < 0.5) discard;
#endif
#if FOG
    c.rgb = mix(u_fogColor, c.rgb, clamp(v_fog, 0.0, 1.0));
#endif
    o_color = c;
}
)";

// The caller owns the returned shader. On failure the shader is deleted here, so 0 leaves nothing
// to clean up.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so the log still reads as an empty string when the driver
        // reports a length of 0.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint LinkProgram(const std::string& vertex, const std::string& fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        // The vertex stage had already compiled, so it must be released when the fragment stage
        // fails.
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion, so both live on until the program goes.
    // Deleting them here covers the failed link too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(program, len, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

bool GlProgram::Build(ShaderKind kind, bool es, bool textured, bool perInstance, std::string& error,
                      bool faded) {
    // These flags are set before linking, so they change even when Build fails.
    lit = kind == ShaderKind::Diffuse || kind == ShaderKind::VertexColorCutout ||
          kind == ShaderKind::DiffuseVertexColor;
    fogged = kind != ShaderKind::Sprite;
    blended = kind == ShaderKind::Sprite;
    cutout = kind == ShaderKind::VertexColorCutout;
    twoSided = kind == ShaderKind::Sprite || kind == ShaderKind::VertexColorCutout;
    instanced = perInstance;
    const bool vertexColor = kind == ShaderKind::VertexColorCutout || kind == ShaderKind::Sprite ||
                             kind == ShaderKind::DiffuseVertexColor;

    // The version directive has to come before any other code, hence a prefix. Each switch is
    // written as 0 or 1 because the sources test its value with #if. Diffuse without options gives
    // LIT 1 and FOG 1, and 0 for the rest.
    const std::string prefix =
        std::string(es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                       : "#version 330 core\n") +
        fmt::format(
            "#define LIT {}\n#define FOG {}\n#define CUTOUT {}\n#define VERTEX_COLOR {}\n"
            "#define TEXTURED {}\n#define INSTANCED {}\n#define FADE {}\n",
            lit ? 1 : 0, fogged ? 1 : 0, cutout ? 1 : 0, vertexColor ? 1 : 0, textured ? 1 : 0,
            perInstance ? 1 : 0, faded ? 1 : 0);
    // Both stages get the same prefix, so their inputs and outputs agree, such as v_viewPos, which
    // exists only with FADE.
    id = LinkProgram(prefix + kVertex, prefix + kFragment, error);
    if (!id) return false;
    // A uniform that the chosen variant leaves out gets location -1, which the glUniform calls
    // silently ignore; u_mvp is one when instanced.
    mvp = glGetUniformLocation(id, "u_mvp");
    normalToWorld = glGetUniformLocation(id, "u_normalToWorld");
    viewDepth = glGetUniformLocation(id, "u_viewDepth");
    uvOffset = glGetUniformLocation(id, "u_uvOffset");
    lightDir = glGetUniformLocation(id, "u_lightDir");
    lightColor = glGetUniformLocation(id, "u_lightColor");
    ambient = glGetUniformLocation(id, "u_ambient");
    color = glGetUniformLocation(id, "u_color");
    fog = glGetUniformLocation(id, "u_fog");
    fogColor = glGetUniformLocation(id, "u_fogColor");
    texture = glGetUniformLocation(id, "u_texture");
    modelView = glGetUniformLocation(id, "u_modelView");
    focus = glGetUniformLocation(id, "u_focus");
    fadeEnd = glGetUniformLocation(id, "u_fadeEnd");
    // glUniform1i writes to the program in use, so it is bound for this. The sampler keeps unit 0
    // from then on.
    glUseProgram(id);
    glUniform1i(texture, 0);
    glUseProgram(0);
    return true;
}

// Needs the GL context current. Clearing id makes a second call do nothing.
void GlProgram::Destroy() {
    if (id) glDeleteProgram(id);
    id = 0;
}

}  // namespace engine
