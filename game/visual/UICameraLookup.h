#pragma once
// The interface camera every scaler measures the screen with.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sprite/UICamera.h"

namespace edo {

// The given camera, else the one on the object "GUICamera" (stored back into `camera`).
inline engine::UICamera* FindUICamera(engine::Ref<engine::UICamera>& camera,
                                      const engine::GameObject* asker) {
    if (engine::UICamera* c = camera.Get()) return c;
    if (engine::GameObject* go = engine::World::Get().Find("GUICamera"))
        camera = engine::Ref<engine::UICamera>(go->GetComponent<engine::UICamera>());
    if (!camera.Get())
        engine::Log::Error("{}: no interface camera (an object \"GUICamera\" with a UICamera)",
                           asker ? asker->name() : std::string("?"));
    return camera.Get();
}

// Target over native resolution in x and y.
inline glm::vec2 ScreenRatio(const engine::UICamera& c) {
    glm::vec2 n = c.nativeResolution, t = c.targetResolution();
    return {n.x > 0.0f ? t.x / n.x : 1.0f, n.y > 0.0f ? t.y / n.y : 1.0f};
}

}  // namespace edo
