#pragma once
// Sits on a samurai's model next to its animator and passes the slash clip's events on to the
// samurai it serves.
#include "engine/core/Registry.h"
#include "game/enemies/EnemySamurai.h"

namespace edo {

class EmSamuraiMotionController : public engine::Component {
public:
    engine::Ref<EnemySamurai> ninjaObj;

    // A template that names no samurai is served by the nearest one above the model.
    void Awake() override {
        if (ninjaObj.Get()) return;
        for (engine::Transform* t = transform().parent(); t; t = t->parent())
            if (EnemySamurai* e = t->gameObject()->GetComponent<EnemySamurai>()) {
                ninjaObj = engine::Ref<EnemySamurai>(e);
                return;
            }
    }
    void KatanaCollisionOn() {
        if (EnemySamurai* e = ninjaObj.Get()) e->KatanaCollisionOn();
    }
    void KatanaCollisionOff() {
        if (EnemySamurai* e = ninjaObj.Get()) e->KatanaCollisionOff();
    }
    void EndSlash() {
        if (EnemySamurai* e = ninjaObj.Get()) e->EndSlash();
    }

    static void Reflect(engine::TypeBuilder<EmSamuraiMotionController>& b) {
        b.Field("ninjaObj", &EmSamuraiMotionController::ninjaObj)
            .Message("KatanaCollisionOn", &EmSamuraiMotionController::KatanaCollisionOn)
            .Message("KatanaCollisionOff", &EmSamuraiMotionController::KatanaCollisionOff)
            .Message("EndSlash", &EmSamuraiMotionController::EndSlash);
    }
};

}  // namespace edo
