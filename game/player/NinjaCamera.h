#pragma once
// The stage's main camera: follows the ninja from behind and above, keeps inside the course
// sideways, switches to the death and goal views the ninja asks for, moves forward out of raised
// blocks it would sit inside, and on a slow device shortens its far distance once.
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/cameras/CameraBase.h"

namespace edo {

class NinjaCamera : public CameraBase {
public:
    enum CameraTypeList : int {
        Normal = 0,
        WaterDead = 1,
        FallDead = 2,
        NormalDead = 3,
        Goal = 4,
        MaxNum = 5
    };

    float distance = 3.1f;
    float localDistance = 0.0f;
    float height = 2.38f;
    float lookAtHeight = 1.0f;
    // Lowered by the other-death view; the respawn sets it back to 0.
    float adjustLookAtHeight = 0.0f;
    // The view the ninja asks for (CameraTypeList); written directly by the ninja.
    int cameraType = Normal;
    float SIDE_LIMIT = 8.0f;
    int collisionCountMap = 0;
    float adjustMapCollision = 0.0f;
    int frameCount = 0;
    float frameTime = 0.0f;
    int judgeCount = 0;
    int lowFrameRate = 25;
    float lowTerminalFar = 40.0f;

    engine::GameObject* Target() const { return mTarget.Get(); }
    void SetTarget(engine::GameObject* target) { mTarget = target; }
    float LookAtHeight() const { return lookAtHeight; }
    int CameraType() const { return cameraType; }
    void SetCameraType(int type) { cameraType = type; }

    // The normalised viewport that shows a width:height picture undistorted on this screen.
    static glm::vec4 calcAspect(float width, float height);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    static void Reflect(engine::TypeBuilder<NinjaCamera>& b);

private:
    void JudgeFrameRate(float dt);
    // The lens's far distance at the render quality level's factor, within the slow-device
    // distance once that rule has found the device slow.
    void FollowQualityFar();
    float OwnFar(const engine::Camera& lens);
    void Place(const glm::vec3& targetPos, float dt);

    glm::vec3 mTargetPos{0.0f};
    float mWaterDeadHeight = 3.0f;
    float mNormalDeadHeight = 1.0f;
    float mLocalDeadHeight = 0.0f;
    engine::Ref<engine::GameObject> mTarget;
    int mOldCameraType = Normal;
    engine::Ref<engine::Camera> mCamera;
    float mFarFactor = 1.0f;  // the one the lens's far distance holds now
    float mOwnFar = -1.0f;    // the scene's far distance, once a rule has changed it
    bool mSlowDevice = false;
};

}  // namespace edo
