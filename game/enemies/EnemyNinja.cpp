/*
 * Drives one enemy ninja from its placement to its death. Once settled, Update measures how far
 * ahead of the player he stands on z and spends two decisions, counted in moveChance:
 * CheckMovableArea fills the enable flags and ChooseMove turns them into a slide, a jump or a
 * retreat. From then on isMoving hands each frame to AdvanceMove until the move lands and clears
 * its flag. Between moves he turns to the player and raises the throw flag. The isAo kind skips
 * the area checks and leaps out of the water instead. A trigger contact ends it all through
 * OnTriggerEnter, after which only the popped-out item still moves.
 */
#include "game/enemies/EnemyNinja.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"
#include "game/player/MoveCheckCollision.h"
#include "game/player/NinjaPlayer.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

namespace {

using engine::Animator;

// The hashes are made at compile time, so the per-frame calls hash no strings. Each text has to
// match the animator's parameter or state name exactly.
constexpr uint32_t kThrowFlag = Animator::StringToHash("ThrowFlag");
constexpr uint32_t kJumpFlag = Animator::StringToHash("JumpFlag");
constexpr uint32_t kRightMoveFlag = Animator::StringToHash("RightMoveFlag");
constexpr uint32_t kLeftMoveFlag = Animator::StringToHash("LeftMoveFlag");
constexpr uint32_t kBackMoveFlag = Animator::StringToHash("BackMoveFlag");
constexpr uint32_t kEscapeFlag = Animator::StringToHash("EscapeFlag");
constexpr uint32_t kDeathFlag = Animator::StringToHash("DeathFlag");
constexpr uint32_t kStateJump = Animator::StringToHash("Jump.jump_00");
constexpr uint32_t kStateRightMove = Animator::StringToHash("RightMove.yokoidou_right");
constexpr uint32_t kStateLeftMove = Animator::StringToHash("LeftMove.yokoidou_left");
constexpr uint32_t kStateBackMove = Animator::StringToHash("BackMove.run");
constexpr uint32_t kStateEscape = Animator::StringToHash("Escape.Take 001");
constexpr uint32_t kStateThrow = Animator::StringToHash("Throw.Take 001");
constexpr uint32_t kStateIdle = Animator::StringToHash("Base Layer.Idle");
constexpr uint32_t kStateThrowing = Animator::StringToHash("Throw.throw");
constexpr uint32_t kStateBombThrow = Animator::StringToHash("Throw.bomb_throw");

constexpr float kSlideSpeed = 9.599999f;
constexpr float kFrontJumpSpeed = 7.2f;
constexpr float kSideJumpSpeed = 6.0f;
constexpr float kJumpOverSpeed = 3.6f;
// The first decision comes at most 30 ahead; ten more give the probes a few physics steps to
// find the floors before it.
constexpr float kProbeRange = 40.0f;
// A twentieth of a degree: far below what a turn of the model shows.
constexpr float kFacingStep = 0.05f;

// Accepts either hash, so a constant may be built from a full path such as "Throw.throw" or from a
// bare state name.
bool StateIs(const engine::AnimatorStateInfo& s, uint32_t hash) {
    return s.fullPathHash == hash || s.shortNameHash == hash;
}

// The floor level a height stands on: 0, 3 or 6 (0 for anything outside the three levels).
float FloorLevel(float y) {
    // Half-open ranges, so a level belongs to its own floor: 3.0 gives 3 and 2.9 gives 0. Heights
    // under 0 also give 0, the same as 9 and above.
    if (y >= 0.0f && y < 3.0f) return 0.0f;
    if (y >= 3.0f && y < 6.0f) return 3.0f;
    if (y >= 6.0f && y < 9.0f) return 6.0f;
    return 0.0f;
}

// A missing probe reads as height 0. For a ninja on the level at 3 that fails the comparison with
// his floor and rules the move out; at street level it counts as level ground.
float ProbeHeight(const engine::Ref<MoveCheckCollision>& probe) {
    const MoveCheckCollision* m = probe.Get();
    return m ? m->GroundHeight() : 0.0f;
}

void Show(const engine::Ref<engine::GameObject>& ref, bool on) {
    if (engine::GameObject* go = ref.Get()) go->SetActive(on);
}

// IsAlive is asked before Instance, so with no sound manager alive the call is silent.
void PlaySE(const char* name) {
    if (SoundManager* s = SoundManager::IsAlive() ? SoundManager::Instance() : nullptr)
        s->PlaySE(name);
}

// A downward ray from (x, 10, z), 20 long, on layer 13 meets nothing.
bool ClearOfObstacles(float x, float z) {
    engine::RaycastHit hit;
    return !EnemyBase::RayDown(glm::vec3(x, 10.0f, z), 20.0f, EnemyBase::kMaskInvalid, hit);
}

// Both rays must hit, one unit in front of the spot and one behind it, so a ledge that covers only
// one of the two points is refused. With b = 0 they run from y = 4 down to y = 2, which catches a
// floor at 3.
bool LandingSurface(float x, float b, float z) {
    engine::RaycastHit hit;
    return EnemyBase::RayDown(glm::vec3(x, b + 4.0f, z + 1.0f), 2.0f, EnemyBase::kMaskGround,
                              hit) &&
           EnemyBase::RayDown(glm::vec3(x, b + 4.0f, z - 1.0f), 2.0f, EnemyBase::kMaskGround, hit);
}

}  // namespace

