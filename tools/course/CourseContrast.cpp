/*
 * Reduces a stage's blocks to one lowest contrast ratio per kind of warning face. Light::FromScene
 * searches the scene JSON for the light, and Seen applies that light to a colour. For each block,
 * Measure first settles the street colour, then lists the colours shown, averages the dangers
 * among them and finally lowers the report's ratios. The order matters, because the last pass
 * compares against both the street and the danger average.
 */
#include "tools/course/CourseContrast.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "tools/course/ColourContrast.h"

namespace edo::course {
namespace {

using json = nlohmann::json;

// Components are written as they are checked, so a bad third number leaves the first two changed;
// `out` counts only when the result is true. Elements after the third are ignored.
bool ReadVec3(const json& j, const char* key, glm::vec3& out) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() < 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[key][static_cast<size_t>(i)].is_number()) return false;
        out[i] = j[key][static_cast<size_t>(i)].get<float>();
    }
    return true;
}

// Searches depth first, at any nesting. A RenderSettings object lacking one of the three vectors
// is not searched further, but the search goes on through its siblings, with any vectors already
// read left in `out`.
bool FindSettings(const json& o, CourseContrast::Light& out) {
    if (o.is_object()) {
        if (o.value("type", "") == "RenderSettings")
            return ReadVec3(o, "ambientLight", out.ambient) &&
                   ReadVec3(o, "lightDirection", out.direction) &&
                   ReadVec3(o, "lightColor", out.colour);
        for (const auto& [key, value] : o.items())
            if (FindSettings(value, out)) return true;
    } else if (o.is_array()) {
        for (const json& v : o)
            if (FindSettings(v, out)) return true;
    }
    return false;
}

// The lowest of the ratios seen so far; 0 stands for none yet.
void KeepLowest(float& lowest, float ratio) {
    // Zero is free to mean "none yet" because a contrast ratio is at least 1.
    lowest = lowest == 0.0f ? ratio : std::min(lowest, ratio);
}

}  // namespace

bool CourseContrast::Light::FromScene(std::string_view sceneJson, Light& out) {
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    const json j = json::parse(sceneJson, nullptr, false);
    return !j.is_discarded() && FindSettings(j, out);
}

glm::vec3 CourseContrast::Seen(const glm::vec3& colour, const glm::vec3& normal, const Light& light,
                               bool unlit) {
    if (unlit) return glm::clamp(colour, 0.0f, 1.0f);
    // The stored direction is the way light travels, so it is negated to point at the source. A
    // zero vector cannot be normalized and is taken as light from straight above.
    const glm::vec3 toLight = glm::length(light.direction) > 0.0f ? -glm::normalize(light.direction)
                                                                  : glm::vec3(0.0f, 1.0f, 0.0f);
    // Faces turned away get ambient light only. With ambient 0.4, light colour 0.6 and light
    // falling straight down, a top face is scaled by 1.0 and an upright one by 0.4.
    const glm::vec3 lit =
        light.ambient + light.colour * std::max(glm::dot(glm::normalize(normal), toLight), 0.0f);
    return glm::clamp(colour * lit, 0.0f, 1.0f);
}

CourseContrast::Report CourseContrast::Measure(const std::string& stage,
                                               const std::vector<const BlockPrefab*>& blocks,
                                               const Light& light) {
    Report r;
    r.stage = stage;
    r.blocks = static_cast<int>(blocks.size());
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    for (const BlockPrefab* b : blocks) {
        // The street: the widest street-level top face.
        glm::vec3 street{0.0f};
        float widest = -1.0f;
        for (const BakedFace& f : b->faces)
            if (f.role == PieceRole::Street && f.normal.y > 0.5f && f.size.x * f.size.y > widest) {
                widest = f.size.x * f.size.y;
                street = Seen(f.colour, up, light);
            }
        // Without a street top there is nothing to compare with, so the block adds no ratios,
        // though it is still counted in the report's blocks.
        if (widest < 0.0f) continue;
        // Every colour a kind shows, baked faces and whole (unlit) pieces alike.
        struct Shown {
            PieceRole role;
            glm::vec3 colour;
            bool facing;  // turned as the player sees this kind
        };
        // Walls are seen from the front, floors and edges from above.
        auto seenFrom = [](PieceRole role) {
            const bool fromAbove = role == PieceRole::Lip || role == PieceRole::Raised ||
                                   role == PieceRole::LaneMark || role == PieceRole::Street;
            return fromAbove ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(0.0f, 0.0f, -1.0f);
        };
        std::vector<Shown> shown;
        // Bands and faces turned another way are listed but not marked as facing, which keeps them
        // out of the average and the ratios. The normals are compared exactly, so a slightly
        // tilted face does not count.
        for (const BakedFace& f : b->faces)
            shown.push_back(
                {f.role, Seen(f.colour, f.normal, light), !f.band && f.normal == seenFrom(f.role)});
        for (const ScenePiece& p : b->pieces)
            if (!FaceBaker::IsBaked(p) && p.role != PieceRole::Scenery)
                shown.push_back(
                    {p.role, Seen(p.colour, seenFrom(p.role), light, p.shader != "Diffuse"), true});
        glm::vec3 dangerSum{0.0f};
        int dangers = 0;
        for (const Shown& s : shown)
            if (s.role == PieceRole::Danger && s.facing) {
                dangerSum += s.colour;
                ++dangers;
            }
        // In a block without dangers the street stands in, so trim is then measured against the
        // street.
        const glm::vec3 danger = dangers ? dangerSum / static_cast<float>(dangers) : street;
        for (const Shown& s : shown) {
            if (!s.facing) continue;
            switch (s.role) {
                case PieceRole::Danger:
                    KeepLowest(r.danger, ColourContrast::Ratio(s.colour, street));
                    break;
                case PieceRole::Trim:
                    KeepLowest(r.trim, ColourContrast::Ratio(s.colour, danger));
                    break;
                case PieceRole::Lip:
                    KeepLowest(r.lip, ColourContrast::Ratio(s.colour, street));
                    break;
                case PieceRole::Raised:
                    KeepLowest(r.raised, ColourContrast::Ratio(s.colour, street));
                    break;
                case PieceRole::LowWall:
                    KeepLowest(r.lowWall, ColourContrast::Ratio(s.colour, street));
                    if (dangers)
                        KeepLowest(r.lowWallToDanger, ColourContrast::Ratio(s.colour, danger));
                    break;
                case PieceRole::LaneMark:
                    KeepLowest(r.laneMark, ColourContrast::Ratio(s.colour, street));
                    break;
                default:
                    break;
            }
        }
    }
    return r;
}

}  // namespace edo::course
