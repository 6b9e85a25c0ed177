/*
 * Follows a target from behind with eased turning and height, shaped by a chosen view preset. Each
 * LateUpdate picks the preset, eases the heading while in the Move state, eases the height, places
 * the camera and then aims it from its new position. Once heading and height are both close
 * enough, Move becomes Wait, in which the heading holds still but position and height go on
 * following. In ShotWait the camera keeps to the last base position stored before that state.
 * UpdateImmediately and UpdateImmediatelyAll skip the easing of the heading and end in Wait.
 */
#include "game/cameras/PlayerCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

namespace {

// The signed difference from `from` to `to` in degrees, the short way round: -180 to 180.
float DeltaAngle(float from, float to) {
    // std::fmod keeps the sign of its first argument, hence the two corrections. From 350 to 10:
    // -340 becomes 20. From 10 to 350: 340 becomes -20. Exactly half a turn comes out as 180, not
    // -180.
    float d = std::fmod(to - from, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float from, float to, float t) {
    return from + DeltaAngle(from, to) * std::clamp(t, 0.0f, 1.0f);
}

float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

// Rotates about the vertical axis and leaves y alone; 90 degrees turns (0, 0, 1) into (1, 0, 0).
glm::vec3 Yawed(float degrees, const glm::vec3& v) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r), s = std::sin(r);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}

// Added once per frame, not per second, so the turn reaches its full rate after about 200 frames
// in Move.
constexpr float kRotAdjustStep = 0.005f;
constexpr float kImmediateHeightStart = 3.0f;

// Preset returns a reference, so this fallback has to outlive the call.
const PlayerCamera::CangeCameraData kNeutralPreset{};

}  // namespace

void PlayerCamera::CangeCameraData::Reflect(engine::StructBuilder<CangeCameraData>& b) {
    b.Field("name", &CangeCameraData::name);
    b.Field("addHeight", &CangeCameraData::addHeight);
    b.Field("addRot", &CangeCameraData::addRot);
    b.Field("addFar", &CangeCameraData::addFar);
    b.Field("addLookAt", &CangeCameraData::addLookAt);
}

void PlayerCamera::Reflect(engine::TypeBuilder<PlayerCamera>& b) {
    b.Field("distance", &PlayerCamera::distance)
        .Field("height", &PlayerCamera::height)
        .Field("heightDamping", &PlayerCamera::heightDamping)
        .Field("moveStopHeight", &PlayerCamera::moveStopHeight)
        .Field("rotationDamping", &PlayerCamera::rotationDamping)
        .Field("positionOffset", &PlayerCamera::positionOffset)
        .Field("rotationStopAngle", &PlayerCamera::rotationStopAngle)
        .Field("lookAtHeight", &PlayerCamera::lookAtHeight)
        .Field("CangeCameraDataList", &PlayerCamera::CangeCameraDataList)
        .Field("mMoveTarget", &PlayerCamera::mMoveTarget)
        .Field("mLookTarget", &PlayerCamera::mLookTarget)
        .Field("mCameraType", &PlayerCamera::mCameraType)
        // After the targets have moved in the same frame.
        .ExecutionOrder(100);
}

void PlayerCamera::SetCameraType(int type) {
    // An empty list still gives last = 0, which makes 0 the one accepted type. With three presets
    // last is 2, so 5 becomes 2 and -1 becomes 0.
    const int last = std::max(static_cast<int>(CangeCameraDataList.size()), 1) - 1;
    if (type < 0 || type > last) {
        engine::Log::Warning("PlayerCamera: camera type {} is outside 0..{}; {} is used", type,
                             last, std::clamp(type, 0, last));
        type = std::clamp(type, 0, last);
    }
    mCameraType = type;
}

const PlayerCamera::CangeCameraData& PlayerCamera::Preset() {
    const int count = static_cast<int>(CangeCameraDataList.size());
    if (mCameraType >= 0 && mCameraType < count)
        return CangeCameraDataList[static_cast<size_t>(mCameraType)];
    // A type the scene set beyond its presets: said once, not every frame.
    if (mLoggedType != mCameraType) {
        // Remembering the type that was reported silences repeats, yet a different bad type is
        // still logged. mCameraType itself is left unclamped.
        mLoggedType = mCameraType;
        if (count == 0)
            engine::Log::Warning("PlayerCamera: no view presets; camera type {} has none",
                                 mCameraType);
        else
            engine::Log::Warning("PlayerCamera: camera type {} is outside 0..{}; {} is used",
                                 mCameraType, count - 1, std::clamp(mCameraType, 0, count - 1));
    }
    if (count == 0) return kNeutralPreset;
    return CangeCameraDataList[static_cast<size_t>(std::clamp(mCameraType, 0, count - 1))];
}

