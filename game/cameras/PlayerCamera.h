#pragma once
// A damped chase camera with view presets: it eases its heading toward the move target's and
// its height toward the target's plus the preset's, stands behind the look target and looks at
// it. The runner gives it no targets, so in a stage it stays where the scene put it.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/cameras/CameraBase.h"

namespace edo {

class PlayerCamera : public CameraBase {
public:
    // One view preset, added to the camera's own settings.
    struct CangeCameraData {
        std::string name;
        float addHeight = 0.0f;
        float addRot = 0.0f;  // degrees of yaw
        float addFar = 1.0f;  // factor on the distance
        // y raises the look-at point, z pushes it toward the camera along the ground.
        glm::vec3 addLookAt{0.0f};
        static void Reflect(engine::StructBuilder<CangeCameraData>& b);
    };
    enum class State : int { Wait = 0, Move = 1, ShotWait = 2 };
    enum CameraTypeList : int {
        Normal = 0,
        BirdView = 1,
        Down = 2,
        Up = 3,
        Left = 4,
        Right = 5,
        MaxNum = 6
    };

    float distance = 5.0f;
    float height = 0.6f;
    float heightDamping = 2.0f;
    float moveStopHeight = 0.5f;
    float rotationDamping = 1.0f;
    glm::vec3 positionOffset{0.0f};
    float rotationStopAngle = 1.0f;  // degrees
    float lookAtHeight = 0.0f;
    std::vector<CangeCameraData> CangeCameraDataList;

    engine::GameObject* MoveTarget() const { return mMoveTarget.Get(); }
    void SetMoveTarget(engine::GameObject* t) { mMoveTarget = t; }
    engine::GameObject* LookTarget() const { return mLookTarget.Get(); }
    void SetLookTarget(engine::GameObject* t) { mLookTarget = t; }
    int CameraType() const { return mCameraType; }
    // A type outside the presets is logged and clamped to the nearest one.
    void SetCameraType(int type);
    State NowState() const { return mState; }
    void SetNowState(State s) { mState = s; }
    bool IsLock() const { return isLock; }
    void SetLock(bool flag) { isLock = flag; }
    static int GetCangeCameraTypeMax() { return MaxNum; }
    float CurrentRotationAngle() const { return mCurrentRotationAngle; }

    // Places the camera behind the targets at once, with the heading taken from the move target;
    // the first eases its height in from 3 units above, the second takes it directly.
    void UpdateImmediately();
    void UpdateImmediatelyAll();

    void Start() override;
    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<PlayerCamera>& b);

private:
    // The preset of the current type, the type clamped to the list (logged once per bad type);
    // a list with none gives the neutral preset.
    const CangeCameraData& Preset();
    float WantedHeight(const CangeCameraData& p) const;
    void Place(const CangeCameraData& p, float cameraHeight);
    void Aim(const CangeCameraData& p);
    void PlaceAtOnce(bool easeFromAbove);

    engine::Ref<engine::GameObject> mMoveTarget;
    engine::Ref<engine::GameObject> mLookTarget;
    State mState = State::Wait;
    float mCurrentRotationAngle = 0.0f;
    glm::vec3 mShotBasePosition{0.0f};
    bool isLock = false;
    float mRotAdjust = 0.0f;
    int mCameraType = Normal;
    int mLoggedType = -1;
};

}  // namespace edo
