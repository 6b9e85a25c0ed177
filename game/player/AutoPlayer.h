#pragma once
// A bot that plays the ninja: each frame it reads the course ahead in the ninja's lane and the
// lanes beside it through physics queries against the course's tagged volumes, and flicks
// through the input injector as a player would, so a recording of its run replays without it.
// It changes lane away from what cannot be passed (high walls, faces too high to climb, water,
// gaps too long to jump) and jumps over pits, short water and low walls. It fights as a player
// does, from what is drawn: it bats away darts, bottles and buckets flying at it with a front
// slash, cuts an enemy ninja in its lane or the next with a front or side slash, keeps out of the
// lane of a samurai it cannot jump over and of bombs' blasts, as if they were walls; it jumps a
// samurai's cut. It reads nothing of the ninja but its position, whether it is dead and the life
// the display shows. Its flicks arrive frames later and a lane change takes whole frames, so every
// reach it judges is counted in frames of the frame's length: a lane change never ends against a
// face the ninja has to jump at.
#include <glm/glm.hpp>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace edo {

class NinjaPlayer;

class AutoPlayer : public engine::Component {
public:
    // The course's layers (content/blocks/README.md).
    int wallLayer = 13;
    int groundLayer = 14;
    int deepWaterLayer = 16;
    // How far ahead the course is read, and how near a blocker makes the bot leave its lane.
    float lookAhead = 14.0f;
    float dodgeDistance = 7.5f;
    // Game seconds between flicks, so that one is never sent while the last may be pending; a
    // lane change's next flick follows as soon as it has ended, if that is sooner.
    float flickInterval = 0.35f;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<AutoPlayer>& b);

    // What the bot read of one lane ahead of the ninja; distances along the run from the
    // ninja, kNone when there is nothing.
    struct LaneView {
        float blocker = kNone;    // nearest thing that can neither be run nor jumped through
        float water = kNone;      // nearest water
        float jumpStart = kNone;  // the nearest stretch one jump clears (pits, water, low walls)
        float jumpEnd = kNone;
        float ownJump = kNone;    // the face the ninja will jump at by itself
        float runUpFace = kNone;  // the nearest face it runs up, or just passed, beside it
        bool enterable = false;   // the cell beside the ninja can be moved into
        bool climbs = false;      // and it is higher than the ninja's floor
    };
    static constexpr float kNone = 1e9f;
    LaneView ReadLane(const glm::vec3& ninja, float laneX) const;

    // What the bot sees of the enemies and their throws this frame.
    enum class Sight : uint8_t { Thrown, Bomb, Blast, Ninja, Samurai };
    struct Seen {
        Sight kind;
        glm::vec3 position;
    };
    static constexpr size_t kMaxSeen = 96;

private:
    enum class Cell : uint8_t { Floor, Pit, Water, Wall, Nothing };
    // What a ray from above meets at (x, z), and the height it meets it at.
    Cell ProbeDown(const glm::vec3& ninja, float x, float z, float& top) const;
    // Whether the course refuses a lane change to that side (-1 left, 1 right) from here.
    bool SideWalled(const glm::vec3& ninja, int side) const;
    void Flick(glm::vec2 delta, float wait);
    // Where a bomb now at `at` comes down, judged from where it was a frame ago.
    bool BombLanding(const glm::vec3& at, const glm::vec3& ninja, glm::vec3& landing) const;
    // Gathers what is drawn of the enemies and their throws near the ninja.
    void Look(const glm::vec3& ninja);
    // The slash (direction code 1, 2 or 3) that meets what comes at the ninja now, or 0.
    int SlashFor(const glm::vec3& ninja) const;
    // Whether a gate's beam hangs over the lane between those distances ahead.
    bool GateOver(const glm::vec3& ninja, float laneX, float start, float end) const;
    // How near ahead in that lane an enemy makes it as closed as a wall.
    float EnemyBlocker(const glm::vec3& ninja, float laneX) const;
    float JumpLength(const glm::vec3& ninja) const;
    // How far the ninja runs before a flick sent now arrives, and before a lane change asked
    // for now ends: frames of the frame's length, so four times as far at 30 as at 120.
    float DeliveryRun() const;
    static float MoveEndRun(float frameTime);
    // The run two lane changes in a row take.
    static float PassRoom(float frameTime);

    engine::Ref<NinjaPlayer> mNinja;
    float mWait = 0.0f;
    // The last flick was a lane change from this x, not yet seen under way.
    bool mSideFlick = false;
    float mFlickX = 0.0f;
    float mLastY = 0.0f;
    bool mDeadSeen = false;
    int mLastLife = 0;
    uint32_t mWallMask = 0;
    uint32_t mDownMask = 0;
    Seen mSeen[kMaxSeen];
    size_t mSeenCount = 0;
    // Bombs in flight this frame and the last, to tell where each comes down.
    static constexpr size_t kMaxBombs = 16;
    glm::vec3 mBombs[kMaxBombs];
    glm::vec3 mLastBombs[kMaxBombs];
    size_t mBombCount = 0;
    size_t mLastBombCount = 0;
};

}  // namespace edo
