/*
 * Drops a Pause or Resume that repeats the current state, queues the others as Background input
 * events, and hands those found in a frame to the world.
 */
#include "engine/platform/AppLifecycle.h"

#include "engine/core/World.h"

namespace engine {

bool AppLifecycle::Handle(SdlEventTranslator::Action action, PlatformInput& input) {
    using Action = SdlEventTranslator::Action;
    if (action != Action::Pause && action != Action::Resume) return false;
    const bool away = action == Action::Pause;
    if (away == mInBackground) return false;
    mInBackground = away;
    // The number says which way: 1 for away, 0 for back.
    input.Add({PlatformInput::Event::Kind::Background, away ? 1 : 0, glm::vec2(0.0f)});
    return true;
}

void AppLifecycle::Deliver(const InputFrame& frame, World& world) {
    for (const InputEvent& e : frame.events())
        if (e.kind == InputEventKind::Background) world.SendApplicationPause(e.code != 0);
}

}  // namespace engine
