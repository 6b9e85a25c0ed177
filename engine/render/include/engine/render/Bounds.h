#pragma once
// An axis-aligned box, for culling and for sorting by distance.
#include <glm/glm.hpp>

#include <limits>

namespace engine {

struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return min.x > max.x; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return empty() ? glm::vec3(0.0f) : max - min; }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Bounds& b) {
        if (b.empty()) return;
        Encapsulate(b.min);
        Encapsulate(b.max);
    }
    bool Contains(const glm::vec3& p, float eps = 0.0f) const {
        return glm::all(glm::greaterThanEqual(p, min - eps)) &&
               glm::all(glm::lessThanEqual(p, max + eps));
    }
    // The box around this one carried through an affine transform: the centre moves, and each
    // world half-extent is the sum of the absolute matrix terms times the local half-extents.
    Bounds Transformed(const glm::mat4& m) const {
        if (empty()) return *this;
        const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
        const glm::vec3 h = (max - min) * 0.5f;
        glm::vec3 e(0.0f);
        for (int col = 0; col < 3; ++col)
            e += glm::abs(glm::vec3(m[col])) * h[col];
        Bounds out;
        out.min = c - e;
        out.max = c + e;
        return out;
    }
};

}  // namespace engine
