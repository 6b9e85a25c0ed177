#include "game/course/MoveIsland.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace edo {

namespace {

// Targets are read once, when a tween starts. When the mover has a parent the tween runs in the
// parent's space, so a group placed or moved after that (a block laid by the course builder, a
// pickup put on its marker) carries the whole motion along instead of pulling the mover back
// to where its targets were; a mover without a parent tweens in world space.
struct TargetPose {
    glm::vec3 position;
    glm::vec3 euler;
    bool local;
};

TargetPose PoseIn(const engine::Transform& mover, const engine::Transform& target) {
    const engine::Transform* parent = mover.parent();
    if (!parent) return {target.position(), target.eulerAngles(), false};
    const glm::quat rotation = glm::inverse(parent->rotation()) * target.rotation();
    return {parent->InverseTransformPoint(target.position()),
            engine::Transform::QuatToEuler(rotation), true};
}

}  // namespace

void MoveIsland::Awake() {
    mIslandIndex = 0;
    if (moveTargets.empty()) return;
    MoveToTarget(0);
    RotateToTarget(0);
}

engine::GameObject* MoveIsland::TargetOf(int index) const {
    if (index < 0 || index >= static_cast<int>(moveTargets.size())) {
        engine::Log::Error("{}: MoveIsland has no target {}", gameObject()->name(), index);
        return nullptr;
    }
    engine::GameObject* target = moveTargets[static_cast<size_t>(index)].position.Get();
    if (!target)
        engine::Log::Error("{}: MoveIsland target {} has no position object", gameObject()->name(),
                           index);
    return target;
}

void MoveIsland::MoveToTarget(int index) {
    engine::GameObject* target = TargetOf(index);
    if (!target) return;
    const MoveInfo& info = moveTargets[static_cast<size_t>(index)];
    const TargetPose pose = PoseIn(transform(), target->transform());
    engine::TweenArgs args;
    args.Set("position", pose.position)
        .Set("islocal", pose.local)
        .Set("time", info.time)
        .Set("delay", info.delay)
        .Set("looptype", info.loopType)
        .Set("easetype", info.easeType);
    // "oncomplete" = "MoveCompleteHandler", interned once: looking the name up at every
    // completion would build a string on the heap each time.
    static const engine::MessageId kMoveComplete = engine::InternMessage("MoveCompleteHandler");
    args.onComplete = kMoveComplete;
    engine::Tween::MoveTo(gameObject(), args);
}

void MoveIsland::RotateToTarget(int index) {
    engine::GameObject* target = TargetOf(index);
    if (!target) return;
    const MoveInfo& info = moveTargets[static_cast<size_t>(index)];
    const TargetPose pose = PoseIn(transform(), target->transform());
    engine::Tween::RotateTo(gameObject(), engine::TweenArgs()
                                              .Set("x", pose.euler.x)
                                              .Set("y", pose.euler.y)
                                              .Set("z", pose.euler.z)
                                              .Set("islocal", pose.local)
                                              .Set("time", info.time)
                                              .Set("delay", info.delay)
                                              .Set("looptype", info.loopType)
                                              .Set("easetype", info.easeType));
}

void MoveIsland::MoveCompleteHandler() {
    if (moveTargets.empty()) return;
    if (mIslandIndex < 0 || mIslandIndex >= static_cast<int>(moveTargets.size())) mIslandIndex = 0;
    if (moveTargets[static_cast<size_t>(mIslandIndex)].loopType != engine::LoopType::none) return;
    mIslandIndex = (mIslandIndex + 1) % static_cast<int>(moveTargets.size());
    MoveToTarget(mIslandIndex);
    RotateToTarget(mIslandIndex);
}

void MoveIsland::Stop() {
    engine::Tween::Stop(gameObject());
}

}  // namespace edo
