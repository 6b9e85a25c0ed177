/*
 * Gives the enemies static helpers for probing the course and finding objects in it. The ray
 * helpers build on RayDown or a sideways ray and judge the nearest hit by its tag. None of them
 * keeps state, so a placement search has to carry its own position from one NextLane call to the
 * next.
 */
#include "game/enemies/EnemyBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/core/Game.h"

namespace edo {

glm::vec3 EnemyBase::NextLane(const glm::vec3& p, bool reverse) {
    glm::vec3 n = p;
    if (reverse) {
        n.x -= kLaneStep;
        // The half unit of slack keeps rounding from pushing an edge lane over the limit. Going
        // up, 6 becomes 10 and stays, while 10 becomes 14, passes 10.5 and wraps to -10 with z 2
        // further on.
        if (n.x < kLaneMin - 0.5f) {
            n.x = kLaneMax;
            n.z += kWrapStepZ;
        }
    } else {
        n.x += kLaneStep;
        if (n.x > kLaneMax + 0.5f) {
            n.x = kLaneMin;
            n.z += kWrapStepZ;
        }
    }
    return n;
}

bool EnemyBase::IsPaused() {
    Game* game = Game::IsAlive() ? Game::Instance() : nullptr;
    return game && game->IsPause();
}

bool EnemyBase::RayDown(const glm::vec3& origin, float length, uint32_t mask,
                        engine::RaycastHit& hit) {
    return engine::Physics::Raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), length, mask, hit);
}

bool EnemyBase::RayDownHitsTag(const glm::vec3& origin, float length, std::string_view tag) {
    engine::RaycastHit hit;
    return RayDown(origin, length, engine::Physics::kDefaultRaycastLayers, hit) &&
           hit.collider->CompareTag(tag);
}

bool EnemyBase::GroundRayHitsTag(const glm::vec3& origin, float length, std::string_view tag) {
    engine::RaycastHit hit;
    return RayDown(origin, length, kMaskGround, hit) && hit.collider->CompareTag(tag);
}

bool EnemyBase::RowBlocked(float z, float startX, float length) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(glm::vec3(startX, -1.0f, z), glm::vec3(1.0f, 0.0f, 0.0f), length,
                                  kMaskInvalid, hit))
        return false;
    // Only the nearest hit is judged: when raised floor is met first, the row counts as free
    // whatever lies behind it.
    return !IsRaisedFloorTag(hit.collider->tag());
}

bool EnemyBase::IsRaisedFloorTag(std::string_view tag) {
    return tag == "Map_one" || tag == "Map_two";
}

bool EnemyBase::IsItemTag(std::string_view tag) {
    return tag == "ItemHurosiki" || tag == "ItemHook" || tag == "ItemMizugumo" ||
           tag == "ItemOnigiri" || tag == "ItemHyorou";
}

engine::GameObject* EnemyBase::FindPlayerObject() {
    return engine::World::exists() ? engine::World::Get().Find("Ninja") : nullptr;
}

engine::GameObject* EnemyBase::FindDescendant(engine::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (engine::Transform* ch : root->transform().children()) {
        engine::GameObject* go = ch->gameObject();
        // A child is compared before its own subtree is entered, so a match higher on a branch
        // wins over one beneath it.
        if (go->name() == name) return go;
        if (engine::GameObject* found = FindDescendant(go, name)) return found;
    }
    return nullptr;
}

}  // namespace edo
