#pragma once
// An overview camera the player pans over the course like a map and zooms: a drag of one finger
// on a phone or tablet, the keys elsewhere. Switching it on restores the pose it started in. The
// runner never switches to it; a scene that holds it only records its starting pose.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/cameras/CameraBase.h"

namespace edo {

class LookdownCamera : public CameraBase {
public:
    float moveSpeed = 10.0f;
    float zoomSpeed = 20.0f;
    float minFieldOfView = 1.0f;

    // Back to the starting pose and field of view, then on (panning every frame) or off.
    void SetActive(bool active) override;

    // One frame of panning by a single touch (phones and tablets) and by the keys (elsewhere);
    // the running sequence picks the one of the platform.
    void PanWithTouch(const engine::Input::Touch& touch, float dt);
    void PanWithKeys(float dt);

    const glm::vec3& DefaultPosition() const { return mDefaultPos; }
    const glm::vec3& DefaultRotation() const { return mDefaultRot; }
    float DefaultFieldOfView() const { return mDefaultFieldOfView; }

    void Awake() override;
    void Start() override;
    static void Reflect(engine::TypeBuilder<LookdownCamera>& b);

private:
    engine::Sequence UpdateLookdown();
    // The view's forward direction along the ground; false when the camera looks straight up or
    // down and so has none (the forward pan is then skipped rather than divided by zero).
    bool GroundForward(glm::vec3& out) const;
    void MoveForward(float amount);

    engine::Ref<engine::Camera> mCamera;
    glm::vec3 mDefaultPos{0.0f};
    glm::vec3 mDefaultRot{0.0f};
    float mDefaultFieldOfView = 60.0f;
    // Kept for a pinch zoom the game does not use.
    [[maybe_unused]] float mLastPinchRadius = 0.0f;
};

}  // namespace edo
