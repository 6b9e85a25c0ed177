#pragma once
// A coarse depth picture of the big opaque faces near a perspective camera, drawn on the CPU
// before the draws are listed, so that scenery wholly behind them (the town behind the houses
// that line a street) is left out of the frame instead of being set up, binned and depth-tested
// pixel by pixel by the GPU.
//
// It only ever errs towards drawing: a cell of the picture holds a face only where the face
// covers the whole cell, with the face's farthest depth over the cell, and a box is hidden only
// where every cell its projection touches holds something nearer than the box's nearest corner.
// So a face's edges, a gap between two faces and a seam between two triangles hide nothing.
#include <glm/glm.hpp>

#include <vector>

#include "engine/render/Bounds.h"

namespace engine {

class OcclusionBuffer {
public:
    // Cells across the view; the rows follow the view's shape.
    static constexpr int kWidth = 160;

    // Starts a picture of nothing for a view: the camera's view-projection (clip w is the
    // depth along the view), its aspect and its near plane.
    void Begin(const glm::mat4& viewProjection, float aspect, float nearPlane);
    // A flat convex face, corners in order around it (world space), seen from the side its
    // corners go clockwise on screen; a face seen from behind hides nothing (it is not drawn).
    void AddFace(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    // Whether the box lies wholly behind the faces added since Begin.
    bool Hidden(const Bounds& box) const;

    bool empty() const { return mFaces == 0; }
    int faces() const { return mFaces; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // The depth a cell holds: the nearest covering face's farthest depth there, or a very large
    // number where no face covers it whole.
    float depthAt(int x, int y) const { return mDepth[static_cast<size_t>(y * mWidth + x)]; }

private:
    struct Point {
        float x, y;      // in cells, y up
        float invDepth;  // 1 / clip w, which varies linearly across the screen
    };

    glm::mat4 mViewProjection{1.0f};
    float mNear = 0.3f;
    int mWidth = kWidth;
    int mHeight = 90;
    int mFaces = 0;
    std::vector<float> mDepth;
};

}  // namespace engine
