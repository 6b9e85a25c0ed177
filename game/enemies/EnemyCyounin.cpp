/*
 * Drives a townsman who finds a free spot on the street, faces the approaching ninja, throws at
 * it, steps out of its way and strolls toward -z. Update runs these in a fixed order: placement,
 * throw, turning, dodge, walk. The animator's throw flag links them, since dodging and walking
 * hold still while it is set and EndThrow must clear it. Spots are claimed and given up through
 * the stage flow, so that townsmen do not choose a place already taken.
 */
#include "game/enemies/EnemyCyounin.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/Game.h"
#include "game/player/NinjaPlayer.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

namespace {

constexpr uint32_t kThrowFlag = engine::Animator::StringToHash("ThrowFlag");
constexpr uint32_t kMoveFlag = engine::Animator::StringToHash("MoveFlag");
constexpr uint32_t kThrowState = engine::Animator::StringToHash("Throw.throw");

// Compares floats exactly. That works because the callers' positions are set to exact values such
// as 3.5 or -9, both in Settle and at the end of a dodge.
bool OneOf(float x, std::initializer_list<float> values) {
    for (float v : values)
        if (x == v) return true;
    return false;
}

// Lane centres from which a townsman steps 1.5 aside. 10 is not one of them: at the right edge
// he only steps in to 8.5, and only when the ninja comes straight at him.
constexpr std::initializer_list<float> kOnLane = {6.0f, 2.0f, -2.0f, -10.0f, -6.0f};

}  // namespace

void EnemyCyounin::Reflect(engine::TypeBuilder<EnemyCyounin>& b) {
    b.Field("dartTransform", &EnemyCyounin::dartTransform)
        .Field("dartObj", &EnemyCyounin::dartObj)
        .Field("isPlacementMode", &EnemyCyounin::isPlacementMode)
        .Field("checkPlacementReverse", &EnemyCyounin::checkPlacementReverse)
        .Field("isAttacker", &EnemyCyounin::isAttacker)
        .Field("throwCount", &EnemyCyounin::throwCount)
        .Field("waitTimer", &EnemyCyounin::waitTimer)
        .Message("ReleaseDart", &EnemyCyounin::ReleaseDart)
        .Message("EndThrow", &EnemyCyounin::EndThrow)
        .Message("StartThrow", &EnemyCyounin::StartThrow);
}

StageFlowBase* EnemyCyounin::Flow() {
    // The cached controller is dropped once it is being destroyed and looked up again. The result
    // can be null, so callers test it.
    if (StageFlowBase* f = mFlow.Get(); f && !f->isBeingDestroyed()) return f;
    StageFlowBase* f = StageFlowBase::Instance();
    mFlow = engine::Ref<StageFlowBase>(f);
    return f;
}

void EnemyCyounin::SetBool(uint32_t id, bool value) {
    if (engine::Animator* a = mAnimator.Get()) a->SetBool(id, value);
}

bool EnemyCyounin::GetBool(uint32_t id) const {
    const engine::Animator* a = mAnimator.Get();
    return a && a->GetBool(id);
}

void EnemyCyounin::Start() {
    mAnimator =
        engine::Ref<engine::Animator>(gameObject()->GetComponentInChildren<engine::Animator>());
    if (engine::GameObject* ninja = FindPlayerObject())
        targetObj = engine::Ref<NinjaPlayer>(ninja->GetComponent<NinjaPlayer>());
    // Shortens the far limit of the throw by up to 5, so townsmen do not all throw at the same
    // distance.
    throwAdjust = engine::Random::Range(0.0f, 5.0f);
    waitTimer = engine::Random::Range(0.5f, 2.0f);
    Flow();
}

void EnemyCyounin::PlacementOnStart() {
    if (!isPlacementMode) return;
    Placement();
    // Clearing the flag keeps Update from placing him a second time; if this hook is not called,
    // Update does the placement itself.
    isPlacementMode = false;
}