// The state of a move in progress (isMoving, accelY, moveTargetPosition) is not registered,
// whereas isPlacementMode, isDead and moveChance are. The three messages expose the throw handlers
// by name.
void EnemyNinja::Reflect(engine::TypeBuilder<EnemyNinja>& b) {
    b.Field("WATER_SURFACE_HEIGHT", &EnemyNinja::WATER_SURFACE_HEIGHT)
        .Field("mAnimatorBomb", &EnemyNinja::mAnimatorBomb)
        .Field("dartTransform", &EnemyNinja::dartTransform)
        .Field("bombTransform", &EnemyNinja::bombTransform)
        .Field("dartObj", &EnemyNinja::dartObj)
        .Field("inventory", &EnemyNinja::inventory)
        .Field("rightCheck", &EnemyNinja::rightCheck)
        .Field("leftCheck", &EnemyNinja::leftCheck)
        .Field("frontCheck", &EnemyNinja::frontCheck)
        .Field("frontrightCheck", &EnemyNinja::frontrightCheck)
        .Field("frontleftCheck", &EnemyNinja::frontleftCheck)
        .Field("backCheck", &EnemyNinja::backCheck)
        .Field("bambooObj", &EnemyNinja::bambooObj)
        .Field("effectTemplates", &EnemyNinja::effectTemplates)
        .Field("enableRightMove", &EnemyNinja::enableRightMove)
        .Field("enableLeftMove", &EnemyNinja::enableLeftMove)
        .Field("enableFrontJump", &EnemyNinja::enableFrontJump)
        .Field("enableFrontRightJump", &EnemyNinja::enableFrontRightJump)
        .Field("enableFrontLeftJump", &EnemyNinja::enableFrontLeftJump)
        .Field("enableBackMove", &EnemyNinja::enableBackMove)
        .Field("isPlacementMode", &EnemyNinja::isPlacementMode)
        .Field("checkPlacementReverse", &EnemyNinja::checkPlacementReverse)
        .Field("isDead", &EnemyNinja::isDead)
        .Field("moveChance", &EnemyNinja::moveChance)
        .Field("isJumpType", &EnemyNinja::isJumpType)
        .Field("isAo", &EnemyNinja::isAo)
        .Field("isKi", &EnemyNinja::isKi)
        .Field("firstMoveAdjust", &EnemyNinja::firstMoveAdjust)
        .Field("secondMoveAdjust", &EnemyNinja::secondMoveAdjust)
        .Field("throwAdjust", &EnemyNinja::throwAdjust)
        .Message("StartThrow", &EnemyNinja::StartThrow)
        .Message("ReleaseDart", &EnemyNinja::ReleaseDart)
        .Message("EndThrow", &EnemyNinja::EndThrow);
}

void EnemyNinja::PlacementOnStart() {
    if (!isPlacementMode) return;
    Settle();
}

// Reached from PlacementOnStart or from the first Update pass that still finds isPlacementMode
// set. Clearing the flag here makes whichever comes first the only one to place the ninja.
void EnemyNinja::Settle() {
    if (isAo)
        PlacementAo();
    else
        Placement();
    isPlacementMode = false;
}

