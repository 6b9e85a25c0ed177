/*
 * Turns the inherited contact counters into one ground height each frame, with an eased lift for
 * bridges kept apart from it. While the game is paused both values hold.
 */
#include "game/player/GroundHeightGetter.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Game.h"

namespace edo {

void GroundHeightGetter::Reflect(engine::TypeBuilder<GroundHeightGetter>& b) {
    b.Field("groundHeight", &GroundHeightGetter::groundHeight)
        .Field("bridgeAdjust", &GroundHeightGetter::bridgeAdjust);
    ReflectCounters(b);
}

void GroundHeightGetter::Start() {
    // Caches the game object once, so the per-frame pause test never searches or logs.
    if (engine::World::Get().FindObjectOfType<Game>()) Game::Instance();
}

void GroundHeightGetter::Update() {
    Game* game = Game::IsAlive() ? Game::Instance() : nullptr;
    if (game && game->IsPause()) return;
    const float step = 5.0f * engine::Time::deltaTime();
    // The order settles overlaps: inside both raised volumes the height is 6, not 3, and a bridge
    // wins over water.
    if (collisionCountMapTwo > 0) {
        groundHeight = 6.0f;
    } else if (collisionCountMapOne > 0) {
        groundHeight = 3.0f;
    } else if (collisionCountBridge >= 1) {
        groundHeight = 0.0f;
        // At 5 per second the full lift takes 0.2 seconds.
        bridgeAdjust = std::min(bridgeAdjust + step, 1.0f);
    } else if (collisionCountWaterDead >= 1 && collisionCountWaterEscapeArea == 0) {
        // A single escape area contact keeps the height at 0 here.
        groundHeight = -1.0f;
    } else {
        groundHeight = 0.0f;
        if (bridgeAdjust > 0.0f) bridgeAdjust = std::max(bridgeAdjust - step, 0.0f);
    }
}

}  // namespace edo
