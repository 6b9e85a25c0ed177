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

// A position in cells as a whole cell index within lo..hi. NaN and anything past the ends (the
// corner of a face far off to one side, a box of absurd size in a scene) go to the ends rather
// than through a cast that cannot hold them.
int CellIndex(float v, int lo, int hi) {
    if (!(v > static_cast<float>(lo))) return lo;
    if (!(v < static_cast<float>(hi))) return hi;
    return static_cast<int>(v);
}

}  // namespace

void OcclusionBuffer::Begin(const glm::mat4& viewProjection, float aspect, float nearPlane) {
    mViewProjection = viewProjection;
    mNear = std::max(nearPlane, 1e-4f);
    mWidth = kWidth;
    mHeight = CellIndex(std::round(kWidth / (aspect > 0.1f ? aspect : 0.1f)), 1, 4 * kWidth);
    mFaces = 0;
    mDepth.assign(static_cast<size_t>(mWidth * mHeight), kNothing);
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
    const int x0 = CellIndex(std::ceil(minX), 0, mWidth);
    const int x1 = CellIndex(std::floor(maxX), 0, mWidth);
    const int y0 = CellIndex(std::ceil(minY), 0, mHeight);
    const int y1 = CellIndex(std::floor(maxY), 0, mHeight);
    if (x1 - x0 < 1 || y1 - y0 < 1) return;  // covers no whole cell
    ++mFaces;

    // Corner (X, Y) is inside where it lies on the inner side of every edge (clockwise: the
    // right side); along a row of corners each edge bounds X from one side, so the corners inside
    // are one run, [first, last]. A cell is covered where both its rows' runs hold its two
    // columns of corners.
    const auto cornersInside = [&](int Y, int& first, int& last) {
        const float fy = static_cast<float>(Y);
        float lo = -1.0f, hi = static_cast<float>(mWidth) + 1.0f;
        for (int i = 0; i < n; ++i) {
            const Point& p = pts[static_cast<size_t>(i)];
            const Point& q = pts[static_cast<size_t>((i + 1) % n)];
            // (q.x - p.x)(Y - p.y) - (q.y - p.y)(X - p.x) < -kOnEdge, as k - s X < -kOnEdge.
            const float slope = q.y - p.y;
            const float k = (q.x - p.x) * (fy - p.y) + slope * p.x;
            if (slope > 0.0f)
                lo = std::max(lo, (k + kOnEdge) / slope);
            else if (slope < 0.0f)
                hi = std::min(hi, (k + kOnEdge) / slope);
            else if (!(k < -kOnEdge))
                hi = lo;  // the whole row lies outside this edge
        }
        first = std::max(CellIndex(std::floor(lo), x0 - 1, x1) + 1, x0);
        last = std::min(CellIndex(std::ceil(hi), x0, x1 + 1) - 1, x1);
    };
    // 1/depth is linear over a cell, so its least (the farthest depth) is at the corner the
    // gradient points away from.
    const float cornerX = gx < 0.0f ? 1.0f : 0.0f, cornerY = gy < 0.0f ? 1.0f : 0.0f;
    int firstBelow = 0, lastBelow = -1;
    cornersInside(y0, firstBelow, lastBelow);
    for (int Y = y0; Y < y1; ++Y) {
        int firstAbove = 0, lastAbove = -1;
        cornersInside(Y + 1, firstAbove, lastAbove);
        const int from = std::max(firstBelow, firstAbove);
        const int to =
            std::min(lastBelow, lastAbove) - 1;  // the last cell whose right corners are in
        float* row = mDepth.data() + static_cast<size_t>(Y * mWidth);
        const float fy = static_cast<float>(Y) + cornerY - p0.y;
        for (int X = from; X <= to; ++X) {
            const float least =
                p0.invDepth + gx * (static_cast<float>(X) + cornerX - p0.x) + gy * fy;
            if (least > 0.0f) row[X] = std::min(row[X], 1.0f / least);
        }
        firstBelow = firstAbove;
        lastBelow = lastAbove;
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
        // A box reaching the near plane is not judged: its projection has no bounds; nor is one
        // that is not a number.
        if (!(p.w >= mNear)) return false;
        nearest = std::min(nearest, p.w);
        const float x = (p.x / p.w * 0.5f + 0.5f) * static_cast<float>(mWidth);
        const float y = (p.y / p.w * 0.5f + 0.5f) * static_cast<float>(mHeight);
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Every cell the projection touches, within the picture; a box wholly outside it is the
    // frustum's to cull, not this.
    if (!(maxX >= 0.0f && minX < static_cast<float>(mWidth) && maxY >= 0.0f &&
          minY < static_cast<float>(mHeight)))
        return false;
    const int x0 = CellIndex(std::floor(minX), 0, mWidth - 1);
    const int x1 = CellIndex(std::floor(maxX), 0, mWidth - 1);
    const int y0 = CellIndex(std::floor(minY), 0, mHeight - 1);
    const int y1 = CellIndex(std::floor(maxY), 0, mHeight - 1);
    const float limit = nearest * (1.0f - kDepthMargin);
    for (int y = y0; y <= y1; ++y) {
        const float* row = mDepth.data() + static_cast<size_t>(y * mWidth);
        for (int x = x0; x <= x1; ++x)
            if (!(row[x] < limit)) return false;
    }
    return true;
}

}  // namespace engine
