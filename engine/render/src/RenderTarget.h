#pragma once
// An offscreen surface the 3D cameras draw into when the view renders below the window's size: a
// colour and a depth-and-stencil buffer of one size, scaled up onto the window afterwards. Its
// GL objects come and go as a pair, Create and Release, so the device can drop them when its
// context goes and make them again.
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
    bool Create(int width, int height);
    // Deletes the GL objects; the size is forgotten. Safe to call when nothing is held.
    void Release();
    // Forgets the GL objects without deleting them: their context has gone already.
    void Abandon();

    bool created() const { return mFramebuffer != 0; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // Draws go to this target from here on.
    void Bind() const;
    // Scales the whole target up (linear filtering) onto `framebuffer`'s rectangle of that size
    // from its bottom left, and leaves `framebuffer` bound.
    void BlitTo(GLuint framebuffer, int width, int height) const;

private:
    GLuint mFramebuffer = 0, mColor = 0, mDepth = 0;
    int mWidth = 0, mHeight = 0;
};

}  // namespace engine
