// The ninja's reactions to its own trigger contacts with tagged volumes.
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/player/NinjaPlayer.h"
#include "game/player/NinjaPlayerNames.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

namespace {

// Counters that only count: the last group of a contact's beginning.
int* CountedOnly(NinjaPlayer& n, const std::string& tag) {
    // Each tag counted here is lowered again when the contact ends, through CountedOnExit or, for
    // Map_one and Map_two, in OnTriggerExit itself. A tag added here without that counterpart
    // would leave its counter above 0 until Respawn.
    if (tag == "Right_Jump") {
        engine::Log::Debug("coll RightJump");
        return &n.collisionCountRightJump;
    }
    if (tag == "Left_Jump") return &n.collisionCountLeftJump;
    if (tag == "Right_Wall") return &n.collisionCountRightWall;
    if (tag == "Left_Wall") return &n.collisionCountLeftWall;
    if (tag == "Left_Fall_Jump") return &n.collisionCountLeftFallJump;
    if (tag == "Right_Fall_Jump") return &n.collisionCountRightFallJump;
    if (tag == "Limit_Left_Fall_Jump") return &n.collisionCountLimitLeftFallJump;
    if (tag == "Limit_Right_Fall_Jump") return &n.collisionCountLimitRightFallJump;
    if (tag == "Map_two_Jump") return &n.collisionCountMapTwoJump;
    if (tag == "Map_one") return &n.collisionCountMapOne;
    if (tag == "Map_two") return &n.collisionCountMapTwo;
    if (tag == "Next_Map_One") return &n.collisionCountNextMapOne;
    if (tag == "Next_Map_Two") return &n.collisionCountNextMapTwo;
    if (tag == "WaterEscapeArea") return &n.collisionCountWaterEscapeArea;
    if (tag == "LimitWaterStart") return &n.collisionCountLimitWaterStart;
    if (tag == "Gate") return &n.collisionCountGate;
    return nullptr;
}

// Counters lowered with a floor at 0 and a log when a contact end had no counted beginning.
int* CountedOnExit(NinjaPlayer& n, const std::string& tag) {
    // Hurosiki, Hook, Wall and WaterDead are raised in the first group of OnTriggerEnter, where
    // they also trigger a reaction, so they have no entry in CountedOnly.
    if (tag == "Hurosiki") return &n.collisionCountHurosiki;
    if (tag == "Hook") return &n.collisionCountHook;
    if (tag == "Right_Jump") {
        engine::Log::Debug("coll end RightJump");
        return &n.collisionCountRightJump;
    }
    if (tag == "Left_Jump") return &n.collisionCountLeftJump;
    if (tag == "Right_Wall") return &n.collisionCountRightWall;
    if (tag == "Left_Wall") return &n.collisionCountLeftWall;
    if (tag == "Wall") return &n.collisionCountWall;
    if (tag == "Right_Fall_Jump") return &n.collisionCountRightFallJump;
    if (tag == "Left_Fall_Jump") return &n.collisionCountLeftFallJump;
    if (tag == "Limit_Right_Fall_Jump") return &n.collisionCountLimitRightFallJump;
    if (tag == "Limit_Left_Fall_Jump") return &n.collisionCountLimitLeftFallJump;
    if (tag == "Map_two_Jump") return &n.collisionCountMapTwoJump;
    if (tag == "Next_Map_One") return &n.collisionCountNextMapOne;
    if (tag == "Next_Map_Two") return &n.collisionCountNextMapTwo;
    if (tag == "WaterEscapeArea") return &n.collisionCountWaterEscapeArea;
    if (tag == "LimitWaterStart") return &n.collisionCountLimitWaterStart;
    if (tag == "WaterDead") return &n.collisionCountWaterDead;
    if (tag == "Gate") return &n.collisionCountGate;
    return nullptr;
}

}  // namespace