void EnemyCyounin::Placement() {
    StageFlowBase* flow = Flow();
    glm::vec3 p = transform().position();
    for (int tries = 0; tries < kMaxPlacementCandidates; ++tries) {
        const float x = p.x, z = p.z;
        // From 6.5 the ray reaches down to 4.5 and so meets floor at height 6; the one from 3.5
        // ends at 1.5 and meets floor at 3.
        bool usable = !RayDownHitsTag({x, 6.5f, z}, 2.0f, "Map_two");
        // The townsman keeps to the street, also 2 in front of him.
        if (usable)
            usable = !RayDownHitsTag({x, 3.5f, z}, 2.0f, "Map_one") &&
                     !RayDownHitsTag({x, 6.5f, z - 2.0f}, 2.0f, "Map_two") &&
                     !RayDownHitsTag({x, 3.5f, z - 2.0f}, 2.0f, "Map_one");
        if (usable && (RayDownHitsTag({x, 1.0f, z}, 1.0f, "WaterDead") || RowBlocked(z))) {
            // A blocked row is blocked for every lane, so the search goes 2 further along the same
            // lane instead of trying the neighbours. This too uses up one of the tries.
            p.z += 2.0f;
            continue;
        }
        if (usable) {
            engine::RaycastHit hit;
            // Any collider on this layer rules the spot out, whatever its tag.
            usable = !RayDown({x, 10.0f, z}, 20.0f, kMaskInvalid, hit);
        }
        if (usable && !(flow && flow->IsChouninLineSet({x, 0.0f, z}))) {
            Settle(p);
            return;
        }
        p = NextLane(p, checkPlacementReverse);
    }
    engine::Log::Error("{}: no spot for a townsman from z {}; it stays where it was made",
                       gameObject()->name(), transform().position().z);
}

void EnemyCyounin::Settle(glm::vec3 at) {
    float x = at.x;
    // In the edge lanes the shift goes inward only, so he stays within -10 to 10. From an inner
    // lane such as 2 he ends at 0.5, 1, 2, 3 or 3.5.
    if (x == kLaneMin) {
        const int r = engine::Random::Range(0, 300);
        x = r <= 100 ? -10.0f : r <= 200 ? -9.0f : -8.5f;
    } else if (x == kLaneMax) {
        const int r = engine::Random::Range(0, 300);
        x = r <= 100 ? 8.5f : r <= 200 ? 9.0f : 10.0f;
    } else {
        const int r = engine::Random::Range(0, 500);
        x = r <= 100   ? x - 1.5f
            : r <= 200 ? x - 1.0f
            : r <= 300 ? x
            : r <= 400 ? x + 1.0f
                       : x + 1.5f;
    }
    const glm::vec3 spot(x, 0.0f, at.z);
    if (StageFlowBase* flow = Flow()) flow->ChouninLineSetFlag(spot, true);
    transform().SetPosition(spot);
}

bool EnemyCyounin::checkEnalbeMove(const glm::vec3& position) {
    const float x = position.x, z = position.z;
    // Walking lowers z, so this keeps a step from ending at or behind the start of the course.
    if (!(z > 0.0f)) return false;
    if (RayDownHitsTag({x, 6.5f, z}, 2.0f, "Map_two") ||
        RayDownHitsTag({x, 3.5f, z}, 2.0f, "Map_one") ||
        RayDownHitsTag({x, 6.5f, z - 2.0f}, 2.0f, "Map_two") ||
        RayDownHitsTag({x, 3.5f, z - 2.0f}, 2.0f, "Map_one"))
        return false;
    if (RayDownHitsTag({x, 1.0f, z}, 1.0f, "WaterDead")) return false;
    // This row test spans -20 to 20, narrower than the -30 to 30 used for placement.
    if (RowBlocked(z, -20.0f, 40.0f)) return false;
    engine::RaycastHit hit;
    if (RayDown({x, 10.0f, z}, 20.0f, kMaskInvalid, hit)) return false;
    StageFlowBase* flow = Flow();
    return !(flow && flow->IsChouninLineSet(position));
}

