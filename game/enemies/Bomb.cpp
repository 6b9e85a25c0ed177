/*
 * Flies a thrown bomb from launch to its end. Start fixes the aim and the launch point once, and
 * Update then adds gravity to that straight course without looking at the target again. Landing
 * and a slash both end in Explode, which leaves the burst object behind and removes the bomb.
 */
#include "game/enemies/Bomb.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/SoundManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/ThrownObject.h"

namespace edo {

void Bomb::Reflect(engine::TypeBuilder<Bomb>& b) {
    b.Field("direction", &Bomb::direction)
        .Field("startPos", &Bomb::startPos)
        .Field("moveDistance", &Bomb::moveDistance)
        .Field("accelY", &Bomb::accelY)
        .Field("burstObj", &Bomb::burstObj);
}

void Bomb::Start() {
    engine::GameObject* target = EnemyBase::FindPlayerObject();
    targetObj = target;
    startPos = transform().position();
    if (target)
        direction =
            ThrownObject::AimDirection(startPos, target->transform().position(), kAimOffset);
    accelY = 10.0f;
}

void Bomb::Update() {
    if (EnemyBase::IsPaused()) return;
    const float dt = engine::Time::deltaTime();
    const float v = accelY;
    accelY = v + GRAVITY * dt;
    glm::vec3 q = transform().position();
    q.x += direction.x * kSpeed * dt;
    // The last two terms equal the new accelY times dt. In a first frame of 0.02 s, accelY falls
    // from 10 to 9.34 and they add 0.2 - 0.0132 = 0.1868.
    q.y += direction.y * kSpeed * dt + v * dt + GRAVITY * dt * dt;
    q.z += direction.z * kSpeed * dt;
    transform().SetPosition(q);
    if (transform().childCount() > 0)
        transform().GetChild(0)->Rotate(glm::vec3(-500.0f * dt, 0.0f, 0.0f));
    engine::RaycastHit hit;
    const bool hitFloor =
        engine::Physics::Raycast(q, direction, 0.5f, EnemyBase::kMaskGround, hit) &&
        EnemyBase::IsRaisedFloorTag(hit.collider->tag());
    if (hitFloor || q.y <= 0.0f) {
        Explode(q);
        if (SoundManager* sound = SoundManager::IsAlive() ? SoundManager::Instance() : nullptr)
            sound->PlaySE("Bomb");
        return;
    }
    moveDistance = glm::length(q - startPos);
    // A bomb that gets too far from its launch point vanishes with no burst and no sound.
    if (moveDistance > kMaxDistance) engine::World::Get().Destroy(gameObject());
}

void Bomb::Explode(const glm::vec3& at) {
    if (burstObj) engine::World::Get().Instantiate(burstObj, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    engine::World::Get().Destroy(gameObject());
}

void Bomb::OnTriggerEnter(engine::Collider& other) {
    // A bomb already being destroyed ignores the slash, otherwise it could leave a second burst.
    if (!other.CompareTag("Slash") || gameObject()->isDestroying()) return;
    Explode(transform().position());
}

}  // namespace edo
