/*
 * Turns a camera's transform and lens fields into left-handed view and projection matrices, and
 * keeps the enabled cameras in one shared list. Enabling stamps each camera with a rising number,
 * which the choice of main camera later compares.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
EnabledList<Camera>& Cameras() {
    static EnabledList<Camera> list;
    return list;
}
uint64_t gNextSequence = 1;
}  // namespace

void Camera::Reflect(TypeBuilder<Camera>& b) {
    b.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("rect", &Camera::rect)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("occlusionCulling", &Camera::occlusionCulling)
        .Field("occluderRange", &Camera::occluderRange);
}

void Camera::OnEnable() {
    // Taken anew at each enable, so a camera switched off and on again ranks behind those that
    // stayed on.
    mEnableSequence = gNextSequence++;
    Cameras().Add(this, mSlot);
}

void Camera::OnDisable() {
    Cameras().Remove(mSlot);
}

const std::vector<Camera*>& Camera::allEnabled() {
    return Cameras().items();
}

Camera* Camera::main() {
    Camera* best = nullptr;
    // The earliest enabled tagged camera wins, whatever the list's order; null if none is tagged.
    for (Camera* c : Cameras().items())
        if (c->gameObject()->CompareTag("MainCamera") &&
            (!best || c->mEnableSequence < best->mEnableSequence))
            best = c;
    return best;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The conjugate inverts a unit rotation; the transform's scale plays no part.
    const glm::mat4 rot = glm::mat4_cast(glm::conjugate(t.rotation()));
    return glm::translate(rot, -t.position());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float n = nearClipPlane;
    // Keeps the depth range from being empty or reversed: near 0.3 with far 0.2 gives 0.31.
    const float f = farClipPlane > n ? farClipPlane : n + 0.01f;
    if (orthographic) {
        const float h = orthographicSize;
        return glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, n, f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world, float aspect) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(aspect) * view;
    // Avoids dividing by zero at the eye's plane; a negative w stays, so points behind a
    // perspective camera come out mirrored and need the returned z to tell.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Maps -1..1 to 0..1: x -2 over w 4 gives 0.25.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

}  // namespace engine
