/*
 * Flies a thrown object toward the player: Start takes the first aim, Update steers, moves and
 * ends the flight, and OnTriggerEnter turns it away when a collider tagged Slash touches it. They
 * work together through direction, which Update moves along, and isHorming, which lets Update
 * rewrite it. Once a slash clears that flag, direction keeps the value set there.
 */
#include "game/enemies/ThrownObject.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"
#include "game/enemies/EnemyBase.h"

namespace edo {

glm::vec3 ThrownObject::AimDirection(const glm::vec3& from, const glm::vec3& player,
                                     float aimOffset) {
    // With the thrower at z 20, the player at z 17 and an offset of 5, the aim of 22 is cut to 19,
    // so the throw still heads toward -z.
    const float aimZ = std::min(player.z + aimOffset, from.z - 1.0f);
    const glm::vec3 to = glm::vec3(player.x, player.y + 1.2f, aimZ) - from;
    const float len = glm::length(to);
    return len > 0.0f ? to / len : glm::vec3(0.0f, 0.0f, -1.0f);
}

void ThrownObject::Start() {
    engine::GameObject* target = EnemyBase::FindPlayerObject();
    targetObj = target;
    startPos = transform().position();
    if (target) direction = AimDirection(startPos, target->transform().position(), mAimOffset);
    isHorming = true;
}

void ThrownObject::Update() {
    if (EnemyBase::IsPaused()) return;
    const float dt = engine::Time::deltaTime();
    glm::vec3 q = transform().position();
    if (isHorming)
        if (const engine::GameObject* target = targetObj.Get()) {
            const glm::vec3 p = target->transform().position();
            // Steering needs more than 6 units of z between the two; nearer than that the last
            // direction is kept and the flight is straight.
            if (q.z > p.z + 6.0f) {
                const glm::vec3 to = glm::vec3(p.x, p.y + 1.3f, p.z + 3.0f) - q;
                const float len = glm::length(to);
                if (len > 0.0f) direction = to / len;
            }
        }
    q += direction * kSpeed * dt;
    transform().SetPosition(q);
    if (transform().childCount() > 0)
        transform().GetChild(0)->Rotate(glm::vec3(0.0f, 1000.0f * dt, 0.0f));
    engine::RaycastHit hit;
    // The ray looks half a unit ahead from the new position. Returning on a hit keeps the distance
    // check below from asking for a second Destroy.
    if (engine::Physics::Raycast(q, direction, 0.5f, EnemyBase::kMaskGround, hit) &&
        EnemyBase::IsRaisedFloorTag(hit.collider->tag())) {
        engine::World::Get().Destroy(gameObject());
        return;
    }
    // Straight-line distance from the start, not the length of the path flown.
    moveDistance = glm::length(q - startPos);
    if (moveDistance > kMaxDistance) engine::World::Get().Destroy(gameObject());
}

void ThrownObject::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Slash")) return;
    isHorming = false;
    // Not normalised: batted away up, to +x and forward at about 17 units per second.
    direction = glm::vec3(1.0f, 1.0f, 1.0f);
    if (Game* game = Game::IsAlive() ? Game::Instance() : nullptr)
        game->SetNowScore(std::min(game->NowScore() + kSlashScore, 9999));
    if (SoundManager* sound = SoundManager::IsAlive() ? SoundManager::Instance() : nullptr)
        sound->PlaySE(mSlashSound);
}

}  // namespace edo
