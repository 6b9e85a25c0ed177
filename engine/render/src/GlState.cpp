/*
 * Sets the cached names to 0 and binds 0 to match, while the switches become -1, so each one's
 * next setter reaches GL.
 */
#include "GlState.h"

namespace engine {

void GlState::Invalidate() {
    mProgram = mTexture = mVao = 0;
    mBlend = mDepthWrite = mCull = mFrontClockwise = mDepthTest = -1;
    ++mPassEpoch;
    glUseProgram(0);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glCullFace(GL_BACK);
}

}  // namespace engine
