/*
 * Turns the pairs read from scene data into ignored layer collisions once, on awake; later edits
 * to the list have no effect here.
 */
#include "PhysicsSettings.h"

#include <fmt/format.h>

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics.h"

namespace engine {

void PhysicsSettings::Awake() {
    for (const auto& [a, b] : ignore) {
        // SetIgnore uses layers as array index and shift count, so [-1, 4] must not get through.
        if (a < 0 || a >= Physics::kLayerCount || b < 0 || b >= Physics::kLayerCount) {
            // Scene data: a wrong pair counts as a content failure, the others still apply.
            ContentFailures::Report(
                fmt::format("PhysicsSettings on {}: layer pair [{}, {}] is not "
                            "within 0..31",
                            gameObject()->name(), a, b));
            continue;
        }
        Physics::IgnoreLayerCollision(a, b, true);
    }
}

void PhysicsSettings::Reflect(TypeBuilder<PhysicsSettings>& b) {
    // This key must match the one written in scenes.
    b.Field("ignore", &PhysicsSettings::ignore);
}

}  // namespace engine
