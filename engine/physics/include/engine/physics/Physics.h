#pragma once
// Trigger contacts and ray casts. Nothing is simulated: each fixed step finds the overlapping
// pairs (at least one trigger, at least one side under a Rigidbody, layers allowed by the
// matrix) and reports them to both objects' components as OnTriggerEnter / Stay / Exit.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether queries report trigger volumes (they do by default, as the usual engines do).
enum class QueryTriggers : uint8_t { Hit, Ignore };

class Physics {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    // What a query without a layer mask tests: every layer but "ignore raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // One fixed step: read the colliders' transforms, find contacts, then deliver the events.
    // The frame calls it after each round of FixedUpdate.
    static void Step();
    // Re-reads every collider's transform now. Queries already see moving colliders (those under
    // a Rigidbody) and colliders added since the last step where they are; this also brings
    // static colliders that were moved since the last step up to date.
    static void SyncTransforms();
    // Whether queries read each moving collider's transform (on by default). Each such read
    // costs a cache miss per moving collider on the query's layers; with it off, queries see
    // moving colliders as of the last step or SyncTransforms() and cost the same as on static
    // layers. Reset turns it back on.
    static void SetAutoSyncTransforms(bool on);
    static bool autoSyncTransforms();

    // The nearest hit within maxDistance along direction (any length but zero).
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        uint32_t layerMask, RaycastHit& hit,
                        QueryTriggers triggers = QueryTriggers::Hit);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Hit);
    // Every volume the ray enters, nearest first; `out` is cleared first and keeps its capacity.
    static int RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          uint32_t layerMask, std::vector<RaycastHit>& out,
                          QueryTriggers triggers = QueryTriggers::Hit);
    // Colliders overlapping a sphere or an oriented box (half extents); `out` is cleared first.
    static int OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                             std::vector<Collider*>& out,
                             QueryTriggers triggers = QueryTriggers::Hit);
    static int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                          const glm::quat& rotation, uint32_t layerMask,
                          std::vector<Collider*>& out, QueryTriggers triggers = QueryTriggers::Hit);

    // The layer-pair matrix: every pair collides until told otherwise. A change takes effect at
    // the next step (ending contacts it forbids, with exits).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    struct Stats {
        int colliders = 0;
        int moving = 0;     // under a Rigidbody
        int contacts = 0;   // live trigger contacts
        int pairTests = 0;  // exact tests in the last step
    };
    static Stats stats();

    // Forgets every collider, contact, pending event and the layer matrix; the engine calls it
    // when it starts and before its world goes.
    static void Reset();
};

// Registers the collider, Rigidbody and settings components for scenes.
void RegisterPhysicsTypes();

}  // namespace engine
