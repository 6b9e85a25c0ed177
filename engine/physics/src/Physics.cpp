/*
 * Forms the static front of the physics module, passing calls on to the single PhysicsWorld that
 * holds the state. What is done here is small: layer numbers are checked, overlap arguments become
 * a Shape, and one world ray cast serves both the nearest-hit and the list queries.
 * RegisterPhysicsTypes stands apart and makes the component types known to the Registry.
 */
#include "engine/physics/Physics.h"

#include <fmt/format.h>

#include <string>

#include "PhysicsSettings.h"
#include "PhysicsWorld.h"
#include "engine/core/Registry.h"
#include "engine/core/Report.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {
// Layers match the bits of a 32-bit mask, so 0 and 31 pass while -1 and 32 fail.
bool ValidLayer(int l) {
    return l >= 0 && l < Physics::kLayerCount;
}
}  // namespace

void Physics::Step() {
    PhysicsWorld::Get().Step();
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().Sync();
}

void Physics::SetAutoSyncTransforms(bool on) {
    PhysicsWorld::Get().SetAutoSync(on);
}

bool Physics::autoSyncTransforms() {
    return PhysicsWorld::Get().autoSync();
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, RaycastHit& hit, QueryTriggers triggers) {
    // The cast fills a local hit, so the caller's `hit` keeps its old contents when nothing is
    // found.
    RaycastHit h;
    if (!PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, &h,
                                     nullptr))
        return false;
    hit = h;
    return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
    // Only selects the nearest-hit form of the cast; its contents are dropped.
    RaycastHit h;
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, &h,
                                       nullptr);
}

int Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        uint32_t layerMask, std::vector<RaycastHit>& out, QueryTriggers triggers) {
    // Cleared before the cast, so hits left from an earlier call never count in the returned size.
    out.clear();
    PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr, &out);
    return static_cast<int>(out.size());
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                           std::vector<Collider*>& out, QueryTriggers triggers) {
    // Unlike RaycastAll, this does not clear `out` itself, so the header's promise rests on
    // Overlap.
    return PhysicsWorld::Get().Overlap(Shape::Sphere(center, radius), layerMask, triggers, out);
}

int Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                        const glm::quat& rotation, uint32_t layerMask, std::vector<Collider*>& out,
                        QueryTriggers triggers) {
    return PhysicsWorld::Get().Overlap(Shape::Box(center, halfExtents, rotation), layerMask,
                                       triggers, out);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        // Once per pair, however often a script asks.
        const std::string message =
            fmt::format("IgnoreLayerCollision: layers {} and {} must be within 0..31", a, b);
        // The text serves as both key and message. It holds the numbers in the order given, so
        // (40, 2) and (2, 40) are reported separately.
        Report::Once(LogLevel::Error, message, message);
        return;
    }
    PhysicsWorld::Get().SetIgnore(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // An invalid layer reads as not ignored, without the error that the setter reports.
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return PhysicsWorld::Get().Ignored(a, b);
}

Physics::Stats Physics::stats() {
    return PhysicsWorld::Get().Stats();
}

void Physics::Reset() {
    PhysicsWorld::Get().Reset();
}

void RegisterPhysicsTypes() {
    // The three shapes name Collider as their base, so it is registered ahead of them.
    Registry::Register<Collider>("Collider");
    Registry::Register<BoxCollider, Collider>("BoxCollider");
    Registry::Register<SphereCollider, Collider>("SphereCollider");
    Registry::Register<CapsuleCollider, Collider>("CapsuleCollider");
    Registry::Register<Rigidbody>("Rigidbody");
    Registry::Register<PhysicsSettings>("PhysicsSettings");
}

}  // namespace engine
