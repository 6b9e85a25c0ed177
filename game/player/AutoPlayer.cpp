#include "game/player/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Physics.h"
#include "game/core/Game.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/Burst.h"
#include "game/enemies/EnemyNinja.h"
#include "game/enemies/EnemySamurai.h"
#include "game/enemies/ThrownObject.h"
#include "game/player/NinjaPlayer.h"

namespace edo {

namespace {

// The course's frame (content/blocks/README.md): six lanes 4 apart, centred from x = -10.
constexpr float kFirstLaneX = -10.0f;
constexpr float kLaneWidth = 4.0f;
constexpr int kLaneCount = 6;
// The ninja's run and jump, in units and game seconds.
constexpr float kRunSpeed = 6.0f;
constexpr float kFullJump = 6.0f;
constexpr float kHalfJump = 3.0f;
constexpr float kTakeOffDelay = 0.165f;
// A lane change steps across at this speed, by whole frames.
constexpr float kSideSpeed = 36.0f;
// A frame at 30 frames per second at the stages' time scale, the longest the bot plans for.
constexpr float kLongFrame = 0.025f;
// A press and its release reach the ninja two frames after the bot asks for them.
constexpr float kDeliveryFrames = 2.0f;
// Walls up to this high are jumped; a face up to a level high rising from the street is run up
// (the ninja jumps by itself there).
constexpr float kLowWallHeight = 1.5f;
constexpr float kLevelStep = 3.3f;
// The ninja's own jump at a low wall leaves early: it clears the wall and little behind it.
constexpr float kAutoJumpClears = 1.5f;
// The ninja jumps by itself when a wall face is this near ahead and nothing is met a level up.
constexpr float kAutoJumpReach = 4.2f;
constexpr float kAutoJumpHighRay = 3.5f;
constexpr float kAutoJumpHighRayLength = 8.0f;
// After landing it needs this much floor before anything it must jump or avoid.
constexpr float kLandingRoom = 2.5f;
// The ninja's body reaches this far along the run each way, and its contacts are those of the
// last physics step, this many game seconds apart.
constexpr float kBodyHalf = 0.4f;
constexpr float kPhysicsStep = 0.02f;
// A refused lane change plays a feint this long, and no flick is taken meanwhile.
constexpr float kFeintTime = 0.3f;
// Half the ninja's body along the run, with a little to spare.
constexpr float kFootHalf = 0.6f;
// Ground is read this much further than walls: the ninja's own double hop lands far ahead.
constexpr float kGroundBeyond = 10.0f;
// A lane change asked for now is judged by the ninja's side markers this far along, and a
// wall's marker reaches half a row before and after the wall.
constexpr float kSideReach = 2.2f;
constexpr float kSideBehind = 1.0f;
constexpr float kSample = 0.5f;
// Down probes start above the highest roof.
constexpr float kProbeTop = 7.0f;
constexpr float kFlickPixels = 120.0f;
// A flick straight down slashes to the front, down and to a side slashes to that side.
constexpr float kSlashFlickSide = 0.6f;
// The sword's reach along the run (the ninja's "Slash" volume), and how long a slash keeps the
// ninja busy: the clip's length.
constexpr float kSlashNear = 0.1f;
constexpr float kSlashFar = 2.7f;
constexpr float kSlashTime = 0.3f;
// Darts, bottles and buckets fly at 10 units a second; the ninja runs into them.
constexpr float kThrownSpeed = 10.0f;
// A thrown thing this far across from the ninja's middle meets its body (0.4 half-width, the
// thrown thing's 0.35 radius), or will: it was aimed at the ninja.
constexpr float kThrownHits = 1.3f;
constexpr float kThrownRadius = 0.35f;
// The enemy ninja's body reaches this far along the run each way.
constexpr float kEnemyHalfDepth = 0.6f;
// The samurai's cut reaches this far in front of him; a blast this far round its middle; a bomb
// A bomb in flight is left alone: slashing it sets it off at the sword.
constexpr float kKatanaReach = 3.0f;
constexpr float kBlastReach = 1.4f;
// A samurai on a bridge stands this much above the street the ninja runs up onto it from.
constexpr float kSamuraiBelow = 1.5f;
// Enemies beyond this are not looked at.
constexpr float kSightRange = 40.0f;
constexpr uint32_t kDeathFlag = engine::Animator::StringToHash("DeathFlag");

// Ray hits of one query, reused so that reading the course allocates nothing once warm.
std::vector<engine::RaycastHit>& Hits() {
    static std::vector<engine::RaycastHit> hits = [] {
        std::vector<engine::RaycastHit> v;
        v.reserve(64);
        return v;
    }();
    return hits;
}

std::vector<engine::Collider*>& Overlaps() {
    static std::vector<engine::Collider*> found = [] {
        std::vector<engine::Collider*> v;
        v.reserve(32);
        return v;
    }();
    return found;
}

}  // namespace

bool AutoPlayer::SideWalled(const glm::vec3& ninja, int side) const {
    // The course marks the cells whose neighbour refuses a lane change; the ninja reads the
    // marker it stands in when the flick arrives, frames ahead of where it is now, as its body
    // met it at the last physics step, which may lie a step of run behind.
    const float behind = kBodyHalf + kRunSpeed * kPhysicsStep + 0.1f;
    const float ahead = kBodyHalf + std::max(0.6f, DeliveryRun() + 0.3f);
    const glm::vec3 centre(ninja.x, ninja.y + 0.9f, ninja.z + (ahead - behind) * 0.5f);
    const glm::vec3 half(0.4f, 0.9f, (ahead + behind) * 0.5f);
    std::vector<engine::Collider*>& found = Overlaps();
    engine::Physics::OverlapBox(centre, half, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                1u << engine::Physics::kIgnoreRaycastLayer, found);
    const char* tag = side > 0 ? "Right_Wall" : "Left_Wall";
    return std::any_of(found.begin(), found.end(),
                       [tag](const engine::Collider* c) { return c && c->CompareTag(tag); });
}

bool AutoPlayer::BombLanding(const glm::vec3& at, const glm::vec3& ninja,
                             glm::vec3& landing) const {
    const float frameTime = engine::Time::deltaTime();
    if (frameTime <= 0.0f) return false;
    // The same bomb a frame ago: the nearest within a frame's flight.
    const float reach = (Bomb::kSpeed + 15.0f) * frameTime;
    const glm::vec3* before = nullptr;
    float best = reach * reach;
    for (size_t i = 0; i < mLastBombCount; ++i) {
        const glm::vec3 d = mLastBombs[i] - at;
        const float d2 = glm::dot(d, d);
        if (d2 < best) {
            best = d2;
            before = &mLastBombs[i];
        }
    }
    if (!before) return false;
    const glm::vec3 v = (at - *before) / frameTime;
    // It falls under the bombs' gravity to the floor the ninja runs on.
    const float drop = std::max(0.0f, at.y - ninja.y);
    const float t = (v.y + std::sqrt(v.y * v.y + 2.0f * -Bomb::GRAVITY * drop)) / -Bomb::GRAVITY;
    landing = glm::vec3(at.x + v.x * t, ninja.y, at.z + v.z * t);
    return true;
}

void AutoPlayer::Look(const glm::vec3& ninja) {
    mSeenCount = 0;
    mLastBombCount = mBombCount;
    for (size_t i = 0; i < mBombCount; ++i)
        mLastBombs[i] = mBombs[i];
    mBombCount = 0;
    if (!engine::World::exists()) return;
    auto add = [&](Sight kind, const glm::vec3& position) {
        if (mSeenCount < kMaxSeen && std::fabs(position.z - ninja.z) < kSightRange)
            mSeen[mSeenCount++] = {kind, position};
    };
    // Enemies and their throws are objects of their own at the scene's root.
    for (engine::GameObject* go : engine::World::Get().objects()) {
        if (go->transform().parent() || !go->activeInHierarchy()) continue;
        for (engine::Component* c : go->components()) {
            const glm::vec3 at = go->transform().position();
            if (dynamic_cast<ThrownObject*>(c)) {
                add(Sight::Thrown, at);
            } else if (dynamic_cast<Bomb*>(c)) {
                // Where it comes down, from how it moved since the last frame: a blast there.
                if (mBombCount < kMaxBombs) mBombs[mBombCount++] = at;
                glm::vec3 landing;
                if (BombLanding(at, ninja, landing)) add(Sight::Blast, landing);
            } else if (dynamic_cast<Burst*>(c)) {
                add(Sight::Blast, at);
            } else if (dynamic_cast<EnemySamurai*>(c)) {
                add(Sight::Samurai, at);
            } else if (dynamic_cast<EnemyNinja*>(c)) {
                // A ninja already struck shows it, falling; cutting it again does nothing.
                const engine::Animator* a = go->GetComponentInChildren<engine::Animator>();
                if (!a || !a->GetBool(kDeathFlag)) add(Sight::Ninja, at);
            }
        }
    }
}

int AutoPlayer::SlashFor(const glm::vec3& ninja) const {
    const float frameTime = engine::Time::deltaTime();
    // The slash swings when the flick arrives and the sword is out a frame after.
    const float delay = (kDeliveryFrames + 1.0f) * frameTime;
    for (size_t i = 0; i < mSeenCount; ++i) {
        const Seen& s = mSeen[i];
        const float dz = s.position.z - ninja.z;
        const float dx = s.position.x - ninja.x;
        if (s.kind == Sight::Thrown) {
            // Only what flies at the ninja's body; a thing batted away flies up and off.
            if (std::fabs(dx) > kThrownHits || s.position.y < ninja.y - 0.5f ||
                s.position.y > ninja.y + 2.3f || dz < kSlashNear)
                continue;
            const float at = dz - (kThrownSpeed + kRunSpeed) * delay;
            if (at < kSlashFar + kThrownRadius - 0.2f) return 2;
        } else if (s.kind == Sight::Ninja) {
            // Cut for the tool it carries: from the side in the next lane, from the front in
            // the ninja's own. Where it stands when the ninja comes depends on where the ninja
            // was at the moments it chose its moves, so either way it is worth the same.
            const bool own = std::fabs(dx) < 1.0f;
            if ((!own && std::fabs(std::fabs(dx) - kLaneWidth) > 1.0f) ||
                std::fabs(s.position.y - ninja.y) > 1.5f)
                continue;
            const float at = dz - kRunSpeed * delay;
            if (at > kSlashNear - kEnemyHalfDepth + 0.3f && at < kSlashFar + kEnemyHalfDepth - 0.6f)
                return own ? 2 : (dx > 0.0f ? 3 : 1);
        }
    }
    return 0;
}

float AutoPlayer::EnemyBlocker(const glm::vec3& ninja, float laneX) const {
    float nearest = kNone;
    for (size_t i = 0; i < mSeenCount; ++i) {
        const Seen& s = mSeen[i];
        const float dz = s.position.z - ninja.z;
        // Across the lane: a samurai on his way to the next lane already counts for both.
        const float across = std::fabs(s.position.x - laneX);
        if (s.kind == Sight::Samurai) {
            // He cuts only ahead of himself, and only while the ninja is before him; from below
            // his floor the ninja cannot jump over the cut.
            if (across < 2.5f && dz > 0.0f && ninja.y + kSamuraiBelow < s.position.y)
                nearest = std::min(nearest, dz - kKatanaReach - 0.5f);
        } else if (s.kind == Sight::Blast) {
            // A blast nearer than a lane change takes is run through: dodging it then only
            // adds a risk to the hurt. So is one met on a raised level, where a lane change is
            // a jump off or onto a level.
            const float edge = dz - kBlastReach - 0.5f;
            if (across < kBlastReach + 1.0f && edge > MoveEndRun(kLongFrame) &&
                ninja.y < kLowWallHeight)
                nearest = std::min(nearest, edge);
        }
    }
    return nearest == kNone ? kNone : std::max(0.0f, nearest);
}

bool AutoPlayer::GateOver(const glm::vec3& ninja, float laneX, float start, float end) const {
    // From the take-off, up to a full jump before the cut, to its end, at the height the top of
    // the jump passes.
    const float from = start - kFullJump * 0.5f;
    const glm::vec3 centre(laneX, ninja.y + 2.7f, ninja.z + (from + end) * 0.5f);
    const glm::vec3 half(0.4f, 0.8f, (end - from) * 0.5f);
    std::vector<engine::Collider*>& found = Overlaps();
    engine::Physics::OverlapBox(centre, half, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                1u << engine::Physics::kIgnoreRaycastLayer, found);
    return std::any_of(found.begin(), found.end(),
                       [](const engine::Collider* c) { return c && c->CompareTag("Gate"); });
}

void AutoPlayer::Reflect(engine::TypeBuilder<AutoPlayer>& b) {
    b.Field("wallLayer", &AutoPlayer::wallLayer)
        .Field("groundLayer", &AutoPlayer::groundLayer)
        .Field("deepWaterLayer", &AutoPlayer::deepWaterLayer)
        .Field("lookAhead", &AutoPlayer::lookAhead)
        .Field("dodgeDistance", &AutoPlayer::dodgeDistance)
        .Field("flickInterval", &AutoPlayer::flickInterval);
}

void AutoPlayer::Start() {
    mNinja = gameObject()->GetComponent<NinjaPlayer>();
    mWallMask = 1u << wallLayer;
    mDownMask = mWallMask | (1u << groundLayer) | (1u << deepWaterLayer);
    mLastY = transform().position().y;
    engine::Log::Debug("AutoPlayer: playing {}", mNinja ? "the ninja" : "nothing (no NinjaPlayer)");
}

AutoPlayer::Cell AutoPlayer::ProbeDown(const glm::vec3& ninja, float x, float z, float& top) const {
    engine::RaycastHit hit;
    const glm::vec3 origin(x, ninja.y + kProbeTop, z);
    top = 0.0f;
    if (!engine::Physics::Raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), ninja.y + kProbeTop + 1.0f,
                                  mDownMask, hit) ||
        !hit.collider)
        return Cell::Nothing;
    top = hit.point.y;
    const engine::Collider& c = *hit.collider;
    if (c.CompareTag("FallDead")) return Cell::Pit;
    if (c.CompareTag("WaterDead")) return Cell::Water;
    if (c.CompareTag("Wall")) return Cell::Wall;
    return Cell::Floor;
}

