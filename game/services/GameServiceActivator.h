#pragma once
// Activates the game service client when its scene starts and signs the local player in, so that
// a player who signed in before is signed in again without pressing anything.
#include "engine/core/Registry.h"

namespace edo {

class GameServiceActivator : public engine::Component {
public:
    void Start() override;

    static void Reflect(engine::TypeBuilder<GameServiceActivator>&) {}
};

}  // namespace edo
