#pragma once
// A trigger box of a block, in block-local coordinates, with the tag and layer the ninja's and
// the enemies' rules read, and the cell it was made for (so a fault can point at the map).
#include <glm/glm.hpp>

#include <string>

namespace edo::course {

// The object layers a stage scene names; volumes carry them by number.
namespace layers {
constexpr int kIgnoreRaycast = 2;  // derived helper volumes: no ray ever stops at them
constexpr int kPlayer = 8;
constexpr int kEnemy = 9;
constexpr int kItem = 10;
constexpr int kWall = 13;  // walls, faces, pits, canal beds: what the enemies' rays test
constexpr int kGround = 14;
constexpr int kBridgeArea = 15;
constexpr int kDeepWater = 16;
}  // namespace layers

struct Volume {
    std::string object;  // the prefab object that holds it ("Street", "CanalBed", else the tag)
    std::string tag;
    int layer = 0;
    glm::vec3 lo{0.0f};
    glm::vec3 hi{0.0f};
    int row = 0;  // the first cell it covers
    int lane = 0;

    // The boxes that stand for something solid: floors, walls and wall faces, canal beds.
    // Death and helper volumes may share their space.
    bool IsSolid() const {
        return layer == layers::kGround || (layer == layers::kWall && tag != "FallDead");
    }
};

}  // namespace edo::course
