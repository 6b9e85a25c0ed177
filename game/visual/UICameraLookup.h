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

// Where the interface lays its design screen out: the centre, in the camera's space, and the
// size over the native resolution in x and y of the part of the screen that the device's insets
// leave (UICamera::SafeArea). Without insets the centre is the origin and the ratio
// ScreenRatio's, so a phone without a notch sees the layout unchanged.
struct SafeLayout {
    glm::vec2 centre{0.0f};
    glm::vec2 ratio{1.0f};
};

inline SafeLayout SafeScreenLayout(const engine::UICamera& c) {
    const glm::vec2 n = c.nativeResolution, t = c.targetResolution();
    const glm::vec2 safe = engine::UICamera::SafeSizeFor(t);
    return {engine::UICamera::SafeCentreFor(t),
            {n.x > 0.0f ? safe.x / n.x : 1.0f, n.y > 0.0f ? safe.y / n.y : 1.0f}};
}

}  // namespace edo
