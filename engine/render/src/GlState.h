#pragma once
// What the device last set GL to (program, texture, vertex array, blending, depth, culling,
// winding), so a draw that changes nothing sets nothing. Anything else touching GL (the overlay
// callbacks) leaves it unknown; Invalidate sets the known starting values again.
#include <epoxy/gl.h>

#include <cstdint>

namespace engine {

class GlState {
public:
    // Forgets what GL holds and sets the values every frame starts from; every program takes the
    // pass values again.
    void Invalidate();

    // Inline: a draw makes a handful of these calls and most of them find nothing to do.
    void UseProgram(GLuint program) {
        if (mProgram == program) return;
        glUseProgram(program);
        mProgram = program;
    }
    void BindTexture(GLuint texture) {
        if (mTexture == texture) return;
        glBindTexture(GL_TEXTURE_2D, texture);
        mTexture = texture;
    }
    void BindVertexArray(GLuint vao) {
        if (mVao == vao) return;
        glBindVertexArray(vao);
        mVao = vao;
    }
    // For code that bound one itself (uploads), so the next draw knows.
    void NoteTexture(GLuint texture) { mTexture = texture; }
    void NoteVertexArray(GLuint vao) { mVao = vao; }

    void SetBlend(bool on) {
        if (mBlend == on) return;
        mBlend = on;
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    }
    void SetDepthWrite(bool on) {
        if (mDepthWrite == on) return;
        mDepthWrite = on;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
    }
    void SetDepthTest(bool on) {
        if (mDepthTest == on) return;
        mDepthTest = on;
        on ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    }
    void SetCull(bool on) {
        if (mCull == on) return;
        mCull = on;
        on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    }
    void SetFrontClockwise(bool clockwise) {
        if (mFrontClockwise == clockwise) return;
        mFrontClockwise = clockwise;
        glFrontFace(clockwise ? GL_CW : GL_CCW);
    }

    // Advances whenever the per-pass uniform values change; a program holding an older epoch
    // takes them again before its next draw.
    uint64_t passEpoch() const { return mPassEpoch; }
    void NewPass() { ++mPassEpoch; }

private:
    GLuint mProgram = 0, mTexture = 0, mVao = 0;
    // -1 unknown, else 0 off or 1 on.
    int mBlend = -1, mDepthWrite = -1, mCull = -1, mFrontClockwise = -1, mDepthTest = -1;
    uint64_t mPassEpoch = 0;
};

}  // namespace engine