// One tag runs through four groups in order, and a dead ninja starts no contact at all. Some
// volumes act at once, while others only set a bit in ReserveFlag; while any bit is set,
// UpdateFlick drops the player's input.
void NinjaPlayer::OnTriggerEnter(engine::Collider& other) {
    if (isDead) return;
    const std::string& tag = other.tag();

    // First group: the first matching tag acts.
    if (tag == "Hurosiki") {
        ++collisionCountHurosiki;
        // Next_Map_Two is tested before Next_Map_One, so inside both volumes the contact is
        // counted and nothing else happens.
        if (collisionCountNextMapTwo != 0) {
        } else if (collisionCountNextMapOne != 0) {
            engine::Log::Debug("Fall_Jump Two");
            // While accelY is still positive the contact is counted but starts no second hop.
            if (accelY <= 0.0f) {
                // The running actions end before the hop starts because EndSlash can clear
                // isMoving, which StartHop then sets again. In the reverse order the hop could
                // begin with the ninja marked as free.
                EndJump();
                EndRunningClipActions();
                EndSlash();
                SetBool(ninja::JumpFlag, true);
                PlayState(ninja::StateHop);
                StartHop();
            }
        } else if (!isHurosikiJump && hurosikiCount >= 1) {
            ReserveFlag |= ReserveHurosikiJump;
        }
    } else if (tag == "FallDead") {
        // A lane change in progress passes over the pit; a finished one does not protect.
        if (collisionCountLeftFallJump <= 0 && collisionCountRightFallJump <= 0 &&
            !LaneChangeRunning() && !GetBool(ninja::FlyFlag))
            ReserveFlag |= ReserveFallDead;
    } else if (tag == "Katana") {
        KatanaHit();
    } else if (tag == "Wall") {
        ++collisionCountWall;
        // A ninja in the middle of a move is spared for now; OnTriggerStay repeats this test, so
        // the slam follows if the move ends while the wall is still touched.
        if (!isMoving) SlamIntoWall();
    } else if (tag == "Hook") {
        ++collisionCountHook;
        if (!isHookJump && hookCount >= 1) ReserveFlag |= ReserveHookJump;
    } else if (tag == "WaterDead") {
        ++collisionCountWaterDead;
        // Touching the water counts only when accelY is not positive and no escape area is
        // overlapped. A contact turned down here is tried again by OnTriggerStay.
        if (!isWaterMove && collisionCountWaterEscapeArea == 0 && accelY <= 0.0f)
            WaterDeadContact();
    } else if (tag == "WaterStart") {
        if (!isWaterMove && collisionCountLimitWaterStart == 0 && mizugumoCount >= 1)
            StartWaterFromBank();
    } else if (tag == "WaterEnd") {
        if (isWaterMove && !isWaterMoveEnd) EndWaterMove();
    } else if (tag == "Fall_Jump") {
        // Both next-map volumes suppress this hop. Inside Next_Map_One it is the Hurosiki contact
        // above that can start one.
        if (!isMoving && collisionCountNextMapOne == 0 && collisionCountNextMapTwo == 0) {
            engine::Log::Debug("Fall_Jump");
            SetBool(ninja::JumpFlag, true);
            StartHop();
        }
    }

    // Second group.
    if (tag == "Dart" && !isDead) DartHit(other.gameObject());

    // Third group: pickups.
    const bool onigiri = tag == "ItemOnigiri";
    const bool hyorou = tag == "ItemHyorou";
    const bool itemHook = tag == "ItemHook";
    const bool itemHurosiki = tag == "ItemHurosiki";
    const bool itemMizugumo = tag == "ItemMizugumo";
    if (onigiri || hyorou || itemHook || itemHurosiki || itemMizugumo) {
        PlaySE(ninja::SoundNames().GetItem);
        // A dart can take the last life during a move, and the death is then only reserved, with
        // isDead still false. Without this test, life 10 less 20 gives -10, and an onigiri would
        // lift it back to 10 before the death starts. The sound plays either way.
        if (ninjaLife >= 1) {
            if (onigiri)
                ninjaLife = std::min(ninjaLife + 20, ninjaLifeMax);
            else if (hyorou)
                ninjaLife = ninjaLifeMax;
            else if (itemHook)
                AddKaginawa();
            else if (itemHurosiki)
                AddHurosiki();
            else
                AddMizugumo();
        }
    }

    // Last group: independent counters.
    if (int* c = CountedOnly(*this, tag)) ++*c;
}

// Repeats the reactions that a move, a rise or a water state may have blocked when the contact
// began. It raises no counters, so a long contact still counts as one.
void NinjaPlayer::OnTriggerStay(engine::Collider& other) {
    if (isDead) return;
    // Respawn clears isDead, so that test alone would not stop an old contact from killing the
    // ninja again while the respawn is still running. With no stage flow, contacts are handled as
    // usual.
    if (StageFlowBase* flow = StageFlowBase::Instance(); flow && flow->RespawnIsDuringExecution())
        return;
    const std::string& tag = other.tag();
    if (tag == "Wall") {
        if (!isMoving) SlamIntoWall();
    } else if (tag == "WaterDead") {
        if (!isWaterMove && !isWaterDead && collisionCountWaterEscapeArea == 0 && accelY <= 0.0f)
            WaterDeadContact();
    } else if (tag == "WaterEnd") {
        if (isWaterMove && !isWaterMoveEnd) EndWaterMove();
    }
}

// There is no isDead test here: a volume left after death must still lower the count it raised in
// life.
void NinjaPlayer::OnTriggerExit(engine::Collider& other) {
    const std::string& tag = other.tag();
    if (tag == "Map_one") {
        // These two counters stop at 0 silently, without the log used for the others.
        collisionCountMapOne = std::max(collisionCountMapOne - 1, 0);
        return;
    }
    if (tag == "Map_two") {
        collisionCountMapTwo = std::max(collisionCountMapTwo - 1, 0);
        return;
    }
    if (int* c = CountedOnExit(*this, tag)) {
        // An end without a counted beginning occurs when the volume was entered while dead, or
        // when Respawn zeroed the counters during the overlap. The count then goes from 0 to -1
        // and is put back to 0, so the next real contact reads as 1.
        if (--*c < 0) {
            engine::Log::Debug("coll end too exit");
            *c = 0;
        }
    }
}

// Sets up a jump straight up (direction 8) at half of JUMPACCEL, after a short wait. It touches
// neither the animator flag nor the clip, so callers set what they need beforehand.
void NinjaPlayer::StartHop() {
    isMoving = true;
    isHalfJump = true;
    motionChangeWait = 0.16499999f;
    accelY = JUMPACCEL * 0.5f;
    movingDirection = 8;
}

// With at least one mizugumo the fall turns into water walking; with none it is a water death.
void NinjaPlayer::WaterDeadContact() {
    if (mizugumoCount >= 1)
        StartWaterFromFall();
    else
        StartWaterDead();
}

}  // namespace edo
