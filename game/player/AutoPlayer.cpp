#include "game/player/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Registry.h"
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
// A press and its release reach the ninja two frames after the bot asks for them.
constexpr float kDeliveryFrames = 2.0f;
// Walls up to this high are jumped; a face up to a level high rising from the street is run up
// (the ninja jumps by itself there).
constexpr float kLowWallHeight = 1.5f;
constexpr float kLevelStep = 3.3f;
// The ninja's own jump at a low wall leaves early: it clears the wall and little behind it.
constexpr float kAutoJumpClears = 1.5f;
constexpr float kSample = 0.5f;
// Down probes start above the highest roof.
constexpr float kProbeTop = 7.0f;
constexpr float kFlickPixels = 120.0f;

// Ray hits of one query, reused so that reading the course allocates nothing once warm.
std::vector<engine::RaycastHit>& Hits() {
    static std::vector<engine::RaycastHit> hits = [] {
        std::vector<engine::RaycastHit> v;
        v.reserve(64);
        return v;
    }();
    return hits;
}

}  // namespace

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
    for (const engine::RaycastHit& h : hits) {
        if (!h.collider || !h.collider->CompareTag("Wall")) continue;
        const engine::Aabb b = h.collider->bounds();
        const float d = b.min.z - ninja.z;
        // Judged by the volume's own extents: the course's walls stand on their floor.
        if (b.max.y <= ninja.y + 0.3f) continue;
        const float height = b.max.y - b.min.y;
        const bool low = height <= kLowWallHeight;
        const bool runUp = !low && height <= kLevelStep && ninja.y < 1.5f && b.min.y < 1.5f;
        if (d < 1.0f && b.max.z > ninja.z - 1.0f && !low && !runUp) sideClear = false;
        if (d < 0.0f) continue;
        if (low)
            add(d, b.max.z - ninja.z, true);
        else if (!runUp)
            v.blocker = std::min(v.blocker, d);
    }

    // The ground, sample by sample.
    float runStart = kNone;
    for (float d = kSample; d <= lookAhead + kSample * 0.5f; d += kSample) {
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

    // The cell beside the ninja: floor, no more than a level up or down, no wall in it.
    bool floorBeside = true;
    for (float d : {-0.5f, 0.5f, 1.5f}) {
        float top = 0.0f;
        const Cell c = ProbeDown(ninja, laneX, ninja.z + d, top);
        if (c == Cell::Pit || c == Cell::Water || c == Cell::Wall ||
            std::fabs(top - ninja.y) > kLevelStep)
            floorBeside = false;
    }
    v.enterable = sideClear && floorBeside && v.jumpStart > 2.0f;
    return v;
}

void AutoPlayer::Flick(glm::vec2 delta, float wait) {
    engine::Log::Debug("AutoPlayer: {} at z {:.1f}",
                       delta.x > 0.0f ? "right" : (delta.x < 0.0f ? "left" : "jump"),
                       transform().position().z);
    const glm::vec2 centre(static_cast<float>(engine::Input::screenWidth()) * 0.5f,
                           static_cast<float>(engine::Input::screenHeight()) * 0.5f);
    engine::InputInjector::Swipe(centre - delta * 0.5f, centre + delta * 0.5f);
    mWait = wait;
}

void AutoPlayer::Update() {
    NinjaPlayer* ninja = mNinja.Get();
    if (!ninja) return;
    mWait -= engine::Time::deltaTime();
    const glm::vec3 body = ninja->transform().position();
    const bool airborne = std::fabs(body.y - mLastY) > 1e-3f;
    mLastY = body.y;
    if (ninja->IsDead()) {
        mWait = std::max(mWait, flickInterval);
        return;
    }
    if (mWait > 0.0f || airborne || engine::InputInjector::Busy() ||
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
    if (ProbeDown(body, laneX, body.z, floor) == Cell::Floor) p.y = floor;

    const LaneView here = ReadLane(p, laneX);
    // A lane with nothing to jump beats a jump: the ninja's own hops can spoil a jump's timing.
    auto avoid = [](const LaneView& v) { return std::min({v.blocker, v.water, v.jumpStart}); };
    const float danger = avoid(here);
    if (danger < dodgeDistance) {
        int best = 0;
        float bestRoom = danger + 0.5f;
        for (int side : {-1, 1}) {
            const int k = lane + side;
            if (k < 0 || k >= kLaneCount) continue;
            const LaneView there = ReadLane(p, kFirstLaneX + kLaneWidth * static_cast<float>(k));
            if (!there.enterable) continue;
            const float room = avoid(there);
            if (room > bestRoom) {
                bestRoom = room;
                best = side;
            }
        }
        if (best != 0) {
            Flick({kFlickPixels * static_cast<float>(best), 0.0f}, flickInterval);
            return;
        }
    }

    if (here.jumpStart == kNone || here.jumpEnd == kNone) return;
    const float jump = JumpLength(p);
    const float length = here.jumpEnd - here.jumpStart;
    if (length > jump - 0.75f) return;
    // Take off as early as the landing still clears it: on the ground now, the ninja may be
    // carried into the air by a hop of its own a moment later.
    // The margin keeps the ninja's body (0.4 each way) off both edges.
    const float before = std::clamp(jump - length - 1.1f, 0.7f, 3.0f);
    const float lead = kRunSpeed * (kTakeOffDelay + kDeliveryFrames * engine::Time::deltaTime());
    if (here.jumpStart <= before + lead)
        Flick({0.0f, kFlickPixels}, flickInterval + jump / kRunSpeed * 0.9f);
}

}  // namespace edo
