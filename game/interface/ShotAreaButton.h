#pragma once
// The touch area of the shot control on the heads-up display: its button and its cursor.
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/sprite/UIButton.h"

namespace edo {

class ShotAreaButton : public engine::Component {
public:
    engine::Ref<engine::UIButton> shotAreaButton;
    engine::Ref<engine::GameObject> cursorSprite;

    engine::UIButton* AreaButton() const { return shotAreaButton.Get(); }
    engine::Transform* CursorSprite() const {
        engine::GameObject* go = cursorSprite.Get();
        return go ? &go->transform() : nullptr;
    }

    static void Reflect(engine::TypeBuilder<ShotAreaButton>& b) {
        b.Field("shotAreaButton", &ShotAreaButton::shotAreaButton)
            .Field("cursorSprite", &ShotAreaButton::cursorSprite);
    }
};

}  // namespace edo