float AutoPlayer::DeliveryRun() const {
    return kRunSpeed * kDeliveryFrames * engine::Time::deltaTime();
}

float AutoPlayer::MoveEndRun(float frameTime) {
    if (frameTime <= 0.0f) return 0.0f;
    // The ninja steps across by whole frames.
    const float frames = kDeliveryFrames + std::ceil(kLaneWidth / (kSideSpeed * frameTime));
    return kRunSpeed * frames * frameTime;
}

float AutoPlayer::PassRoom(float frameTime) {
    // Planned for the longest frame played, so that the way round starts at the same place
    // whatever the frame rate.
    const float planFrame = std::max(frameTime, kLongFrame);
    return 2.0f * (MoveEndRun(planFrame) + kRunSpeed * planFrame) + 1.0f;
}

float AutoPlayer::JumpLength(const glm::vec3& ninja) const {
    // From a raised level the ninja only half jumps.
    return ninja.y > 2.0f ? kHalfJump : kFullJump;
}

AutoPlayer::LaneView AutoPlayer::ReadLane(const glm::vec3& ninja, float laneX) const {
    LaneView v;
    // What a jump has to clear: low walls and runs of pit or water, as stretches ahead.
    struct Stretch {
        float start, end;
        bool lowWall;
    };
    std::array<Stretch, 12> stretches{};
    size_t count = 0;
    auto add = [&](float start, float end, bool lowWall) {
        if (count < stretches.size()) stretches[count++] = {start, end, lowWall};
    };

    // Walls and faces, from just behind the ninja so that one beside it counts too.
    std::vector<engine::RaycastHit>& hits = Hits();
    const float back = 1.5f;
    engine::Physics::RaycastAll(glm::vec3(laneX, ninja.y + 0.6f, ninja.z - back),
                                glm::vec3(0.0f, 0.0f, 1.0f), lookAhead + back, mWallMask, hits);
    bool sideClear = true;
    // The nearest face ahead the ninja jumps at by itself, and whether anything a level up
    // stops that jump.
    float autoFace = kNone;
    float autoFaceEnd = kNone;
    float nearestHigh = kNone;
    for (const engine::RaycastHit& h : hits) {
        if (!h.collider || !h.collider->CompareTag("Wall")) continue;
        const engine::Aabb b = h.collider->bounds();
        const float d = b.min.z - ninja.z;
        // Judged by the volume's own extents: the course's walls stand on their floor.
        if (b.max.y <= ninja.y + 0.3f) continue;
        const float height = b.max.y - b.min.y;
        const bool low = height <= kLowWallHeight;
        const bool runUp = !low && height <= kLevelStep && ninja.y < 1.5f && b.min.y < 1.5f;
        // The ninja refuses a lane change beside any wall, low ones too (its side markers).
        if (d < kSideReach && b.max.z > ninja.z - kSideBehind && !runUp) sideClear = false;
        if (d < 0.0f) continue;
        if (b.max.y > kAutoJumpHighRay && b.min.y < kAutoJumpHighRay && !runUp)
            nearestHigh = std::min(nearestHigh, d);
        if (runUp && d > -kFootHalf - 0.2f) v.runUpFace = std::min(v.runUpFace, d);
        if ((low || runUp) && d < autoFace) {
            autoFace = d;
            autoFaceEnd = b.max.z - ninja.z;
        }
        if (low)
            add(d, b.max.z - ninja.z, true);
        else if (!runUp)
            v.blocker = std::min(v.blocker, d);
    }

    // The ground, sample by sample.
    float runStart = kNone;
    for (float d = kSample; d <= lookAhead + kGroundBeyond + kSample * 0.5f; d += kSample) {
        float top = 0.0f;
        const Cell c = ProbeDown(ninja, laneX, ninja.z + d, top);
        const bool gap = c == Cell::Pit || c == Cell::Water;
        if (c == Cell::Water) v.water = std::min(v.water, d - kSample * 0.5f);
        if (gap && runStart == kNone) runStart = d - kSample * 0.5f;
        if (!gap && runStart != kNone) {
            add(runStart, d - kSample * 0.5f, false);
            runStart = kNone;
        }
    }
    // A run past what was read is taken as too long to jump.
    if (runStart != kNone) add(runStart, kNone, false);
    // A samurai's cut, from his floor or above it, is jumped like a pit: the top of a full jump
    // passes over the sword's reach, unless a gate's beam over the way stops the jump rising.
    for (size_t i = 0; i < mSeenCount; ++i) {
        const Seen& s = mSeen[i];
        const float dz = s.position.z - ninja.z;
        if (s.kind != Sight::Samurai || std::fabs(s.position.x - laneX) >= 2.5f || dz <= 0.0f)
            continue;
        const float start = std::max(0.0f, dz - kKatanaReach - kBodyHalf - 0.1f);
        const float end = dz - 0.1f;
        if (ninja.y + kSamuraiBelow >= s.position.y && !GateOver(ninja, laneX, start, end))
            add(start, end, false);
        else
            v.blocker = std::min(v.blocker, std::max(0.0f, dz - kKatanaReach - 0.5f));
    }

    // The ninja looks a level up as the face comes into reach, and only that far: a wall beyond
    // does not stop its jump.
    const bool highAhead =
        nearestHigh < std::max(0.0f, autoFace - kAutoJumpReach) + kAutoJumpHighRayLength;
    // The ninja's own jump at a face leaves whatever the bot does, as soon as the face is in
    // reach, and the face seen again while it rises makes it hop once more as it lands. Both
    // landings, and the floor it runs on after the second, must be free of gaps.
    if (autoFace != kNone && !highAhead) {
        const float run = kRunSpeed * kTakeOffDelay;
        const float firstLanding = std::max(0.0f, autoFace - kAutoJumpReach) + run + kFullJump;
        const float secondTakeOff = firstLanding + run;
        const float secondLanding = secondTakeOff + JumpLength(ninja);
        v.ownJump = autoFace;
        for (size_t i = 0; i < count; ++i) {
            const Stretch& s = stretches[i];
            if (s.lowWall || s.end <= autoFaceEnd) continue;
            const bool spoilsFirst =
                s.start < secondTakeOff + kFootHalf && s.end > firstLanding - kFootHalf;
            const bool spoilsSecond =
                s.start < secondLanding + kLandingRoom && s.end > secondLanding - kFootHalf;
            if (spoilsFirst || spoilsSecond)
                v.blocker = std::min(v.blocker, std::max(0.0f, autoFace - kAutoJumpReach));
        }
    }

    // The first stretch and those too close behind it to land between make one jump.
    std::sort(stretches.begin(), stretches.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Stretch& a, const Stretch& b) { return a.start < b.start; });
    if (count > 0) {
        v.jumpStart = stretches[0].start;
        v.jumpEnd = stretches[0].end;
        for (size_t i = 1; i < count && stretches[i].start <= v.jumpEnd + 1.5f; ++i)
            v.jumpEnd = std::max(v.jumpEnd, stretches[i].end);
        const float length = v.jumpEnd - v.jumpStart;
        // The ninja jumps a low wall by itself, too early to clear more behind it.
        const bool tooLong =
            stretches[0].lowWall ? length > kAutoJumpClears : length > JumpLength(ninja) - 0.75f;
        if (tooLong) v.blocker = std::min(v.blocker, v.jumpStart);
    }

    v.blocker = std::min(v.blocker, EnemyBlocker(ninja, laneX));

    // The cell beside the ninja: floor, no more than a level up or down, no wall in it.
    bool floorBeside = true;
    for (float d : {-0.5f, 0.5f, 1.5f}) {
        float top = 0.0f;
        const Cell c = ProbeDown(ninja, laneX, ninja.z + d, top);
        if (c == Cell::Pit || c == Cell::Water || c == Cell::Wall ||
            std::fabs(top - ninja.y) > kLevelStep)
            floorBeside = false;
        if (c == Cell::Floor && top > ninja.y + 1.0f) v.climbs = true;
    }
    // A lane change that ends against a run-up face slams the ninja into it: it jumps there by
    // itself only once it stands still in the lane, and only the frame after.
    const bool faceInTheWay =
        v.runUpFace < MoveEndRun(engine::Time::deltaTime()) + kFootHalf + 0.2f;
    v.enterable = sideClear && floorBeside && !faceInTheWay && v.jumpStart > 2.0f;
    return v;
}

