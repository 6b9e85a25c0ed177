#pragma once
// Tells the world once when the program goes to the background and once when it comes back.
// The window system reports one move in several ways (Android: "will enter background" and a
// focus loss; a desktop: a minimise, and a restore that also ends a maximise), so the world's
// OnApplicationPause(true/false) would otherwise arrive twice, or come back without having gone.
#include <cstdint>

#include "engine/platform/SdlEventTranslator.h"

namespace engine {

class World;

class AppLifecycle {
public:
    // Passes a Pause or Resume on to `world` when it changes where the program is; true then.
    // Other actions are not this class's and are ignored.
    bool Handle(SdlEventTranslator::Action action, World& world);
    bool inBackground() const { return mInBackground; }

private:
    bool mInBackground = false;
};

}  // namespace engine
