#pragma once
// An offscreen surface the 3D cameras draw into when the view renders below the window's size: a
// colour texture and a depth-and-stencil buffer of one size, scaled up onto the window afterwards
// by one full-screen triangle. Its GL objects come and go as a pair, Create and Release, so the
// device can drop them when its context goes and make them again.
#include <epoxy/gl.h>

namespace engine {

class RenderTarget {
public:
    RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;
    ~RenderTarget();  // the GL objects must be released while the context is current

    // Makes the buffers of that size (releasing any older ones); false, with nothing held, where
    // the driver cannot make a complete framebuffer.
    // `es`: the context is GL ES 3.0 (else GL 3.3 core), for the scaling program's version line.
    bool Create(int width, int height, bool es);
    // Deletes the GL objects; the size is forgotten. Safe to call when nothing is held.
    void Release();
    // Forgets the GL objects without deleting them: their context has gone already.
    void Abandon();

    bool created() const { return mFramebuffer != 0; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // Draws go to this target from here on.
    void Bind() const;
    // Scales the whole target up onto `framebuffer`'s rectangle of that size from its bottom
    // left (each pixel a square of the window's where the scale is a whole number, else
    // filtered), and leaves `framebuffer` bound, with depth test, blending, culling
    // and scissor off, and its own program, texture and vertex array bound. A drawn triangle,
    // not glBlitFramebuffer: the software driver blits on one thread, five times slower.
    void DrawTo(GLuint framebuffer, int width, int height) const;

private:
    bool MakeProgram(bool es);

    GLuint mFramebuffer = 0, mColor = 0, mDepth = 0;
    GLuint mProgram = 0, mVertexArray = 0;
    int mWidth = 0, mHeight = 0;
    mutable GLint mFilter = GL_LINEAR;  // the colour texture's, as last set
};

}  // namespace engine
