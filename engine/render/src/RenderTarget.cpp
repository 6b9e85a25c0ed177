#include "RenderTarget.h"

#include <string>

#include "GlProgram.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// One triangle past the screen's corners, its texture coordinates from the vertex number, so no
// vertex buffer is needed.
constexpr const char* kVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";
constexpr const char* kFragment = R"(
in vec2 vUv;
uniform sampler2D uView;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uView, vUv).rgb, 1.0);
}
)";

}  // namespace

RenderTarget::~RenderTarget() {
    // The device releases its target before its context goes; a target left over here has lost
    // its context with the device and must not call GL.
    Abandon();
}

bool RenderTarget::MakeProgram(bool es) {
    if (mProgram) return true;
    const std::string version =
        es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    std::string error;
    mProgram = LinkProgram(version + kVertex, version + kFragment, error);
    if (!mProgram) {
        Log::Warning("graphics: the view's scaling shader cannot be built: {}", error);
        return false;
    }
    glUseProgram(mProgram);
    glUniform1i(glGetUniformLocation(mProgram, "uView"), 0);
    glUseProgram(0);
    // GL 3.3 core draws nothing without a vertex array bound, even one without attributes.
    glGenVertexArrays(1, &mVertexArray);
    return true;
}

bool RenderTarget::Create(int width, int height, bool es) {
    Release();
    if (width <= 0 || height <= 0) return false;
    if (!MakeProgram(es)) {
        Release();
        return false;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &mColor);
    glBindTexture(GL_TEXTURE_2D, mColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &mDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("graphics: no offscreen view of {}x{} (framebuffer status 0x{:x})", width,
                     height, status);
        Release();
        return false;
    }
    mWidth = width;
    mHeight = height;
    return true;
}

void RenderTarget::Release() {
    if (mFramebuffer) glDeleteFramebuffers(1, &mFramebuffer);
    if (mColor) glDeleteTextures(1, &mColor);
    if (mDepth) glDeleteRenderbuffers(1, &mDepth);
    if (mVertexArray) glDeleteVertexArrays(1, &mVertexArray);
    if (mProgram) glDeleteProgram(mProgram);
    Abandon();
}

void RenderTarget::Abandon() {
    mFramebuffer = mColor = mDepth = 0;
    mProgram = mVertexArray = 0;
    mFilter = GL_LINEAR;
    mWidth = mHeight = 0;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
}

void RenderTarget::DrawTo(GLuint framebuffer, int width, int height) const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(mProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mColor);
    // A whole-number scale shows each view pixel as a square of window pixels, crisp and at a
    // fraction of the software driver's cost of filtering; any other scale filters.
    const bool whole = mWidth > 0 && mHeight > 0 && width % mWidth == 0 && height % mHeight == 0 &&
                       width / mWidth == height / mHeight;
    const GLint filter = whole ? GL_NEAREST : GL_LINEAR;
    if (filter != mFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        mFilter = filter;
    }
    glBindVertexArray(mVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine
