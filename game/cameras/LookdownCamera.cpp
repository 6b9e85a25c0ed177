/*
 * Pans and zooms a camera over the course from player input. Start records the pose and field of
 * view, SetActive puts them back and starts or stops a sequence, and that sequence moves the
 * camera one step per frame by touch or by keys. The recorded field of view is also the upper
 * limit of the zoom, so Start has to run before either use means anything.
 */
#include "game/cameras/LookdownCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "engine/platform/Platform.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

namespace {
// A drag must move this many pixels in a frame to pan, and lean this far toward an axis.
constexpr float kTouchDeadZone = 2.0f;
// Compared with one component of a unit vector. It lies just under 0.7071, so an exact diagonal
// passes on both axes and pans both ways, while a drag leaning clearly to one side pans along that
// axis alone.
constexpr float kTouchAxis = 0.7f;
constexpr float kTouchSpeedFactor = 4.0f;
}  // namespace

void LookdownCamera::Reflect(engine::TypeBuilder<LookdownCamera>& b) {
    b.Field("moveSpeed", &LookdownCamera::moveSpeed)
        .Field("zoomSpeed", &LookdownCamera::zoomSpeed)
        .Field("minFieldOfView", &LookdownCamera::minFieldOfView);
}

void LookdownCamera::Awake() {
    mCamera = gameObject()->GetComponent<engine::Camera>();
}

void LookdownCamera::Start() {
    mDefaultPos = transform().localPosition();
    mDefaultRot = transform().localEulerAngles();
    if (engine::Camera* cam = mCamera.Get()) mDefaultFieldOfView = cam->fieldOfView;
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->RegisterLookdownCamera(this);
}

void LookdownCamera::SetActive(bool active) {
    // The pose is reset when switching off as well as on, so no panning or zoom survives either
    // call.
    transform().SetLocalPosition(mDefaultPos);
    transform().SetLocalEulerAngles(mDefaultRot);
    if (engine::Camera* cam = mCamera.Get()) cam->fieldOfView = mDefaultFieldOfView;
    gameObject()->SetActive(active);
    // Switched on again while on, it must still pan at one step a frame.
    StopSequence("UpdateLookdown");
    if (active) StartSequence("UpdateLookdown", UpdateLookdown());
}

engine::Sequence LookdownCamera::UpdateLookdown() {
    const engine::Platform::Kind kind = engine::Platform::kind();
    const bool touchScreen =
        kind == engine::Platform::Kind::Android || kind == engine::Platform::Kind::IPhone;
    // The loop has no exit of its own; StopSequence in SetActive ends it. Two or more fingers move
    // nothing.
    for (;;) {
        const float dt = engine::Time::deltaTime();
        if (!touchScreen)
            PanWithKeys(dt);
        else if (engine::Input::touchCount() == 1)
            PanWithTouch(engine::Input::GetTouch(0), dt);
        co_await engine::NextFrame();
    }
}

bool LookdownCamera::GroundForward(glm::vec3& out) const {
    glm::vec3 f = transform().forward();
    // Dropping the height and rescaling to unit length keeps the pan level and its speed
    // independent of how steeply the camera looks down.
    f.y = 0.0f;
    const float length = std::sqrt(f.x * f.x + f.z * f.z);
    if (length < 1e-5f) return false;
    out = f / length;
    return true;
}

void LookdownCamera::MoveForward(float amount) {
    glm::vec3 f;
    if (GroundForward(f)) transform().Translate(f * amount);
}

void LookdownCamera::PanWithTouch(const engine::Input::Touch& touch, float dt) {
    const glm::vec2 d = touch.deltaPosition;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length <= kTouchDeadZone) return;
    const glm::vec2 n = d / length;
    // Only the drag's direction counts, not its length: at moveSpeed 10 and 1/60 s a frame, the
    // step is 10 * 4 / 60, about 0.67 units.
    const float s = moveSpeed * kTouchSpeedFactor * dt;
    // The view is dragged like a map: the ground follows the finger.
    if (n.y > kTouchAxis)
        MoveForward(-s);
    else if (n.y < -kTouchAxis)
        MoveForward(s);
    if (n.x < -kTouchAxis)
        transform().Translate(transform().right() * s);
    else if (n.x > kTouchAxis)
        transform().Translate(-transform().right() * s);
}

void LookdownCamera::PanWithKeys(float dt) {
    using engine::Input;
    using engine::Key;
    const float s = moveSpeed * dt;
    if (Input::GetKey(Key::W))
        MoveForward(s);
    else if (Input::GetKey(Key::S))
        MoveForward(-s);
    if (Input::GetKey(Key::A))
        transform().Translate(-transform().right() * s);
    else if (Input::GetKey(Key::D))
        transform().Translate(transform().right() * s);
    // Without a camera component only the zoom is skipped; the panning above has already been
    // done.
    engine::Camera* cam = mCamera.Get();
    if (!cam) return;
    if (Input::GetKey(Key::UpArrow))
        cam->fieldOfView = std::max(cam->fieldOfView - zoomSpeed * dt, minFieldOfView);
    else if (Input::GetKey(Key::DownArrow))
        cam->fieldOfView = std::min(cam->fieldOfView + zoomSpeed * dt, mDefaultFieldOfView);
}

}  // namespace edo
