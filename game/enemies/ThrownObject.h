#pragma once
// What the dart, the sake bottle and the bath bucket share: aimed at the player when thrown,
// they fly straight at 10 units per second, home in until they are close, and fly off when the
// player's sword bats them away. They differ only in how far ahead of the player they aim and
// in the sound of the slash (Dart.h, Tokuri.h, Yuoke.h).
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace edo {

class ThrownObject : public engine::Component {
public:
    static constexpr float kSpeed = 10.0f;
    static constexpr float kMaxDistance = 30.0f;
    static constexpr int kSlashScore = 10;

    glm::vec3 direction{0.0f, 0.0f, -1.0f};
    glm::vec3 startPos{0.0f};
    bool isHorming = false;
    float moveDistance = 0.0f;
    engine::Ref<engine::GameObject> targetObj;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    template <typename T>
    static void ReflectFields(engine::TypeBuilder<T>& b) {
        b.Field("direction", &ThrownObject::direction)
            .Field("startPos", &ThrownObject::startPos)
            .Field("isHorming", &ThrownObject::isHorming)
            .Field("moveDistance", &ThrownObject::moveDistance);
    }

    // The aim point lies `aimOffset` ahead of the player, and always at least a unit nearer the
    // player than the thrower; the direction toward it from `from`, with the player at `player`.
    static glm::vec3 AimDirection(const glm::vec3& from, const glm::vec3& player, float aimOffset);

protected:
    ThrownObject(float aimOffset, const char* slashSound)
        : mAimOffset(aimOffset), mSlashSound(slashSound) {}

private:
    float mAimOffset;
    const char* mSlashSound;
};

}  // namespace edo