// Looks up the player and the child objects, then rolls this ninja's character. The rolls
// overwrite whatever inventory, isJumpType and the adjust fields held before.
void EnemyNinja::Start() {
    engine::GameObject* self = gameObject();
    mAnimator = self->GetComponentInChildren<Animator>();
    engine::GameObject* target = FindPlayerObject();
    targetObj = target;
    playerObj = target ? target->GetComponent<NinjaPlayer>() : nullptr;
    // The roll settles two things that must agree: which child object flies out on a slash, chosen
    // below, and what the player is given in OnTriggerEnter. In both places the third item is the
    // fallback.
    inventory = engine::Random::Range(0, 3);
    const char* itemName = inventory == Mizugumo   ? "mizugumo"
                           : inventory == Kaginawa ? "hook"
                                                   : "hurosiki";
    itemObj = FindDescendant(self, itemName);
    recoverObj = FindDescendant(self, "dango");
    meshObj = FindDescendant(self, "EM_ninjya");
    isJumpType = engine::Random::Range(0, 3) == 0;
    // The adjustments are subtracted from the trigger distances in Update, so ninjas don't all
    // react at the same point. A firstMoveAdjust of 4 moves the first decision from 30 to 26
    // units; a secondMoveAdjust of 3 moves the second from 20 to 17.
    firstMoveAdjust = engine::Random::Range(0.0f, 10.0f);
    secondMoveAdjust = engine::Random::Range(0.0f, 5.0f);
    throwAdjust = engine::Random::Range(0.0f, 5.0f);
    // A ninja restored after a respawn does not place itself again, but it still stands in
    // its cell: mark it once, so that the others keep out of it as they did before the death.
    if (!isPlacementMode) SetCell(transform().position(), true);
    ShowProbes(false);
}

void EnemyNinja::ShowProbes(bool on) {
    // Update calls this on nearly every pass, so only a real change goes on to touch the
    // colliders.
    if (on == mProbesOn) return;
    mProbesOn = on;
    for (const engine::Ref<MoveCheckCollision>* probe :
         {&rightCheck, &leftCheck, &frontCheck, &frontrightCheck, &frontleftCheck, &backCheck})
        if (MoveCheckCollision* m = probe->Get())
            // The volume rather than the object: switching a collider keeps the physics'
            // lists at their size, where an object's activation walks its tree anew.
            if (auto* volume = m->gameObject()->GetComponent<engine::Collider>())
                volume->SetEnabled(on);
}

// Marks or frees the cell that other ninjas check before moving. Moves that change cell free the
// old one first and mark the target second, so the mark survives even if both points fall into the
// same cell. Without a stage flow nothing is recorded.
void EnemyNinja::SetCell(const glm::vec3& p, bool on) {
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->NinjaLineSetFlag(p, on);
}

void EnemyNinja::SetAnimBool(uint32_t id, bool on) {
    if (Animator* a = mAnimator.Get()) a->SetBool(id, on);
}

bool EnemyNinja::GetAnimBool(uint32_t id) const {
    const Animator* a = mAnimator.Get();
    return a && a->GetBool(id);
}

void EnemyNinja::PlayState(uint32_t state) {
    if (Animator* a = mAnimator.Get()) a->Play(state, -1);
}

