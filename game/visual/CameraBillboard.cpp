/*
 * Each Update points the object away from the camera, after first placing it ahead of the camera
 * if that is enabled; Start searches for "NinjaCamera" only when no camera has been set.
 */
#include "game/visual/CameraBillboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace edo {

void CameraBillboard::Start() {
    if (mTargetCamera.Get()) return;
    if (engine::GameObject* go = engine::World::Get().Find("NinjaCamera"))
        mTargetCamera = go->GetComponent<engine::Camera>();
}

void CameraBillboard::Update() {
    engine::Camera* cam = mTargetCamera.Get();
    if (!cam) return;
    const engine::Transform& ct = cam->transform();
    glm::vec3 d = ct.forward();
    d.y = 0.0f;
    // A camera looking straight up or down leaves almost no horizontal part, and normalizing a
    // zero vector would give NaN.
    if (glm::dot(d, d) > 1e-12f) d = glm::normalize(d);
    if (positionInFrontOfCamera)
        transform().SetPosition(ct.position() + d * (cam->nearClipPlane + offset));
    glm::vec3 p = transform().position();
    // The target lies as far behind the object as the camera is in front: camera at z = 0 and
    // object at z = 5 give 10.
    transform().LookAt(p + (p - ct.position()));
}

}  // namespace edo
