#pragma once
// How the interface shows and hides its panels: by their objects' active flags, a missing panel
// being no panel (the scenes leave the unused ones out).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace edo {

inline void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

inline void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

inline bool Shown(const engine::GameObject* go) {
    return go && go->activeSelf();
}

}  // namespace edo
