/*
 * Runs a samurai who finds a free spot on the street or a bridge, sidesteps towards the player's
 * lane and slashes when the player is within reach. PlacementOnStart settles him once; after that
 * Update either advances a slide under way or makes up to two decisions, each calling
 * CheckMovableArea and then ChooseMove, and sets the slash flag. The cells he stands on or slides
 * to are marked in the stage flow, which keeps the enemies that consult it out of each other's
 * way.
 */
#include "game/enemies/EnemySamurai.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/player/MoveCheckCollision.h"
#include "game/player/NinjaPlayer.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

namespace {

constexpr uint32_t kSlashFlag = engine::Animator::StringToHash("SlashFlag");
// The samurai faces -z, so his right is the world's -x.
constexpr uint32_t kRightMoveFlag = engine::Animator::StringToHash("RightMoveFlag");
constexpr uint32_t kLeftMoveFlag = engine::Animator::StringToHash("LeftMoveFlag");

}  // namespace

void EnemySamurai::Reflect(engine::TypeBuilder<EnemySamurai>& b) {
    b.Field("katanaColObj", &EnemySamurai::katanaColObj)
        .Field("rightCheck", &EnemySamurai::rightCheck)
        .Field("leftCheck", &EnemySamurai::leftCheck)
        .Field("isPlacementMode", &EnemySamurai::isPlacementMode)
        .Field("checkPlacementReverse", &EnemySamurai::checkPlacementReverse)
        .Message("KatanaCollisionOn", &EnemySamurai::KatanaCollisionOn)
        .Message("KatanaCollisionOff", &EnemySamurai::KatanaCollisionOff)
        .Message("StartSlash", &EnemySamurai::StartSlash)
        .Message("EndSlash", &EnemySamurai::EndSlash);
}

// Looks the stage flow up again when the cached one is gone or being destroyed. The result can
// still be null, so callers test it.
StageFlowBase* EnemySamurai::Flow() {
    if (StageFlowBase* f = mFlow.Get(); f && !f->isBeingDestroyed()) return f;
    StageFlowBase* f = StageFlowBase::Instance();
    mFlow = engine::Ref<StageFlowBase>(f);
    return f;
}

void EnemySamurai::SetBool(uint32_t id, bool value) {
    if (engine::Animator* a = mAnimator.Get()) a->SetBool(id, value);
}

void EnemySamurai::Start() {
    mAnimator =
        engine::Ref<engine::Animator>(gameObject()->GetComponentInChildren<engine::Animator>());
    if (engine::GameObject* ninja = FindPlayerObject()) {
        targetObj = engine::Ref<engine::GameObject>(ninja);
        playerObj = engine::Ref<NinjaPlayer>(ninja->GetComponent<NinjaPlayer>());
    }
    // Brings each decision up to 5 units nearer to the player, so that samurai do not all react at
    // the same distance.
    firstMoveAdjust = engine::Random::Range(0.0f, 5.0f);
    secondMoveAdjust = engine::Random::Range(0.0f, 5.0f);
    Flow();
}

// Clearing the flag keeps Update from searching again, even when the search found nothing.
void EnemySamurai::PlacementOnStart() {
    if (!isPlacementMode) return;
    Placement();
    isPlacementMode = false;
}

void EnemySamurai::Placement() {
    StageFlowBase* flow = Flow();
    glm::vec3 p = transform().position();
    bool onBridge = false;
    // The step to the next lane sits in the loop header, so every continue below means that this
    // spot is refused and the next one is tried.
    for (int tries = 0; tries < kMaxPlacementCandidates;
         ++tries, p = NextLane(p, checkPlacementReverse)) {
        const float x = p.x, z = p.z;
        // Never on a raised floor.
        if (RayDownHitsTag({x, 6.5f, z}, 2.0f, "Map_two") ||
            RayDownHitsTag({x, 3.5f, z}, 2.0f, "Map_one"))
            continue;
        engine::RaycastHit hit;
        // Ground is demanded here only in rows that RowBlocked reports.
        if (RowBlocked(z) && !RayDown({x, 10.0f, z}, 20.0f, kMaskGround, hit)) continue;
        if (!RayDown({x, 10.0f, z}, 20.0f, kMaskInvalid, hit)) {
            onBridge = false;
        } else {
            const engine::Transform* parent = hit.collider->gameObject()->transform().parent();
            if (parent && IsItemTag(parent->gameObject()->tag())) {
                engine::Log::Debug("Hit Item!PosX:{}PosZ:{}", x, z);
                continue;
            }
            // Other surfaces under the invalid mask do not refuse the spot by themselves: with
            // ground below it stays usable, at bridge height if that ground is a bridge.
            if (!RayDown({x, 10.0f, z}, 20.0f, kMaskGround, hit)) continue;
            onBridge = hit.collider->CompareTag("Bridge");
        }
        // Inside a bridge area ground is required in every row, and a bridge found here raises him
        // even when the invalid ray hit nothing.
        if (RayDown({x, 10.0f, z}, 20.0f, kMaskBridgeArea, hit)) {
            if (!RayDown({x, 10.0f, z}, 20.0f, kMaskGround, hit)) continue;
            if (hit.collider->CompareTag("Bridge")) onBridge = true;
        }
        if (flow && flow->IsNinjaLineSet({x, 0.0f, z})) continue;
        const glm::vec3 spot(x, onBridge ? kBridgeHeight : 0.0f, z);
        if (flow) flow->NinjaLineSetFlag(spot, true);
        transform().SetPosition(spot);
        return;
    }
    engine::Log::Error("{}: no spot for a samurai from z {}; he stays where he was made",
                       gameObject()->name(), transform().position().z);
}