void AutoPlayer::Flick(glm::vec2 delta, float wait) {
    const char* what =
        delta.y < 0.0f
            ? (delta.x > 0.0f ? "slash right" : (delta.x < 0.0f ? "slash left" : "slash"))
            : (delta.x > 0.0f ? "right" : (delta.x < 0.0f ? "left" : "jump"));
    engine::Log::Debug("AutoPlayer: {} at z {:.1f}", what, transform().position().z);
    const glm::vec2 centre(static_cast<float>(engine::Input::screenWidth()) * 0.5f,
                           static_cast<float>(engine::Input::screenHeight()) * 0.5f);
    engine::InputInjector::Swipe(centre - delta * 0.5f, centre + delta * 0.5f);
    mWait = wait;
}

void AutoPlayer::Update() {
    NinjaPlayer* ninja = mNinja.Get();
    if (!ninja) return;
    const float frameTime = engine::Time::deltaTime();
    mWait -= frameTime;
    const glm::vec3 body = ninja->transform().position();
    const bool airborne = std::fabs(body.y - mLastY) > 1e-3f;
    mLastY = body.y;
    // The display's life: where the ninja is hurt is what balancing a course needs to know.
    const int life = ninja->NinjaLife();
    if (life < mLastLife)
        engine::Log::Debug("AutoPlayer: hurt at x {:.1f} y {:.1f} z {:.1f}, life {}", body.x,
                           body.y, body.z, life);
    mLastLife = life;
    if (ninja->IsDead()) {
        // Where a run ends is what a course's check needs to know.
        if (!mDeadSeen)
            engine::Log::Debug("AutoPlayer: the ninja died at x {:.1f} y {:.1f} z {:.1f}, score {}",
                               body.x, body.y, body.z,
                               Game::IsAlive() ? Game::Instance()->NowScore() : 0);
        mDeadSeen = true;
        mWait = std::max(mWait, flickInterval);
        return;
    }
    mDeadSeen = false;
    // Every frame, so that a bomb's flight is seen from frame to frame.
    Look(body);
    if (mWait <= 0.0f && mSideFlick) {
        // A lane change that never began was refused: the feint keeps the ninja busy a while.
        mSideFlick = false;
        if (std::fabs(body.x - mFlickX) < 0.1f) {
            engine::Log::Debug("AutoPlayer: the lane change at z {:.1f} was refused", body.z);
            mWait = kFeintTime;
            return;
        }
    }
    if (mWait > 0.0f || airborne || engine::InputInjector::busy() ||
        body.z >= NinjaPlayer::GoalRunningStartZ)
        return;
    const int lane = std::clamp(static_cast<int>(std::lround((body.x - kFirstLaneX) / kLaneWidth)),
                                0, kLaneCount - 1);
    const float laneX = kFirstLaneX + kLaneWidth * static_cast<float>(lane);
    // Still on the way to a lane.
    if (std::fabs(body.x - laneX) > 0.25f) return;
    // Heights are taken from the course's floor under the ninja, not from where its body is.
    glm::vec3 p = body;
    float floor = 0.0f;
    if (ProbeDown(body, laneX, body.z, floor) == Cell::Floor) {
        // At the top of a jump the body stands still for a frame; above its floor it is still
        // in the air.
        if (body.y > floor + 0.05f) return;
        p.y = floor;
    }

    const LaneView here = ReadLane(p, laneX);
    // A lane with nothing to jump beats a jump: the ninja's own hops can spoil a jump's timing.
    auto avoid = [](const LaneView& v) { return std::min({v.blocker, v.water, v.jumpStart}); };
    const float danger = avoid(here);
    // A slash keeps the ninja busy a moment, and what the course asks meanwhile waits: a lane
    // change the course will soon want is made first, and a slash is only swung with room left
    // after it for the lane changes or the jump the course asks.
    const float slashRun = kRunSpeed * (kSlashTime + (kDeliveryFrames + 1.0f) * frameTime);
    const float jumpLead = kRunSpeed * kTakeOffDelay + DeliveryRun() + 3.0f;
    const int slash = here.ownJump > slashRun + kAutoJumpReach + 1.0f &&
                              std::min(here.jumpStart, here.water) > slashRun + jumpLead
                          ? SlashFor(body)
                          : 0;
    const bool slashFits = slash != 0 && here.blocker > slashRun + PassRoom(frameTime);
    // The next flick may follow as soon as the lane change it asks for has ended.
    const float moveWait =
        std::min(flickInterval, (MoveEndRun(frameTime) + kRunSpeed * frameTime) / kRunSpeed);
    // A lane two away is worth making for when the lane between gives room to pass through it,
    // so the way round is started early enough for both changes.
    const float passRoom = PassRoom(frameTime);
    // Flicks sent while the ninja takes its own jump at a low wall or a face are lost.
    const bool ownJumpComing = here.ownJump < kAutoJumpReach + DeliveryRun();
    if (danger < dodgeDistance + passRoom + (slash != 0 ? slashRun : 0.0f) && !ownJumpComing) {
        auto laneView = [&](int k) {
            return ReadLane(p, kFirstLaneX + kLaneWidth * static_cast<float>(k));
        };
        // One lane change to a lane with room beats two: near the danger any lane with more
        // room will do, farther off only one as clear as a lane two away would be. A side jump
        // up onto a raised lane comes last: the block's side holds the ninja back until it is
        // above it, by an amount that depends on the frame.
        int best = 0;
        float bestRoom = danger + 0.5f;
        int twice = 0;
        float twiceRoom = 0.0f;
        int climb = 0;
        float climbRoom = bestRoom;
        for (int side : {-1, 1}) {
            const int k = lane + side;
            if (k < 0 || k >= kLaneCount || SideWalled(body, side)) continue;
            const LaneView there = laneView(k);
            if (!there.enterable) continue;
            // A lane closed too soon to leave again is no way out, unless this one closes sooner.
            if (there.blocker < passRoom && there.blocker <= here.blocker) continue;
            const float room = avoid(there);
            const float wanted = danger < dodgeDistance ? 0.0f : danger + passRoom;
            if (there.climbs) {
                if (room > std::max(climbRoom, wanted)) {
                    climbRoom = room;
                    climb = side;
                }
            } else if (room > std::max(bestRoom, wanted)) {
                bestRoom = room;
                best = side;
            }
            const int far = k + side;
            // Only for what cannot be jumped: a jump beats two lane changes.
            if (here.blocker >= dodgeDistance + passRoom || room < passRoom || far < 0 ||
                far >= kLaneCount)
                continue;
            const float farRoom = avoid(laneView(far));
            if (farRoom > danger + passRoom && std::min(room, farRoom) > twiceRoom) {
                twiceRoom = std::min(room, farRoom);
                twice = side;
            }
        }
        // A level lane that closes too soon to leave again is worse than climbing to room.
        if (best != 0 && bestRoom < passRoom && climb != 0 && climbRoom > bestRoom) best = climb;
        if (best == 0) best = twice;
        if (best == 0) best = climb;
        if (best != 0) {
            Flick({kFlickPixels * static_cast<float>(best), 0.0f}, moveWait);
            mSideFlick = true;
            mFlickX = body.x;
            return;
        }
    }

    if (slashFits) {
        const float side = slash == 1 ? -1.0f : (slash == 3 ? 1.0f : 0.0f);
        Flick({kFlickPixels * kSlashFlickSide * side, -kFlickPixels},
              kSlashTime + kDeliveryFrames * frameTime);
        return;
    }
    if (here.jumpStart == kNone || here.jumpEnd == kNone) return;
    // A jump asked for while the ninja's own one is under way is kept for its landing.
    if (here.ownJump <= here.jumpStart + 0.01f) return;
    const float jump = JumpLength(p);
    const float length = here.jumpEnd - here.jumpStart;
    if (length > jump - 0.75f) return;
    // Take off as early as the landing still clears it: on the ground now, the ninja may be
    // carried into the air by a hop of its own a moment later.
    // The margin keeps the ninja's body (0.4 each way) off both edges.
    const float before = std::clamp(jump - length - 1.1f, 0.7f, 3.0f);
    const float lead = kRunSpeed * kTakeOffDelay + DeliveryRun();
    if (here.jumpStart > before + lead) return;
    // A jump taken late, as a samurai's cut is reached, must still come down on floor.
    const float landing = lead + jump;
    for (float d : {landing - kFootHalf, landing, landing + kFootHalf}) {
        float top = 0.0f;
        const Cell c = ProbeDown(p, laneX, p.z + d, top);
        if (c == Cell::Pit || c == Cell::Water) return;
    }
    Flick({0.0f, kFlickPixels}, flickInterval + jump / kRunSpeed * 0.9f);
}

}  // namespace edo
