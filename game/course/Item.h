#pragma once
// A pickup's show once the ninja's body has touched it: the idle motion stops, the pickup jumps
// up, shrinks while it rises, rides just ahead of the ninja and vanishes when it has fallen back
// to where it lay. The ninja's contact rules give the pickup's effect; this only plays the show.
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace engine {
class Collider;
}

namespace edo {

class Item : public engine::Component {
public:
    static constexpr float GRAVITY = -33.0f;
    static constexpr float kJumpSpeed = 10.0f;
    static constexpr float kShrinkPerSecond = 1.6f;
    static constexpr float kAheadOfPlayer = 0.5f;

    engine::Ref<engine::GameObject> parentObj;
    float itemAccelY = 0.0f;
    glm::vec3 stdPos{0.0f};

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool IsGeted() const { return mTaken; }

    static void Reflect(engine::TypeBuilder<Item>& b) { b.Field("itemAccelY", &Item::itemAccelY); }

private:
    // The touch volumes go quiet once the show runs: the pickup rides along the ninja's body,
    // and a contact that ends and begins again on the way must not hand out the item twice.
    void SilenceTouchVolumes();

    bool mTaken = false;
    bool mSilenced = false;
    std::vector<engine::Collider*> mScratch;
};

}  // namespace edo
