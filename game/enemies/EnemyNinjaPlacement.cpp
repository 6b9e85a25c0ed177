// Where an enemy ninja settles: the first usable spot from where the lap's placement created
// it, walking across the lanes and forward along +z, on raised floor, a bridge or the ground
// for the plain and yellow ninja, under water for the blue one.
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/enemies/EnemyNinja.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

namespace {

// Far more candidates than any course can refuse (five blocks hold 960 cells); reaching it
// means the scene around the ninja is broken, and the ninja stays where the search stopped
// rather than hanging the lap's start-up.
constexpr int kPlacementSearchLimit = 8192;
// One full pass over a block: six lanes of 32 rows of 2 units.
constexpr int kAoSearchLimit = 6 * 32;

bool Occupied(const glm::vec3& p) {
    const StageFlowBase* flow = StageFlowBase::Instance();
    return flow && flow->IsNinjaLineSet(p);
}

}  // namespace

void EnemyNinja::Placement() {
    glm::vec3 c = transform().position();
    glm::vec3 settled = glm::vec3(c.x, 0.0f, c.z);
    bool found = false;
    for (int n = 0; n < kPlacementSearchLimit && !found; ++n) {
        c.y = 0.0f;
        bool raised = false;
        float probe = 0.0f;
        const char* floorTag = nullptr;
        if (RayDownHitsTag(glm::vec3(c.x, 6.5f, c.z), 1.0f, "Map_two")) {
            raised = true;
            c.y = kFloorTwo;
            probe = 6.5f;
            floorTag = "Map_two";
        } else if (RayDownHitsTag(glm::vec3(c.x, 3.5f, c.z), 1.0f, "Map_one")) {
            raised = true;
            c.y = kFloorOne;
            probe = 3.5f;
            floorTag = "Map_one";
        }
        bool groundBlocked = false;
        bool standBlocked = false;
        if (raised) {
            // The floor must reach a unit before and after the spot, or the ninja would stand
            // on its edge: try two units on in the same lane.
            if (!RayDownHitsTag(glm::vec3(c.x, probe, c.z - 1.0f), 1.0f, floorTag) ||
                !RayDownHitsTag(glm::vec3(c.x, probe, c.z + 1.0f), 1.0f, floorTag)) {
                c.z += 2.0f;
                continue;
            }
            groundBlocked = true;
            standBlocked = false;
        } else {
            engine::RaycastHit ground;
            groundBlocked =
                RowBlocked(c.z) && !RayDown(glm::vec3(c.x, 10.0f, c.z), 20.0f, kMaskGround, ground);
            standBlocked = true;
        }

        engine::RaycastHit hit;
        if (RayDown(glm::vec3(c.x, 10.0f, c.z), 20.0f, kMaskInvalid, hit)) {
            const engine::Transform* parent = hit.transform()->parent();
            if (parent && IsItemTag(parent->gameObject()->tag())) {
                engine::Log::Debug("Hit Item!PosX:{}PosZ:{}", c.x, c.z);
                groundBlocked = standBlocked = true;
            } else if (IsRaisedFloorTag(hit.collider->tag())) {
            } else {
                engine::RaycastHit surface;
                const bool onSurface =
                    RayDown(glm::vec3(c.x, 10.0f, c.z), 20.0f, kMaskGround, surface);
                if (onSurface && surface.collider->CompareTag("Bridge")) {
                    c.y = kBridgeHeight;
                    groundBlocked = true;
                    standBlocked = false;
                } else if (onSurface && !IsRaisedFloorTag(surface.collider->tag())) {
                } else {
                    engine::Log::Debug("Hit InvalidEnemy!PosX:{}PosZ:{}", c.x, c.z);
                    groundBlocked = standBlocked = true;
                }
            }
        }

        const bool occupied = Occupied(c);
        if (!occupied && !groundBlocked) {
            settled = glm::vec3(c.x, 0.0f, c.z);
            found = true;
        } else if (!occupied && !standBlocked) {
            settled = c;
            found = true;
        } else {
            c = NextLane(c, checkPlacementReverse);
            settled = glm::vec3(c.x, 0.0f, c.z);
        }
    }
    if (!found) engine::Log::Debug("EnemyNinja.Placement: no usable spot; stopped at z {}", c.z);
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->NinjaLineSetFlag(settled, true);
    transform().SetPosition(settled);
}

void EnemyNinja::PlacementAo() {
    const glm::vec3 start = transform().position();
    glm::vec3 c(start.x, 0.0f, start.z);
    const float blockStart = 64.0f * static_cast<float>(static_cast<int>(start.z) / 64);
    const float blockEnd = blockStart + 64.0f;
    bool found = false;
    // One full pass over the block's lanes and rows finds every water cell there is; a block
    // without free water would otherwise keep the lap from ever starting.
    for (int n = 0; n < kAoSearchLimit; ++n) {
        engine::RaycastHit hit;
        if (RayDown(glm::vec3(c.x, 5.0f, c.z), 40.0f, kMaskWater, hit) && !Occupied(c)) {
            found = true;
            break;
        }
        const glm::vec3 next = NextLane(c, checkPlacementReverse);
        const bool wrapped = next.z != c.z;
        c = next;
        // At the block end z is already the next block's first row.
        if (wrapped && c.z >= blockEnd) c.z = blockStart;
    }
    if (!found) {
        engine::Log::Debug(
            "EnemyNinja.PlacementAo: no free water in the block at z {}; stays where it was "
            "created",
            blockStart);
        c = glm::vec3(start.x, 0.0f, start.z);
    }
    const glm::vec3 settled(c.x, -2.5f, c.z);
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->NinjaLineSetFlag(settled, true);
    transform().SetPosition(settled);
}

}  // namespace edo