void EnemyCyounin::StartDodge(float to) {
    // Only records the goal; Update makes the movement over the following frames.
    isDodge = true;
    dodgePosX = to;
}

void EnemyCyounin::Update() {
    if (IsPaused() || !mAnimator.Get()) return;
    if (isPlacementMode) {
        Placement();
        isPlacementMode = false;
        return;
    }
    const NinjaPlayer* target = targetObj.Get();
    if (!target) return;
    const float dt = engine::Time::deltaTime();
    const glm::vec3 P = target->transform().position();
    glm::vec3 E = transform().position();
    // Positive while the ninja has yet to reach him, negative once it has run past.
    const float diff = E.z - P.z;

    // A throw under way is not started over: the clip must reach its release.
    if (isAttacker && throwCount == 0 && !target->IsDead() && P.x - kThrowReachX <= E.x &&
        E.x <= P.x + kThrowReachX && P.z < E.z && 10.0f < diff && diff < 20.0f - throwAdjust &&
        !GetBool(kThrowFlag)) {
        // With throwAdjust at 3, a throw starts only while diff lies between 10 and 17. throwCount
        // rises on release, so he starts no further throw after one has left his hand.
        SetBool(kThrowFlag, true);
        mAnimator.Get()->Play(kThrowState);
    }

    // Closer than this he keeps his last facing.
    if (diff > 5.0f) {
        const glm::vec3 to = glm::vec3(P.x, 0.0f, P.z) - E;
        if (glm::dot(to, to) > 0.0f) {
            const float yaw = Game::AxisAngleOnAxisPlane(
                E, glm::vec3(0.0f, 0.0f, -1.0f), glm::normalize(to), glm::vec3(0.0f, 1.0f, 0.0f));
            transform().SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
        }
    }

    if (isDodge) {
        // A dodge that meets a throw is put off, not dropped: isDodge stays set and the step
        // resumes after EndThrow.
        if (!GetBool(kThrowFlag)) {
            SetBool(kMoveFlag, true);
            const float step = kDodgeSpeed * dt;
            const bool right = dodgePosX > E.x;
            E.x += right ? step : -step;
            // A step can overshoot, so arrival means reaching or passing the goal, and x is then
            // set to it exactly. Without that, OneOf would not recognise the position later.
            if (right ? E.x >= dodgePosX : E.x <= dodgePosX) {
                E.x = dodgePosX;
                isDodge = false;
                // A walk in progress still needs the move animation.
                if (!isWalking) SetBool(kMoveFlag, false);
            }
            transform().SetPosition(E);
        }
    } else {
        if (0.0f < diff && diff < 10.0f) {
            const float d = E.x - P.x;
            if (0.0f < d && d <= 1.0f) {
                // These values lie 1 to the right of a lane centre, so half a unit more completes
                // the usual 1.5: from lane 2, he stands at 3 and goes to 3.5.
                if (OneOf(E.x, {7.0f, 3.0f, -1.0f, -9.0f, -5.0f})) {
                    StartDodge(E.x + 0.5f);
                    engine::Log::Debug("Dodge right");
                } else if (OneOf(E.x, kOnLane)) {
                    StartDodge(E.x + 1.5f);
                }
            } else if (-1.0f <= d && d < 0.0f) {
                // The mirror case, 1 to the left of a lane centre: 5 belongs to lane 6 and becomes
                // 4.5.
                if (OneOf(E.x, {9.0f, 5.0f, 1.0f, -7.0f, -3.0f})) {
                    StartDodge(E.x - 0.5f);
                    engine::Log::Debug("Dodge left");
                } else if (OneOf(E.x, kOnLane)) {
                    StartDodge(E.x - 1.5f);
                }
            } else if (d == 0.0f) {
                // With the ninja dead ahead neither side is nearer. At the edges he steps inward,
                // elsewhere chance picks the side.
                if (E.x == kLaneMin)
                    StartDodge(-8.5f);
                else if (E.x == kLaneMax)
                    StartDodge(8.5f);
                else if (OneOf(E.x, {6.0f, 2.0f, -6.0f, -2.0f}))
                    StartDodge(engine::Random::Range(0, 100) < 50 ? E.x + 1.5f : E.x - 1.5f);
            }
        }
        // Room for an enemy ninja that stands in this lane cell.
        if (!isDodge && OneOf(E.x, kOnLane)) {
            StageFlowBase* flow = Flow();
            if (flow && flow->IsNinjaLineSet(E))
                StartDodge(engine::Random::Range(0, 100) < 50 ? E.x + 1.5f : E.x - 1.5f);
        }
    }

    const bool throwing = GetBool(kThrowFlag);
    E = transform().position();
    if (isWalking) {
        if (throwing) return;
        float z = E.z - kWalkSpeed * dt;
        if (z <= moveTargetPosition.z) {
            const glm::vec3 next = moveTargetPosition - glm::vec3(0.0f, 0.0f, kWalkStep);
            if (engine::Random::Range(0, 5) < 4 && checkEnalbeMove(next)) {
                if (StageFlowBase* flow = Flow()) {
                    flow->ChouninLineSetFlag(moveTargetPosition, false);
                    flow->ChouninLineSetFlag(next, true);
                }
                // When he carries on, z keeps its small overshoot, so the walk runs on without a
                // hitch. Only a stop puts him exactly on the target.
                moveTargetPosition = next;
            } else {
                z = moveTargetPosition.z;
                isWalking = false;
                SetBool(kMoveFlag, false);
                waitTimer = 1.0f;
            }
        }
        transform().SetPosition(glm::vec3(E.x, E.y, z));
    } else if (-3.0f < diff && diff < 50.0f && !throwing) {
        // The wait counts down only while he is less than 50 ahead of the ninja or less than 3
        // behind it.
        waitTimer -= dt;
        if (waitTimer <= 0.0f) {
            const glm::vec3 next(E.x, E.y, E.z - kWalkStep);
            if (checkEnalbeMove(next)) {
                isWalking = true;
                SetBool(kMoveFlag, true);
                moveTargetPosition = next;
                if (StageFlowBase* flow = Flow()) {
                    // The claim moves to the goal before he sets off, so another townsman checking
                    // that spot meanwhile finds it taken.
                    flow->ChouninLineSetFlag(E, false);
                    flow->ChouninLineSetFlag(next, true);
                }
            } else {
                // The way is blocked, so he checks again after a second.
                waitTimer = 1.0f;
            }
        }
    }
}

void EnemyCyounin::ReleaseDart() {
    const NinjaPlayer* target = targetObj.Get();
    if (!target) return;
    const glm::vec3 P = target->transform().position();
    const glm::vec3 E = transform().position();
    // The ninja may have changed lanes since the throw began. Returning here leaves throwCount at
    // 0, so he can try again once EndThrow has run.
    if (E.x > P.x + kThrowReachX || E.x < P.x - kThrowReachX) return;
    engine::GameObject* hand = dartTransform.Get();
    if (!hand || !dartObj) {
        engine::Log::Error("{}: a townsman has no thrown object or release point",
                           gameObject()->name());
        return;
    }
    engine::World::Get().Instantiate(dartObj, hand->transform().position(),
                                     hand->transform().rotation());
    // The held object disappears as its flying copy is created; EndThrow shows it again.
    hand->SetActive(false);
    ++throwCount;
}

void EnemyCyounin::EndThrow() {
    if (engine::GameObject* hand = dartTransform.Get()) hand->SetActive(true);
    SetBool(kThrowFlag, false);
}

}  // namespace edo
