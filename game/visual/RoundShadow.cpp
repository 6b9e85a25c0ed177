/*
 * Each Update casts a ray down from the parent and lays the shadow on the hit point, or hides it
 * when nothing is hit. Start prepares the renderer and the layer mask this needs.
 */
#include "game/visual/RoundShadow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace edo {

void RoundShadow::Start() {
    mMeshRenderer = gameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    if (!mMeshRenderer.Get()) engine::Log::Error("no MeshRenderer in {}", gameObject()->name());
    const int ground = engine::Layers::NameToLayer("Ground");
    if (ground < 0)
        engine::Log::Error("{}: there is no layer named \"Ground\"", gameObject()->name());
    // A mask of 0 means the layer is missing; Update then skips the ray and keeps the shadow
    // hidden. Layer 8, for example, would give 256.
    mLayerMask = ground >= 0 ? 1u << ground : 0u;
}

void RoundShadow::Update() {
    engine::MeshRenderer* r = mMeshRenderer.Get();
    engine::Transform* parent = transform().parent();
    if (!parent) {
        if (r) r->visible = false;
        engine::Log::Error("no parent!");
        return;
    }
    if (!r) return;
    engine::RaycastHit hit;
    const glm::vec3 from = parent->position() + glm::vec3(0.0f, raycastOffsetHeight, 0.0f);
    if (mLayerMask != 0 && engine::Physics::Raycast(from, glm::vec3(0.0f, -1.0f, 0.0f),
                                                    engine::Physics::kInfinity, mLayerMask, hit)) {
        transform().SetPosition(hit.point);
        // The quaternion turns the up axis onto the ground normal, so level ground leaves the
        // shadow unrotated.
        transform().SetRotation(glm::quat(glm::vec3(0.0f, 1.0f, 0.0f), hit.normal));
        r->visible = true;
    } else {
        r->visible = false;
    }
}

}  // namespace edo
