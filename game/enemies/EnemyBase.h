#pragma once
// What every enemy shares: the placement hook the lap's enemy placement calls on each enemy it
// created, and the course conventions the enemies settle and move by (lanes, floor levels,
// collision layers, the row test, the pause test, the player they watch).
#include <glm/glm.hpp>

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class GameObject;
}

namespace edo {

class EnemyBase : public engine::Component {
public:
    // Collision layers the enemies and hazards test.
    // Spots an enemy may not use: obstacles, and the pickups' spot volumes (whose parent carries
    // the item tag). A hit tagged "Map_one" or "Map_two" there counts as floor.
    static constexpr int kLayerInvalid = 13;
    // Surfaces an enemy may stand or land on, and that stop thrown objects.
    static constexpr int kLayerGround = 14;
    // Consulted by the samurai's placement.
    static constexpr int kLayerBridgeArea = 15;
    // The water a blue ninja hides in.
    static constexpr int kLayerWater = 16;
    static constexpr uint32_t kMaskInvalid = 1u << kLayerInvalid;        // 8192
    static constexpr uint32_t kMaskGround = 1u << kLayerGround;          // 16384
    static constexpr uint32_t kMaskBridgeArea = 1u << kLayerBridgeArea;  // 32768
    static constexpr uint32_t kMaskWater = 1u << kLayerWater;            // 65536

    // Course frame.
    static constexpr float kLaneStep = 4.0f;
    static constexpr float kLaneMin = -10.0f;
    static constexpr float kLaneMax = 10.0f;
    // How far along +z a lane search moves when it wraps from one side of the street to the other.
    static constexpr float kWrapStepZ = 2.0f;
    static constexpr float kCourseEnd = 320.0f;
    static constexpr float kFloorOne = 3.0f;
    static constexpr float kFloorTwo = 6.0f;
    static constexpr float kBridgeHeight = 1.0f;

    // The half width across the street of an enemy's or a hazard's contact volume. The sword's
    // side slash covers 0.5 to 2.5 beside the ninja and lanes lie 4 apart, so a volume that
    // reaches 1.75 from its lane centre is hit by a side slash from the next lane and by a
    // front slash (1.5 to a side) only in its own lane; the ninja's body (0.4) never touches
    // one in the next lane.
    static constexpr float kVolumeHalfWidth = 1.75f;

    // Called once on every enemy the lap's placement created, after all of them exist; the
    // enemy finds its exact spot. The base has nothing to settle.
    virtual void PlacementOnStart() {}

    // The next lane of a placement search: 4 toward +x (toward -x when `reverse`); past the last
    // lane it wraps to the other side of the street and moves 2 along +z. y is kept.
    static glm::vec3 NextLane(const glm::vec3& p, bool reverse);

    // Whether the game is paused now (no game object: not paused).
    static bool IsPaused();

    // A downward ray from `origin`, `length` long, on `mask`; the nearest hit in `hit`.
    static bool RayDown(const glm::vec3& origin, float length, uint32_t mask,
                        engine::RaycastHit& hit);
    // Whether a downward ray on the engine's default layers meets a collider tagged `tag`.
    static bool RayDownHitsTag(const glm::vec3& origin, float length, std::string_view tag);
    // Whether a downward ray on layer 14 meets a collider tagged `tag`.
    static bool GroundRayHitsTag(const glm::vec3& origin, float length, std::string_view tag);

    // The row test: a ray from (startX, -1, z) along +x, `length` long, on layer 13 meets
    // something that is not raised floor, i.e. something lies across the street below ground.
    static bool RowBlocked(float z, float startX = -30.0f, float length = 60.0f);

    // Whether a collider's tag names raised floor ("Map_one" or "Map_two").
    static bool IsRaisedFloorTag(std::string_view tag);
    // Whether an object's tag is one of the five pickup tags.
    static bool IsItemTag(std::string_view tag);

    // The scene object "Ninja", or null.
    static engine::GameObject* FindPlayerObject();
    // The first object named `name` below `root` (inactive ones included), depth first; null
    // when there is none.
    static engine::GameObject* FindDescendant(engine::GameObject* root, std::string_view name);
};

}  // namespace edo
