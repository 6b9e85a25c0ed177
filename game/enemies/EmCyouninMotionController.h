#pragma once
// Sits on a townsman's model next to its animator and passes the throw clip's events on to the
// townsman it serves.
#include "engine/core/Registry.h"
#include "game/enemies/EnemyCyounin.h"

namespace edo {

class EmCyouninMotionController : public engine::Component {
public:
    engine::Ref<EnemyCyounin> enemyObj;

    // A template that names no townsman is served by the nearest one above the model.
    void Awake() override {
        if (enemyObj.Get()) return;
        for (engine::Transform* t = transform().parent(); t; t = t->parent())
            if (EnemyCyounin* e = t->gameObject()->GetComponent<EnemyCyounin>()) {
                enemyObj = engine::Ref<EnemyCyounin>(e);
                return;
            }
    }
    void ReleaseDart() {
        if (EnemyCyounin* e = enemyObj.Get()) e->ReleaseDart();
    }
    void EndThrow() {
        if (EnemyCyounin* e = enemyObj.Get()) e->EndThrow();
    }

    static void Reflect(engine::TypeBuilder<EmCyouninMotionController>& b) {
        b.Field("enemyObj", &EmCyouninMotionController::enemyObj)
            .Message("ReleaseDart", &EmCyouninMotionController::ReleaseDart)
            .Message("EndThrow", &EmCyouninMotionController::EndThrow);
    }
};

}  // namespace edo