void PlayerCamera::Start() {
    mState = State::Move;
    mCurrentRotationAngle = transform().eulerAngles().y;
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->RegisterPlayerCamera(this);
}

// Needs a live mMoveTarget; LateUpdate and PlaceAtOnce check it before calling.
float PlayerCamera::WantedHeight(const CangeCameraData& p) const {
    return mMoveTarget.Get()->transform().position().y + height + p.addHeight;
}

void PlayerCamera::Place(const CangeCameraData& p, float cameraHeight) {
    const glm::vec3 base = mState == State::ShotWait
                               ? mShotBasePosition
                               : mLookTarget.Get()->transform().localPosition();
    const float yaw = p.addRot + mCurrentRotationAngle;
    glm::vec3 pos =
        base - Yawed(yaw, {0.0f, 0.0f, distance * p.addFar}) - Yawed(yaw, positionOffset);
    // Replaces whatever height the sum gave, so the y of positionOffset has no effect here.
    pos.y = cameraHeight;
    transform().SetLocalPosition(pos);
}

void PlayerCamera::Aim(const CangeCameraData& p) {
    const glm::vec3 target = mLookTarget.Get()->transform().position();
    glm::vec3 point = target + glm::vec3(0.0f, lookAtHeight + p.addLookAt.y, 0.0f);
    // Taken from where the camera now stands, so Place must run before Aim. The z of addLookAt
    // then moves the aimed point level toward the camera, or away from it when negative.
    glm::vec3 toward = transform().position() - target;
    toward.y = 0.0f;
    const float length = std::sqrt(toward.x * toward.x + toward.z * toward.z);
    // Right above its target the camera has no side to push the point toward.
    if (length > 1e-5f) point += toward / length * p.addLookAt.z;
    LookAtKeepingHeading(point);
}

void PlayerCamera::LateUpdate() {
    engine::GameObject* move = mMoveTarget.Get();
    if (!move || !mLookTarget.Get() || isLock) return;
    const CangeCameraData& p = Preset();
    const float dt = engine::Time::deltaTime();
    const float yaw = move->transform().localEulerAngles().y;
    if (mState == State::Move) {
        mRotAdjust = std::min(mRotAdjust + kRotAdjustStep, 1.0f);
        mCurrentRotationAngle =
            LerpAngle(mCurrentRotationAngle, yaw, mRotAdjust * rotationDamping * dt);
    } else {
        // Leaving Move resets the ramp, so the next turn starts gently again.
        mRotAdjust = 0.0f;
    }
    const float wanted = WantedHeight(p);
    // Lerp clamps its factor to 1, so a long frame lands on the wanted height instead of
    // overshooting it.
    const float eased = Lerp(transform().localPosition().y, wanted, heightDamping * dt);
    if (mState != State::ShotWait)
        mShotBasePosition = mLookTarget.Get()->transform().localPosition();
    Place(p, eased);
    if (mState == State::Move &&
        std::fabs(DeltaAngle(mCurrentRotationAngle, yaw)) <= rotationStopAngle &&
        std::fabs(wanted - eased) <= moveStopHeight)
        mState = State::Wait;
    Aim(p);
}

void PlayerCamera::UpdateImmediately() {
    PlaceAtOnce(true);
}

void PlayerCamera::UpdateImmediatelyAll() {
    PlaceAtOnce(false);
}

void PlayerCamera::PlaceAtOnce(bool easeFromAbove) {
    engine::GameObject* move = mMoveTarget.Get();
    if (!move || !mLookTarget.Get()) return;
    const CangeCameraData& p = Preset();
    mCurrentRotationAngle = move->transform().localEulerAngles().y;
    const float wanted = WantedHeight(p);
    Place(p, easeFromAbove ? Lerp(wanted + kImmediateHeightStart, wanted,
                                  heightDamping * engine::Time::deltaTime())
                           : wanted);
    Aim(p);
    // Set only after Place, which reads the state: a call made during ShotWait still uses the
    // stored base position.
    mState = State::Wait;
}

}  // namespace edo
