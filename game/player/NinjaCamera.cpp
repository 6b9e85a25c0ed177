#include "game/player/NinjaCamera.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderQuality.h"

namespace edo {

void NinjaCamera::Reflect(engine::TypeBuilder<NinjaCamera>& b) {
    b.Field("distance", &NinjaCamera::distance)
        .Field("localDistance", &NinjaCamera::localDistance)
        .Field("height", &NinjaCamera::height)
        .Field("lookAtHeight", &NinjaCamera::lookAtHeight)
        .Field("adjustLookAtHeight", &NinjaCamera::adjustLookAtHeight)
        .Field("mWaterDeadHeight", &NinjaCamera::mWaterDeadHeight)
        .Field("mNormalDeadHeight", &NinjaCamera::mNormalDeadHeight)
        .Field("mTarget", &NinjaCamera::mTarget)
        .Field("cameraType", &NinjaCamera::cameraType)
        .Field("SIDE_LIMIT", &NinjaCamera::SIDE_LIMIT)
        .Field("lowFrameRate", &NinjaCamera::lowFrameRate)
        .Field("lowTerminalFar", &NinjaCamera::lowTerminalFar);
}

// Returns x, y, width and height as fractions of the screen, centring the asked aspect. On
// 1920x1080, 4:3 gives r = 1.333 and {0.125, 0, 0.75, 1}, with bars at the sides; r below 1 puts
// them above and below.
glm::vec4 NinjaCamera::calcAspect(float width, float height) {
    const float screen = static_cast<float>(engine::Input::screenWidth()) /
                         static_cast<float>(engine::Input::screenHeight());
    const float r = screen / (width / height);
    if (r < 1.0f) return {0.0f, (1.0f - r) / 2.0f, 1.0f, r};
    return {(1.0f - 1.0f / r) / 2.0f, 0.0f, 1.0f / r, 1.0f};
}

void NinjaCamera::Awake() {
    mCamera = gameObject()->GetComponent<engine::Camera>();
}

// Only the scenery thins out in the way of the ninja, never the characters around him.
void NinjaCamera::Start() {
    if (engine::Camera* cam = mCamera.Get())
        cam->thinnedLayers =
            ~static_cast<int>(engine::Layers::GetMask({"Player", "Enemy", "Item"}));
}

// The first batch covers the start-up and is never judged; only the second one decides, so the
// far distance changes at most once and is never restored.
void NinjaCamera::JudgeFrameRate(float dt) {
    if (frameCount >= lowFrameRate) return;
    ++frameCount;
    frameTime += dt;
    if (frameCount < lowFrameRate) return;
    ++judgeCount;
    if (judgeCount == 2 && frameTime >= 1.0f) {
        // A lens added after this component's start is found here, once.
        if (!mCamera) mCamera = gameObject()->GetComponent<engine::Camera>();
        if (engine::Camera* cam = mCamera.Get()) {
            // A view the quality level has cut shorter still is never lengthened by this rule.
            cam->farClipPlane = std::min(lowTerminalFar, OwnFar(*cam) * mFarFactor);
            mSlowDevice = true;
        }
    }
    frameCount = 0;
    frameTime = 0.0f;
}

float NinjaCamera::OwnFar(const engine::Camera& lens) {
    if (mOwnFar < 0.0f) mOwnFar = lens.farClipPlane / mFarFactor;
    return mOwnFar;
}

// Polled, not told: the level may step down in any frame, and a camera made later starts at it.
void NinjaCamera::FollowQualityFar() {
    const float factor = engine::RenderQuality::values().farFactor;
    if (factor == mFarFactor) return;
    engine::Camera* cam = mCamera.Get();
    if (!cam) return;
    const float own = OwnFar(*cam);
    mFarFactor = factor;
    cam->farClipPlane = own * factor;
    if (mSlowDevice) cam->farClipPlane = std::min(cam->farClipPlane, lowTerminalFar);
}

void NinjaCamera::LateUpdate() {
    engine::GameObject* target = mTarget.Get();
    if (!target) return;
    const float dt = engine::Time::deltaTime();
    FollowQualityFar();
    JudgeFrameRate(dt);
    if (const int h = engine::Input::screenHeight(); h > 0) {
        const float aspect =
            static_cast<float>(engine::Input::screenWidth()) / static_cast<float>(h);
        SIDE_LIMIT = aspect * -1.5f / 1.6f + 10.0f;
    }
    Place(target->transform().position(), dt);
    // Scenery between the eye and the ninja is thinned so that it never hides the ninja.
    if (engine::Camera* cam = mCamera.Get())
        cam->SetFocus(target->transform().position() + glm::vec3(0.0f, lookAtHeight, 0.0f));
}

void NinjaCamera::Place(const glm::vec3& t, float dt) {
    engine::Transform& tr = transform();
    glm::vec3 c = tr.position();
    // Runs once per change of type; repeating it would restart the easing every frame.
    if (cameraType != mOldCameraType) {
        mOldCameraType = cameraType;
        localDistance = distance;
        mTargetPos = t;
        if (cameraType == Goal) {
            // Holds the camera's own place here, so the goal view follows the target in x only.
            mTargetPos = c;
        } else if (cameraType == NormalDead) {
            mNormalDeadHeight = 1.0f;
            mLocalDeadHeight = 0.0f;
        } else if (cameraType == WaterDead) {
            mLocalDeadHeight = c.y;
        }
    }
    const float x = std::clamp(t.x, -SIDE_LIMIT, SIDE_LIMIT);
    const float step = 5.0f * dt;
    switch (cameraType) {
        case WaterDead:
            localDistance = std::max(localDistance - step, 1.0f);
            mLocalDeadHeight = std::min(mLocalDeadHeight + step, mWaterDeadHeight);
            tr.SetPosition({mTargetPos.x, mLocalDeadHeight, mTargetPos.z - localDistance});
            mTargetPos.y = std::max(mTargetPos.y - step, 1.0f);
            LookAtKeepingHeading(mTargetPos);
            return;  // this view neither escapes blocks nor looks at the ninja
        case NormalDead:
            localDistance = std::max(localDistance - step, 3.0f);
            mLocalDeadHeight = std::min(mLocalDeadHeight + step, mNormalDeadHeight);
            adjustLookAtHeight = std::max(adjustLookAtHeight - step, -2.0f);
            c = {x, t.y + height + mLocalDeadHeight, t.z - localDistance};
            break;
        case FallDead:
            localDistance = std::max(localDistance - step, 0.0f);
            // Keeps the camera's current height, so it does not follow a falling ninja down.
            c = {t.x, c.y, t.z - localDistance};
            break;
        case Goal:
            c = {x, mTargetPos.y, mTargetPos.z};
            break;
        default:
            c = {x, t.y + height, t.z - distance};
            break;
    }
    // The push grows only outside the normal view, and shrinks only when clear in the normal and
    // fall views; otherwise it holds.
    if (collisionCountMap >= 1 && cameraType != Normal)
        adjustMapCollision += 10.0f * dt;
    else if (collisionCountMap < 1 && (cameraType == Normal || cameraType == FallDead))
        adjustMapCollision = std::max(adjustMapCollision - 10.0f * dt, 0.0f);
    // Each view above sets c.z anew, so the whole push is added every frame.
    if (adjustMapCollision > 0.0f) c.z += adjustMapCollision;
    tr.SetPosition(c);
    LookAtKeepingHeading({x, t.y + lookAtHeight + adjustLookAtHeight, t.z});
}

void NinjaCamera::OnTriggerEnter(engine::Collider& other) {
    // A count, not a flag: leaving one of two touched blocks still leaves a contact.
    if (other.CompareTag("Map_one") || other.CompareTag("Map_two")) ++collisionCountMap;
}

void NinjaCamera::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Map_one") || other.CompareTag("Map_two"))
        collisionCountMap = std::max(collisionCountMap - 1, 0);
}

}  // namespace edo