// Works out both permissions afresh for the position given, so it has to run right before
// ChooseMove. A side is open only if its probe reads street height, no invalid surface lies there
// and no other enemy holds the cell; each later test can only withdraw the permission.
void EnemySamurai::CheckMovableArea(const glm::vec3& at) {
    StageFlowBase* flow = Flow();
    engine::RaycastHit hit;
    // A missing probe cannot tell a ledge from the street: no slide that way.
    const MoveCheckCollision* right = rightCheck.Get();
    const glm::vec3 r(at.x + kLaneStep, 0.0f, at.z);
    enableRightMove = right && right->GroundHeight() == 0.0f;
    if (enableRightMove && RayDown({r.x, 10.0f, r.z}, 20.0f, kMaskInvalid, hit)) {
        engine::Log::Debug("Hit InvalidEnemy rightmove!PosX:{}PosZ:{}", r.x, r.z);
        enableRightMove = false;
    }
    if (enableRightMove && flow && flow->IsNinjaLineSet(r)) enableRightMove = false;

    const MoveCheckCollision* left = leftCheck.Get();
    const glm::vec3 l(at.x - kLaneStep, 0.0f, at.z);
    enableLeftMove = left && left->GroundHeight() == 0.0f;
    if (enableLeftMove && RayDown({l.x, 10.0f, l.z}, 20.0f, kMaskInvalid, hit)) {
        engine::Log::Debug("Hit InvalidEnemy leftmove!PosX:{}PosZ:{}", l.x, l.z);
        enableLeftMove = false;
    }
    if (enableLeftMove && flow && flow->IsNinjaLineSet(l)) enableLeftMove = false;
}

void EnemySamurai::ChooseMove(const glm::vec3& player, const glm::vec3& at) {
    // Already in the player's lane, so he stays. The decision is spent all the same, because
    // Update has advanced moveChance before this call.
    if (player.x == at.x) return;
    if (player.x < at.x && enableLeftMove) {
        moveLeft = isMoving = true;
        moveTargetPosition = glm::vec3(at.x - kLaneStep, at.y, at.z);
        SetBool(kRightMoveFlag, true);
    } else if (player.x > at.x && enableRightMove) {
        moveRight = isMoving = true;
        moveTargetPosition = glm::vec3(at.x + kLaneStep, at.y, at.z);
        SetBool(kLeftMoveFlag, true);
    } else {
        return;
    }
    // The cells change hands when the slide starts, not when it ends, so no other enemy that
    // checks the target cell picks it in the meantime.
    if (StageFlowBase* flow = Flow()) {
        flow->NinjaLineSetFlag(at, false);
        flow->NinjaLineSetFlag(moveTargetPosition, true);
    }
}

void EnemySamurai::AdvanceSlide(float dt) {
    glm::vec3 p = transform().position();
    if (moveLeft) {
        p.x -= kSlideSpeed * dt;
        // A long frame can carry him past the lane; setting x to the target puts him exactly on
        // it, and errors do not add up over two slides.
        if (p.x <= moveTargetPosition.x) {
            p.x = moveTargetPosition.x;
            isMoving = moveLeft = false;
            SetBool(kRightMoveFlag, false);
        }
    } else if (moveRight) {
        p.x += kSlideSpeed * dt;
        if (p.x >= moveTargetPosition.x) {
            p.x = moveTargetPosition.x;
            isMoving = moveRight = false;
            SetBool(kLeftMoveFlag, false);
        }
    } else {
        // Without a direction no slide could ever finish, and Update would keep returning early;
        // this releases it.
        isMoving = false;
    }
    transform().SetPosition(p);
}

void EnemySamurai::Update() {
    if (IsPaused()) return;
    // Covers a samurai whose PlacementOnStart was not called; he settles on his first unpaused
    // update.
    if (isPlacementMode) {
        Placement();
        isPlacementMode = false;
        return;
    }
    const engine::GameObject* target = targetObj.Get();
    if (!target) return;
    // During a slide neither the decisions nor the slash flag are evaluated, so the flag keeps its
    // last value until he arrives.
    if (isMoving) {
        AdvanceSlide(engine::Time::deltaTime());
        return;
    }
    const glm::vec3 P = target->transform().position();
    const glm::vec3 E = transform().position();
    // Positive while the player has yet to reach him, since the player advances along +z.
    const float diff = E.z - P.z;
    // moveChance goes from 0 to 1 to 2 and never back, so each decision is made at most once, and
    // the second in a later frame than the first. An adjust of 5 makes the first one wait until
    // the player is 5 units nearer than kFirstDecision.
    if (diff < kFirstDecision - firstMoveAdjust && moveChance == 0) {
        moveChance = 1;
        CheckMovableArea(E);
        ChooseMove(P, E);
    } else if (diff < kSecondDecision - secondMoveAdjust && moveChance == 1) {
        moveChance = 2;
        CheckMovableArea(E);
        ChooseMove(P, E);
    }
    const float distance = glm::length(glm::vec2(P.x - E.x, P.z - E.z));
    const NinjaPlayer* player = playerObj.Get();
    const bool dead = player && player->IsDead();
    // Written on each frame without a slide, so the flag drops as soon as the player passes him,
    // leaves the reach or dies. Distance is measured in the ground plane and ignores height.
    SetBool(kSlashFlag, P.z < E.z && kReachMin < distance && distance < kReachMax && !dead);
}

// Reached through the message name registered in Reflect, so renaming it there cuts off whoever
// sends it. The katana object stays active until KatanaCollisionOff is called.
void EnemySamurai::KatanaCollisionOn() {
    if (engine::GameObject* k = katanaColObj.Get()) k->SetActive(true);
}

void EnemySamurai::KatanaCollisionOff() {
    if (engine::GameObject* k = katanaColObj.Get()) k->SetActive(false);
}

}  // namespace edo
