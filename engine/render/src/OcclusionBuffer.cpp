#include "engine/render/OcclusionBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kNothing = std::numeric_limits<float>::max();
// A box is hidden only behind faces nearer than it by this share of its depth, so that a face
// meeting the box (a wall standing on a floor cell) never hides it through rounding.
constexpr float kDepthMargin = 1e-3f;
// A cell corner this near a face's edge (in cells, times the edge's length) counts as outside,
// so that a face ending exactly on a cell line leaves that cell's edge pixels to the GPU's rule.
constexpr float kOnEdge = 1e-3f;

}  // namespace

void OcclusionBuffer::Begin(const glm::mat4& viewProjection, float aspect, float nearPlane) {
    mViewProjection = viewProjection;
    mNear = std::max(nearPlane, 1e-4f);
    mWidth = kWidth;
    mHeight =
        std::clamp(static_cast<int>(std::lround(kWidth / std::max(aspect, 0.1f))), 1, 4 * kWidth);
    mFaces = 0;
    mDepth.assign(static_cast<size_t>(mWidth * mHeight), kNothing);
    for (int r = 0; r < 2; ++r) {
        mInside[r].resize(static_cast<size_t>(mWidth + 1));
        mInvDepth[r].resize(static_cast<size_t>(mWidth + 1));
    }
}

void OcclusionBuffer::AddFace(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              const glm::vec3& d) {
    // Into clip space, then cut at the near plane (w = near), which leaves a convex polygon of
    // up to five corners, all in front of the eye.
    std::array<glm::vec4, 4> in{
        mViewProjection * glm::vec4(a, 1.0f), mViewProjection * glm::vec4(b, 1.0f),
        mViewProjection * glm::vec4(c, 1.0f), mViewProjection * glm::vec4(d, 1.0f)};
    std::array<glm::vec4, 5> clipped{};
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const glm::vec4& p = in[static_cast<size_t>(i)];
        const glm::vec4& q = in[static_cast<size_t>((i + 1) % 4)];
        const bool pIn = p.w >= mNear, qIn = q.w >= mNear;
        if (pIn) clipped[static_cast<size_t>(n++)] = p;
        if (pIn != qIn) {
            const float t = (mNear - p.w) / (q.w - p.w);
            clipped[static_cast<size_t>(n++)] = p + (q - p) * t;
        }
    }
    if (n < 3) return;
    std::array<Point, 5> pts{};
    for (int i = 0; i < n; ++i) {
        const glm::vec4& p = clipped[static_cast<size_t>(i)];
        const float iw = 1.0f / p.w;
        pts[static_cast<size_t>(i)] = {(p.x * iw * 0.5f + 0.5f) * static_cast<float>(mWidth),
                                       (p.y * iw * 0.5f + 0.5f) * static_cast<float>(mHeight), iw};
    }
    // Twice the signed area: clockwise on screen (y up) is negative, and is the front.
    float area = 0.0f;
    for (int i = 0; i < n; ++i) {
        const Point& p = pts[static_cast<size_t>(i)];
        const Point& q = pts[static_cast<size_t>((i + 1) % n)];
        area += p.x * q.y - q.x * p.y;
    }
    if (!(area < -1e-6f)) return;

    // 1/depth over the screen is a plane through the face's corners; the widest triangle of
    // them gives it best.
    const Point& p0 = pts[0];
    int best = 1;
    float bestArea = 0.0f;
    for (int i = 1; i + 1 < n; ++i) {
        const Point& p1 = pts[static_cast<size_t>(i)];
        const Point& p2 = pts[static_cast<size_t>(i + 1)];
        const float t = std::abs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y));
        if (t > bestArea) bestArea = t, best = i;
    }
    const Point& p1 = pts[static_cast<size_t>(best)];
    const Point& p2 = pts[static_cast<size_t>(best + 1)];
    const float det = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (std::abs(det) < 1e-6f) return;
    const float gx = ((p1.invDepth - p0.invDepth) * (p2.y - p0.y) -
                      (p2.invDepth - p0.invDepth) * (p1.y - p0.y)) /
                     det;
    const float gy = ((p2.invDepth - p0.invDepth) * (p1.x - p0.x) -
                      (p1.invDepth - p0.invDepth) * (p2.x - p0.x)) /
                     det;

    // The cell corners the polygon can cover, clamped to the picture.
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, pts[static_cast<size_t>(i)].x);
        maxX = std::max(maxX, pts[static_cast<size_t>(i)].x);
        minY = std::min(minY, pts[static_cast<size_t>(i)].y);
        maxY = std::max(maxY, pts[static_cast<size_t>(i)].y);
    }
    const int x0 = std::clamp(static_cast<int>(std::ceil(minX)), 0, mWidth);
    const int x1 = std::clamp(static_cast<int>(std::floor(maxX)), 0, mWidth);
    const int y0 = std::clamp(static_cast<int>(std::ceil(minY)), 0, mHeight);
    const int y1 = std::clamp(static_cast<int>(std::floor(maxY)), 0, mHeight);
    if (x1 - x0 < 1 || y1 - y0 < 1) return;  // covers no whole cell
    ++mFaces;

    // Corner (X, Y) is inside where it lies on the inner side of every edge (clockwise: the
    // right side); a cell is covered where its four corners are.
    const auto fillRow = [&](int row, int Y) {
        unsigned char* inside = mInside[row].data();
        float* inv = mInvDepth[row].data();
        const float fy = static_cast<float>(Y);
        for (int X = x0; X <= x1; ++X) {
            const float fx = static_cast<float>(X);
            bool ok = true;
            for (int i = 0; i < n && ok; ++i) {
                const Point& p = pts[static_cast<size_t>(i)];
                const Point& q = pts[static_cast<size_t>((i + 1) % n)];
                ok = (q.x - p.x) * (fy - p.y) - (q.y - p.y) * (fx - p.x) < -kOnEdge;
            }
            inside[X] = ok ? 1 : 0;
            inv[X] = p0.invDepth + gx * (fx - p0.x) + gy * (fy - p0.y);
        }
    };
    fillRow(0, y0);
    for (int Y = y0; Y < y1; ++Y) {
        const int lo = (Y - y0) & 1, hi = lo ^ 1;
        fillRow(hi, Y + 1);
        const unsigned char* inLo = mInside[lo].data();
        const unsigned char* inHi = mInside[hi].data();
        const float* ivLo = mInvDepth[lo].data();
        const float* ivHi = mInvDepth[hi].data();
        float* row = mDepth.data() + static_cast<size_t>(Y * mWidth);
        for (int X = x0; X < x1; ++X) {
            if (!(inLo[X] && inLo[X + 1] && inHi[X] && inHi[X + 1])) continue;
            // 1/depth is linear over the cell, so its least (the farthest depth) is at a corner.
            const float least =
                std::min(std::min(ivLo[X], ivLo[X + 1]), std::min(ivHi[X], ivHi[X + 1]));
            if (!(least > 0.0f)) continue;
            row[X] = std::min(row[X], 1.0f / least);
        }
    }
}

