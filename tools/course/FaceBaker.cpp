/*
 * Splits each qualifying box into axis-aligned quads whose colours already hold the theme's light.
 * Bake filters pieces through IsBaked, then tries the six sides in a fixed order, dropping those
 * masked off by the piece or out of view. Top and bottom become one quad; an upright side becomes
 * up to three stacked bands. Pieces that fail IsBaked yield nothing here, so they must be drawn
 * another way.
 */
#include "tools/course/FaceBaker.h"

#include <cmath>

#include "tools/course/BakedLight.h"

namespace edo::course {

// The rotation must be exactly zero, because Bake takes the corners straight from position and
// scale.
bool FaceBaker::IsBaked(const ScenePiece& p) {
    return p.mesh == "box" && p.shader == "Diffuse" && p.texture.empty() && !p.scrolling &&
           p.rotation == glm::vec3(0.0f);
}

std::vector<BakedFace> FaceBaker::Bake(const std::vector<ScenePiece>& pieces, const Theme& theme) {
    std::vector<BakedFace> out;
    for (const ScenePiece& p : pieces) {
        if (!IsBaked(p)) continue;
        const glm::vec3 lo = p.position - p.scale * 0.5f;
        const glm::vec3 hi = p.position + p.scale * 0.5f;
        const glm::vec3 c = p.position;
        // Bands only shade the ground and the eaves of what stands on the street.
        const bool onStreet = std::abs(lo.y) < 0.01f && p.scale.y >= 0.8f &&
                              p.role != PieceRole::Lip && p.role != PieceRole::LaneMark;
        auto add = [&](uint8_t which, const glm::vec3& centre, glm::vec2 size,
                       const glm::vec3& rotation, const glm::vec3& normal) {
            if (!(p.faces & which)) return;
            const glm::vec3 lit =
                BakedLight::Apply(p.colour, BakedLight::Factor(normal, theme.light));
            // Exact comparison holds because the normals passed below are literal axis vectors.
            const bool side = normal.y == 0.0f;
            float foot = 0.0f, eave = 0.0f;
            if (side && onStreet)
                foot = std::min(BakedLight::kFootHeight, size.y * BakedLight::kFootShare);
            // The eave takes at most half of what the foot leaves, so the bands can't overlap:
            // with a foot of 1 on a height of 4, it is at most 1.5.
            if (side && p.underEaves)
                eave = std::min(BakedLight::kEaveHeight, (size.y - foot) * 0.5f);
            const float y0 = centre.y - size.y * 0.5f, y1 = centre.y + size.y * 0.5f;
            auto band = [&](float a, float b, float shade) {
                // Drops empty bands, so a side with neither foot nor eave gives one full-height
                // quad.
                if (b - a <= 1e-4f) return;
                BakedFace f;
                f.centre = {centre.x, (a + b) * 0.5f, centre.z};
                f.size = {size.x, b - a};
                f.rotation = rotation;
                f.normal = normal;
                f.colour = glm::clamp(lit * shade, 0.0f, 1.0f);
                f.role = p.role;
                f.band = shade != 1.0f;
                out.push_back(f);
            };
            if (!side) {
                BakedFace f;
                f.centre = centre;
                f.size = size;
                f.rotation = rotation;
                f.normal = normal;
                f.colour = lit;
                f.role = p.role;
                out.push_back(f);
                return;
            }
            band(y0, y0 + foot, BakedLight::kFootShade);
            band(y0 + foot, y1 - eave, 1.0f);
            band(y1 - eave, y1, BakedLight::kEaveShade);
        };
        const glm::vec2 xy{hi.x - lo.x, hi.y - lo.y}, zy{hi.z - lo.z, hi.y - lo.y},
            xz{hi.x - lo.x, hi.z - lo.z};
        add(faces::kFront, {c.x, c.y, lo.z}, xy, {0, 0, 0}, {0, 0, -1});
        add(faces::kBack, {c.x, c.y, hi.z}, xy, {0, 180, 0}, {0, 0, 1});
        // A box from x = 13 to 19 keeps its left face, turned to the street, and loses its right
        // one, since 19 is beyond 12.6.
        if (lo.x > -kSeenX) add(faces::kLeft, {lo.x, c.y, c.z}, zy, {0, 90, 0}, {-1, 0, 0});
        if (hi.x < kSeenX) add(faces::kRight, {hi.x, c.y, c.z}, zy, {0, -90, 0}, {1, 0, 0});
        add(faces::kTop, {c.x, hi.y, c.z}, xz, {90, 0, 0}, {0, 1, 0});
        if (lo.y >= kUnseenBottom)
            add(faces::kBottom, {c.x, lo.y, c.z}, xz, {-90, 0, 0}, {0, -1, 0});
    }
    return out;
}

}  // namespace edo::course
