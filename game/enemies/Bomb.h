#pragma once
// The bomb a yellow ninja throws: aimed like a dart but flying a ballistic arc without homing;
// it bursts when it lands, meets a raised floor or is slashed.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Registry.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace edo {

class Bomb : public engine::Component {
public:
    static constexpr float GRAVITY = -33.0f;
    static constexpr float kSpeed = 10.0f;
    static constexpr float kAimOffset = 7.0f;
    static constexpr float kMaxDistance = 30.0f;

    glm::vec3 direction{0.0f, 0.0f, -1.0f};
    glm::vec3 startPos{0.0f};
    float moveDistance = 0.0f;
    engine::Ref<engine::GameObject> targetObj;
    float accelY = 0.0f;
    engine::PrefabRef burstObj;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    static void Reflect(engine::TypeBuilder<Bomb>& b);

private:
    void Explode(const glm::vec3& at);
};

}  // namespace edo