bool OcclusionBuffer::Hidden(const Bounds& box) const {
    if (mFaces == 0 || box.empty()) return false;
    float nearest = kNothing;
    float minX = kNothing, maxX = -kNothing, minY = kNothing, maxY = -kNothing;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                               (i & 4) ? box.max.z : box.min.z);
        const glm::vec4 p = mViewProjection * glm::vec4(corner, 1.0f);
        // A box reaching the near plane is not judged: its projection has no bounds.
        if (p.w < mNear) return false;
        nearest = std::min(nearest, p.w);
        const float x = (p.x / p.w * 0.5f + 0.5f) * static_cast<float>(mWidth);
        const float y = (p.y / p.w * 0.5f + 0.5f) * static_cast<float>(mHeight);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Every cell the projection touches, within the picture; a box wholly outside it is the
    // frustum's to cull, not this.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(mWidth - 1, static_cast<int>(std::floor(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(mHeight - 1, static_cast<int>(std::floor(maxY)));
    if (x0 > x1 || y0 > y1) return false;
    const float limit = nearest * (1.0f - kDepthMargin);
    for (int y = y0; y <= y1; ++y) {
        const float* row = mDepth.data() + static_cast<size_t>(y * mWidth);
        for (int x = x0; x <= x1; ++x)
            if (!(row[x] < limit)) return false;
    }
    return true;
}

}  // namespace engine