// The order of the early exits matters: the held bomb is handled before the death check so that a
// dead ninja's bomb gets hidden, and a move in progress returns before any new decision can be
// taken.
void EnemyNinja::Update() {
    if (IsPaused()) return;
    if (isPlacementMode) {
        Settle();
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (isKi) UpdateHeldBomb(dt);
    if (isDead) {
        ShowProbes(false);
        UpdateFlyingItem(dt);
        return;
    }
    engine::GameObject* target = targetObj.Get();
    if (!target) return;
    const glm::vec3 p = target->transform().position();
    const glm::vec3 e = transform().position();
    const float diff = e.z - p.z;
    // The probes stay on during a move because a retreat reads backCheck again at the end of each
    // stretch. Standing still, they are needed only until both decisions are spent, when
    // moveChance reaches 2.
    ShowProbes(!isAo && (isMoving || (moveChance < 2 && diff < kProbeRange)));
    if (isMoving) {
        AdvanceMove(dt);
        return;
    }

    if (isAo) {
        // The water ninja has a single decision, 20 units away at most; a firstMoveAdjust of 6
        // brings it down to 14. moveChance is spent even if ChooseMoveAo then starts nothing.
        if (diff < 20.0f - firstMoveAdjust && moveChance == 0) {
            moveChance = 1;
            Show(bambooObj, false);
            ChooseMoveAo(e);
        }
        // The height test limits the dive to a ninja who is up on the surface. Once AdvanceMove
        // has put him at -2.5, he cannot start it again.
        if (isJumpType && diff < 7.0f && !waterJumpDown && e.y >= WATER_SURFACE_HEIGHT) {
            engine::Log::Debug("Ao Ninja Down");
            waterJumpDown = isMoving = true;
            SetAnimBool(kEscapeFlag, true);
            PlayState(kStateEscape);
            moveTargetPosition = glm::vec3(e.x, -2.5f, e.z);
            accelY = 3.0f;
        }
        FacePlayer(e, p);
        return;
    }

    // Each decision counts as used before the area is checked, so a ninja with nowhere to go stays
    // put and does not try again every frame. The second one also waits while the throw flag left
    // by an earlier pass is still up, so that a move does not cut into a throw.
    if (diff < 30.0f - firstMoveAdjust && moveChance == 0) {
        moveChance = 1;
        CheckMovableArea(e);
        ChooseMove(e, p);
    } else if (diff < 20.0f - secondMoveAdjust && moveChance == 1 && !GetAnimBool(kThrowFlag)) {
        moveChance = 2;
        CheckMovableArea(e);
        ChooseMove(e, p);
        return;
    }

    const NinjaPlayer* player = playerObj.Get();
    const bool playerAlive = !(player && player->IsDead());
    // He throws only at a living player who is in front of him, within 5 units sideways, and
    // between 10 and 20 - throwAdjust units away. With throwAdjust = 2 the flag is up from just
    // under 18 down to just over 10, and it drops by itself outside that window.
    const bool throwing = playerAlive && p.x - 5.0f <= e.x && e.x <= p.x + 5.0f && p.z < e.z &&
                          10.0f < diff && diff < 20.0f - throwAdjust;
    SetAnimBool(kThrowFlag, throwing);
    if (Animator* bomb = mAnimatorBomb.Get()) bomb->SetBool(kThrowFlag, throwing);

    // The leap over the player needs exactly the same x, so it happens only in the player's own
    // lane. While jumpOver is set, OnTriggerEnter ignores contacts, so he can pass without being
    // hit or hurting anyone.
    if (isJumpType && e.x == p.x && !jumpOver) {
        const float dx = p.x - e.x, dz = p.z - e.z;
        if (std::sqrt(dx * dx + dz * dz) < 5.0f) {
            jumpOver = isMoving = true;
            SetAnimBool(kJumpFlag, true);
            PlayState(kStateJump);
            moveTargetPosition = glm::vec3(e.x, 0.0f, e.z - 4.0f);
            accelY = 16.0f;
        }
    }
    FacePlayer(e, p);
}

// Turns only the mesh child, never the ninja's own transform. Within 5 units of the player, or
// once the player has passed, the last angle is kept; a retreat sets its own facing and is left
// alone.
void EnemyNinja::FacePlayer(const glm::vec3& e, const glm::vec3& p) {
    engine::GameObject* mesh = meshObj.Get();
    if (!(e.z - p.z > 5.0f) || !mesh || moveBack) return;
    const glm::vec3 to = glm::vec3(p.x, 0.0f, p.z) - e;
    const float len = glm::length(to);
    if (len <= 0.0f) return;
    const float yaw = Game::AxisAngleOnAxisPlane(e, glm::vec3(0.0f, 0.0f, 1.0f), to / len,
                                                 glm::vec3(0.0f, 1.0f, 0.0f));
    if (std::abs(yaw - mFacingYaw) < kFacingStep) return;
    mFacingYaw = yaw;
    mesh->transform().SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
}

// The bomb disappears as soon as the ninja moves or dies. It returns after 0.1 seconds spent in
// the idle or throwing state, and its own animator is then started in the matching state so that
// hand and bomb play together.
void EnemyNinja::UpdateHeldBomb(float dt) {
    engine::GameObject* bomb = bombTransform.Get();
    if (!bomb) return;
    if (isMoving || isDead) {
        bomb->SetActive(false);
        return;
    }
    const Animator* a = mAnimator.Get();
    if (!a || bomb->activeSelf()) return;
    const engine::AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
    const bool idle = StateIs(s, kStateIdle);
    const bool throwing = StateIs(s, kStateThrowing);
    if (!idle && !throwing) return;
    bombDispWait += dt;
    if (bombDispWait < 0.1f) return;
    bombDispWait = 0.0f;
    bomb->SetActive(true);
    // The held bomb's own controller is template content that a ninja may lack.
    if (Animator* held = mAnimatorBomb.Get()) held->Play(idle ? kStateIdle : kStateBombThrow, -1);
}

// Moves the item that pops out at death. It shrinks by 1.6 per second while rising, and the check
// on scale.x stops that before the size reaches zero. When it falls back to the ninja's height it
// is switched off, which also ends this work through the activeSelf test.
void EnemyNinja::UpdateFlyingItem(float dt) {
    engine::GameObject* item = itemObj.Get();
    if (!item || !item->activeSelf()) return;
    engine::Transform& t = item->transform();
    if (itemAccelY > 0.0f) {
        const float s = 1.6f * dt;
        glm::vec3 scale = t.localScale();
        if (scale.x - s > 0.0f) t.SetLocalScale(scale - glm::vec3(s));
    }
    glm::vec3 pos = t.position();
    pos.y = pos.y + itemAccelY * dt + GRAVITY * dt * dt;
    itemAccelY += GRAVITY * dt;
    // It follows the player; with no player it keeps its own z.
    if (engine::GameObject* target = targetObj.Get())
        pos.z = target->transform().position().z + 0.5f;
    t.SetPosition(pos);
    if (pos.y <= transform().position().y && itemAccelY < 0.0f) {
        PlaySE("GetItem");
        itemAccelY = 0.0f;
        item->SetActive(false);
    }
}

// Carries on the one move whose flag is set, testing the flags in a fixed order. All branches work
// on the local copy e, which is written back at the end; the two that return early write it
// themselves first.
void EnemyNinja::AdvanceMove(float dt) {
    glm::vec3 e = transform().position();
    const glm::vec3& t = moveTargetPosition;
    const float nextV = accelY + GRAVITY * dt;
    // Uses the speed from before this frame and adds gravity separately, which comes to nextV *
    // dt. It must therefore run before accelY is set to nextV, or gravity would count twice.
    auto rise = [&] { e.y = e.y + accelY * dt + GRAVITY * dt * dt; };
    // The front jumps land on the target height and stay there.
    auto frontJump = [&]() -> bool {
        rise();
        accelY = nextV;
        bool landed = false;
        // The height counts only while falling, since the ninja also passes it on the way up. If
        // he lands before z is reached, accelY is 0 and the next frame falls and lands again, so
        // landed stays true until z catches up.
        if (nextV < 0.0f && e.y <= t.y) {
            e.y = t.y;
            accelY = 0.0f;
            landed = true;
        }
        e.z = std::max(e.z - kFrontJumpSpeed * dt, t.z);
        return landed && e.z <= t.z;
    };

    if (jumpOver) {
        rise();
        // The speed is held at zero instead of turning negative, so no falling speed builds up.
        // The leap ends when z has covered its 4 units and the rise is over, and the ninja is then
        // switched off for good measure of the move: he does not land again.
        accelY = std::max(nextV, 0.0f);
        e.z = std::max(e.z - kJumpOverSpeed * dt, t.z);
        if (e.z <= t.z && nextV < 0.0f) {
            isMoving = jumpOver = false;
            SetAnimBool(kJumpFlag, false);
            transform().SetPosition(e);
            gameObject()->SetActive(false);
            return;
        }
    } else if (jumpFront) {
        if (frontJump()) {
            isMoving = jumpFront = false;
            SetAnimBool(kJumpFlag, false);
        }
    } else if (jumpFrontLeft) {
        // frontJump has to run every frame, so its result is stored before x is moved. At 6 units
        // per second the 4 units sideways take about 0.67 seconds, longer than the 0.56 seconds
        // for the 4 units of z at 7.2, so x usually finishes after z.
        const bool done = frontJump();
        e.x = std::max(e.x - kSideJumpSpeed * dt, t.x);
        if (done && e.x <= t.x) {
            isMoving = jumpFrontLeft = false;
            SetAnimBool(kJumpFlag, false);
        }
    } else if (jumpFrontRight) {
        const bool done = frontJump();
        e.x = std::min(e.x + kSideJumpSpeed * dt, t.x);
        if (done && e.x >= t.x) {
            isMoving = jumpFrontRight = false;
            SetAnimBool(kJumpFlag, false);
        }
    } else if (moveLeft) {
        e.x -= kSlideSpeed * dt;
        if (e.x <= t.x) {
            e.x = t.x;
            isMoving = moveLeft = false;
            SetAnimBool(kRightMoveFlag, false);
        }
    } else if (moveRight) {
        e.x += kSlideSpeed * dt;
        if (e.x >= t.x) {
            e.x = t.x;
            isMoving = moveRight = false;
            SetAnimBool(kLeftMoveFlag, false);
        }
    } else if (moveBack) {
        // Not 180: the model itself faces +Z, away from the player.
        if (engine::GameObject* mesh = meshObj.Get())
            mesh->transform().SetEulerAngles(glm::vec3(0.0f, 3.1415927f, 0.0f));
        // NaN makes the comparison in FacePlayer false, so the first turn after the retreat is
        // applied whatever the angle.
        mFacingYaw = std::numeric_limits<float>::quiet_NaN();
        e.z += kSlideSpeed * dt;
        if (e.z >= moveTargetPosition.z) {
            engine::RaycastHit hit;
            // At the end of each 2-unit stretch the retreat goes on if the floor behind is still
            // at the same height, the next spot has no obstacle and a raised floor lies 3 units
            // back. A run starting at z = 50 aims for 52, then 54, and so on. The height test is
            // exact, so e.y must sit precisely on its level.
            const bool goOn = ProbeHeight(backCheck) == e.y && ClearOfObstacles(e.x, e.z + 2.0f) &&
                              RayDown(glm::vec3(e.x, e.y + 0.5f, e.z + 3.0f), 1.0f,
                                      engine::Physics::kDefaultRaycastLayers, hit) &&
                              IsRaisedFloorTag(hit.collider->tag());
            if (goOn) {
                moveTargetPosition.z += 2.0f;
                SetCell(e, false);
                SetCell(moveTargetPosition, true);
            } else {
                e.z = moveTargetPosition.z;
                isMoving = moveBack = false;
                SetAnimBool(kBackMoveFlag, false);
            }
        }
    } else if (waterJumpUp) {
        rise();
        accelY = nextV;
        if (accelY < 0.0f && e.y <= t.y) {
            e.y = WATER_SURFACE_HEIGHT;
            accelY = 0.0f;
            isMoving = waterJumpUp = false;
            SetAnimBool(kJumpFlag, false);
            const NinjaPlayer* player = playerObj.Get();
            const engine::GameObject* target = targetObj.Get();
            // Update returns for the isAo kind before it reaches the throw flag, so the throw is
            // started here by playing the state directly, under the same side distance of 5.
            if (target && !(player && player->IsDead())) {
                const glm::vec3 p = target->transform().position();
                if (p.x - 5.0f <= e.x && e.x <= p.x + 5.0f && e.z > p.z) PlayState(kStateThrow);
            }
        }
    } else if (waterJumpDown) {
        rise();
        accelY = nextV;
        if (accelY < 0.0f && e.y <= t.y) {
            e.y = -2.5f;
            accelY = 0.0f;
            transform().SetPosition(e);
            PlayEffect(Underwater);
            isMoving = waterJumpDown = false;
            SetAnimBool(kEscapeFlag, false);
            Show(bambooObj, true);
            return;
        }
    } else {
        // A move flag was cleared from outside: nothing is under way any more.
        isMoving = false;
    }
    transform().SetPosition(e);
}

// Works out which moves are open from where the ninja stands. A slide needs level ground 4 units
// to the side, no obstacle, a free cell and room left in the lanes; a forward jump needs a floor
// exactly 3 higher and a landing surface. With no stage flow, all cells count as free.
void EnemyNinja::CheckMovableArea(const glm::vec3& e) {
    StageFlowBase* flow = StageFlowBase::Instance();
    auto isFree = [flow](float x, float z) {
        return !flow || !flow->IsNinjaLineSet(glm::vec3(x, 0.0f, z));
    };
    const float b = FloorLevel(e.y);

    enableRightMove = false;
    if (ProbeHeight(rightCheck) == b) {
        const bool clear = ClearOfObstacles(e.x + 4.0f, e.z);
        if (!clear)
            engine::Log::Debug("Hit InvalidEnemy rightmove!PosX:{}PosZ:{}", e.x + 4.0f, e.z);
        enableRightMove = clear && isFree(e.x + 4.0f, e.z) && e.x < kLaneMax;
    }
    enableLeftMove = false;
    if (ProbeHeight(leftCheck) == b) {
        const bool clear = ClearOfObstacles(e.x - 4.0f, e.z);
        if (!clear) engine::Log::Debug("Hit InvalidEnemy leftmove!PosX:{}PosZ:{}", e.x - 4.0f, e.z);
        enableLeftMove = clear && isFree(e.x - 4.0f, e.z) && e.x > kLaneMin;
    }
    auto jumpSpot = [&](float x, float z) {
        return ClearOfObstacles(x, z) && isFree(x, z) && LandingSurface(x, b, z);
    };
    enableFrontJump = ProbeHeight(frontCheck) == b + 3.0f && jumpSpot(e.x, e.z - 4.0f);
    enableFrontRightJump = false;
    if (ProbeHeight(frontrightCheck) == b + 3.0f) {
        enableFrontRightJump = jumpSpot(e.x + 4.0f, e.z - 4.0f);
        // A raised floor diagonally ahead rules out the plain slide to that side even when the
        // jump itself is refused. This must come after the slide check above, which would
        // otherwise set the flag again.
        enableRightMove = false;
    }
    enableFrontLeftJump = false;
    if (ProbeHeight(frontleftCheck) == b + 3.0f) {
        enableFrontLeftJump = jumpSpot(e.x - 4.0f, e.z - 4.0f);
        enableLeftMove = false;
    }
    enableBackMove = b >= 3.0f && ProbeHeight(backCheck) == b && jumpSpot(e.x, e.z + 2.0f);
}

// Does nothing unless the ninja is below the surface. x and z stay the same through the leap, so
// the cell marks need no change.
void EnemyNinja::ChooseMoveAo(const glm::vec3& e) {
    if (!(e.y < WATER_SURFACE_HEIGHT)) return;
    waterJumpUp = isMoving = true;
    SetAnimBool(kJumpFlag, true);
    moveTargetPosition = glm::vec3(e.x, WATER_SURFACE_HEIGHT, e.z);
    accelY = 12.0f;
    PlayEffect(Underwater);
}

void EnemyNinja::StartSlide(bool left, const glm::vec3& e) {
    if (left) {
        moveLeft = isMoving = true;
        // The animation names run opposite to the x direction: a slide toward lower x uses the
        // right-move flag and state. AdvanceMove clears the same crossed flag, so the pairs must
        // be changed together.
        SetAnimBool(kRightMoveFlag, true);
        PlayState(kStateRightMove);
        moveTargetPosition = glm::vec3(e.x - 4.0f, e.y, e.z);
    } else {
        moveRight = isMoving = true;
        SetAnimBool(kLeftMoveFlag, true);
        PlayState(kStateLeftMove);
        moveTargetPosition = glm::vec3(e.x + 4.0f, e.y, e.z);
    }
    SetCell(e, false);
    SetCell(moveTargetPosition, true);
}

// flag is the member that selects the branch in AdvanceMove, passed by reference so that the three
// forward jumps can share this setup.
void EnemyNinja::StartJump(bool& flag, const glm::vec3& e, const glm::vec3& target) {
    flag = isMoving = true;
    SetAnimBool(kJumpFlag, true);
    PlayState(kStateJump);
    accelY = 17.0f;
    moveTargetPosition = target;
    SetCell(e, false);
    SetCell(target, true);
}

// An open retreat is tried first, on a random draw. Otherwise the ninja heads for the player's
// lane, and with nothing suitable open he stays where he is.
void EnemyNinja::ChooseMove(const glm::vec3& e, const glm::vec3& p) {
    // The jumps reach the next floor up from the floor the ninja stands on: from a bridge
    // (y = 1) that is the first raised level at 3, not 4.
    const float up = FloorLevel(e.y) + 3.0f;
    if (enableBackMove && engine::Random::Range(0, 2) == 0) {
        moveBack = isMoving = true;
        SetAnimBool(kBackMoveFlag, true);
        PlayState(kStateBackMove);
        moveTargetPosition = glm::vec3(e.x, e.y, e.z + 2.0f);
        SetCell(e, false);
        SetCell(moveTargetPosition, true);
        return;
    }
    if (p.x == e.x) {
        if (enableFrontJump)
            StartJump(jumpFront, e, glm::vec3(e.x, up, e.z - 4.0f));
        else if (enableLeftMove)
            StartSlide(!enableRightMove || engine::Random::Range(0, 2) == 0, e);
        else if (enableRightMove)
            StartSlide(false, e);
    } else if (p.x < e.x) {
        // Slides only if more than one 4-unit lane step separates them. From x = 4 with the player
        // at -4 he slides to 0; with the player at 0 the test 4 > 4 fails, and he can only take
        // the jump that lands in the player's lane.
        if (e.x > p.x + 4.0f && enableLeftMove)
            StartSlide(true, e);
        else if (enableFrontLeftJump)
            StartJump(jumpFrontLeft, e, glm::vec3(e.x - 4.0f, up, e.z - 4.0f));
    } else {
        if (e.x < p.x - 4.0f && enableRightMove)
            StartSlide(false, e);
        else if (enableFrontRightJump)
            StartJump(jumpFrontRight, e, glm::vec3(e.x + 4.0f, up, e.z - 4.0f));
    }
}

// Checks the side distance again, because the player may have changed lanes since the throw began.
// Beyond 5 units nothing is thrown and the hand object stays visible; otherwise it is hidden until
// EndThrow shows it again.
void EnemyNinja::ReleaseDart() {
    const engine::GameObject* target = targetObj.Get();
    engine::GameObject* release = dartTransform.Get();
    if (!target || !release || !dartObj) return;
    const float px = target->transform().position().x;
    const float ex = transform().position().x;
    if (ex > px + 5.0f || ex < px - 5.0f) return;
    // The isKi kind releases its object unrotated, while the others pass on the rotation of the
    // hand.
    const glm::quat rot =
        isKi ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : release->transform().rotation();
    engine::World::Get().Instantiate(dartObj, release->transform().position(), rot);
    release->SetActive(false);
}

void EnemyNinja::EndThrow() {
    Show(dartTransform, true);
}

void EnemyNinja::PlayEffect(EffectType type) {
    const size_t i = static_cast<size_t>(type);
    if (i >= effectTemplates.size() || !effectTemplates[i]) {
        engine::Log::Debug("EnemyNinja: no effect template {}", i);
        return;
    }
    const glm::vec3 e = transform().position();
    engine::World::Get().Instantiate(effectTemplates[i], glm::vec3(e.x, -0.5f, e.z),
                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Handles both a slash and a collision with the player. isDead is set before anything else
// happens, so later contacts cannot score or hand out items a second time.
void EnemyNinja::OnTriggerEnter(engine::Collider& other) {
    const bool slash = other.CompareTag("Slash");
    if (!slash && !other.CompareTag("Player")) return;
    if (jumpOver || isDead) return;
    isDead = true;
    SetAnimBool(kDeathFlag, true);
    if (Animator* a = mAnimator.Get()) a->Play(isAo ? "Death.Take 001" : "Death.death", -1);
    if (slash) {
        PlaySE("Slash");
        // The score stops at 9999: 9997 + 5 is stored as 9999.
        if (Game* game = Game::IsAlive() ? Game::Instance() : nullptr)
            game->SetNowScore(std::min(game->NowScore() + 5, 9999));
        if (engine::GameObject* item = itemObj.Get()) {
            item->SetActive(true);
            itemAccelY = 10.0f;
        }
        if (NinjaPlayer* player = playerObj.Get()) {
            if (inventory == Mizugumo)
                player->AddMizugumo();
            else if (inventory == Kaginawa)
                player->AddKaginawa();
            else
                player->AddHurosiki();
        }
    } else if (!(isAo && transform().position().y < WATER_SURFACE_HEIGHT)) {
        PlaySE("Clash");
        if (engine::GameObject* recover = recoverObj.Get()) {
            // Replacing itemObj lets UpdateFlyingItem animate the recovery item with the same code
            // as the slash reward.
            itemObj = recover;
            recover->SetActive(true);
            itemAccelY = 10.0f;
            if (NinjaPlayer* player = playerObj.Get())
                player->SetNinjaLife(player->NinjaLife() + 10);
        }
    }
    KnockBack();
    StartSequence("DeadTimer", DeadTimer());
}

// Pushes the body back one unit, but only where the floor allows it. On a raised level the same
// level must continue 2 units behind; at any other height, including in the middle of a jump,
// there must be no raised floor there that he would be pushed into. The rays start 0.5 above each
// level and end 0.5 below it.
void EnemyNinja::KnockBack() {
    const glm::vec3 e = transform().position();
    const bool two = RayDownHitsTag(glm::vec3(e.x, 6.5f, e.z + 2.0f), 1.0f, "Map_two");
    const bool one = RayDownHitsTag(glm::vec3(e.x, 3.5f, e.z + 2.0f), 1.0f, "Map_one");
    if (e.y == kFloorTwo) {
        if (two) transform().SetPosition(glm::vec3(e.x, kFloorTwo, e.z + 1.0f));
    } else if (e.y == kFloorOne) {
        if (one) transform().SetPosition(glm::vec3(e.x, kFloorOne, e.z + 1.0f));
    } else if (!two && !one) {
        transform().SetPosition(glm::vec3(e.x, e.y, e.z + 1.0f));
    }
}

// The second of waiting leaves time for the death animation and the flying item, both of which
// need the object to be active.
engine::Sequence EnemyNinja::DeadTimer() {
    co_await engine::WaitSeconds(1.0f);
    gameObject()->SetActive(false);
}

}  // namespace edo
