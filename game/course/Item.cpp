#include "game/course/Item.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/Game.h"
#include "game/course/MoveIsland.h"
#include "game/player/NinjaPlayer.h"

namespace edo {

void Item::Start() {
    stdPos = transform().position();
}

void Item::OnTriggerEnter(engine::Collider& other) {
    // Taken once: a second touch during the jump, or after the ninja's object went, does
    // nothing.
    if (mTaken || !other.CompareTag("Player")) return;
    // The ninja's contact rules hear nothing while it is dead: a ninja drifting on after its
    // death must not sweep pickups away without getting them.
    if (const NinjaPlayer* ninja = other.gameObject()->GetComponent<NinjaPlayer>();
        ninja && ninja->IsDead())
        return;
    mTaken = true;
    parentObj = engine::Ref<engine::GameObject>(other.gameObject());
    itemAccelY = kJumpSpeed;
    // The idle bob and turn live on the pickup's root and on its model: all of them stop.
    std::vector<MoveIsland*> movers;
    transform().root()->gameObject()->GetComponentsInChildren(movers, true);
    for (MoveIsland* m : movers)
        m->Stop();
}

void Item::SilenceTouchVolumes() {
    mSilenced = true;
    mScratch.clear();
    gameObject()->GetComponents(mScratch);
    for (engine::Collider* c : mScratch)
        c->SetEnabled(false);
}

void Item::Update() {
    if (!mTaken) return;
    // The volumes go quiet after the physics step that began the contact, so every component
    // that touched it, the ninja's contact rules included, has heard that one beginning.
    if (!mSilenced) SilenceTouchVolumes();

    // The show also runs while the game is paused, at the pace it has in play.
    const Game* game = Game::IsAlive() ? Game::Instance() : nullptr;
    const float dt = game && game->IsPause()
                         ? engine::Time::unscaledDeltaTime() * Game::kPlayTimeScale
                         : engine::Time::deltaTime();
    engine::Transform& root = *transform().root();

    if (itemAccelY > 0.0f) {
        const float s = kShrinkPerSecond * dt;
        const glm::vec3 scale = root.localScale();
        if (scale.x - s > 0.0f) root.SetLocalScale(scale - glm::vec3(s));
    }
    const glm::vec3 p = root.position();
    const float y = p.y + itemAccelY * dt + GRAVITY * dt * dt;
    itemAccelY += GRAVITY * dt;
    // Rides just ahead of the ninja; if the ninja's object is gone it falls where it is.
    const engine::GameObject* player = parentObj.Get();
    const float z = player ? player->transform().position().z + kAheadOfPlayer : p.z;
    root.SetPosition(glm::vec3(p.x, y, z));
    if (y <= stdPos.y && itemAccelY < 0.0f) {
        itemAccelY = 0.0f;
        engine::World::Get().Destroy(root.gameObject());
    }
}

}  // namespace edo
