#pragma once
// One drawn part of a block: a built-in mesh placed, scaled and coloured. Plain boxes are drawn
// as their faces with the light baked into each face's colour; pieces with the same material
// are merged by the block's static batch; a scrolling water surface keeps its own object
// outside the batch.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace edo::course {

// What a piece shows the player, so that one look means one thing on every stage.
enum class PieceRole : uint8_t {
    Scenery,   // town, props, decoration
    Street,    // the floor the ninja runs on at street level
    Danger,    // a face the ninja dies running into (high walls, rising faces of raised levels)
    Trim,      // the light edge along the top of a danger face
    Raised,    // the floors of raised levels
    LowWall,   // jumped by itself: kept apart from the high walls
    Lip,       // the bright edge of a pit or of deadly water
    LaneMark,  // the faint lines between the lanes
};

// The faces of a box, for pieces that show only some of them.
namespace faces {
constexpr uint8_t kFront = 1;  // -z, toward the coming ninja
constexpr uint8_t kBack = 2;   // +z
constexpr uint8_t kLeft = 4;   // -x
constexpr uint8_t kRight = 8;  // +x
constexpr uint8_t kTop = 16;
constexpr uint8_t kBottom = 32;
constexpr uint8_t kAll = 63;
}  // namespace faces

struct ScenePiece {
    std::string name;
    std::string mesh = "box";
    glm::vec3 position{0.0f};  // the mesh's centre
    glm::vec3 rotation{0.0f};  // Euler degrees
    glm::vec3 scale{1.0f};
    glm::vec3 colour{1.0f};
    std::string shader = "Diffuse";
    std::string texture;  // a bare name, for textures/<name>.png
    bool scrolling = false;
    PieceRole role = PieceRole::Scenery;
    uint8_t faces = faces::kAll;  // of a box drawn as faces
    bool underEaves = false;      // a wall under a roof: shaded along its top
};

}  // namespace edo::course
