#pragma once
// Sits beside the enemy ninja's animation controller and passes the throw clips' events on to
// the enemy ninja it serves.
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/enemies/EnemyNinja.h"

namespace edo {

class EmNinjaMotionController : public engine::Component {
public:
    engine::Ref<EnemyNinja> ninjaObj;

    void ReleaseDart() {
        if (EnemyNinja* n = ninjaObj.Get()) n->ReleaseDart();
    }
    void EndThrow() {
        if (EnemyNinja* n = ninjaObj.Get()) n->EndThrow();
    }
    static void Reflect(engine::TypeBuilder<EmNinjaMotionController>& b) {
        b.Field("ninjaObj", &EmNinjaMotionController::ninjaObj)
            .Message("ReleaseDart", &EmNinjaMotionController::ReleaseDart)
            .Message("EndThrow", &EmNinjaMotionController::EndThrow);
    }
};

}  // namespace edo
