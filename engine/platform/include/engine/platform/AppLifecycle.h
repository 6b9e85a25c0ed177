#pragma once
// The program's going to the background and coming back, told to the world once each. The
// window system reports one move in several ways (Android: "will enter background" and a focus
// loss; a desktop: a minimise, and a restore that also ends a maximise), so the world's
// OnApplicationPause(true/false) would otherwise arrive twice, or come back without having gone.
// A change travels in the frame's input (InputEventKind::Background), so a recording holds it
// and its replay pauses the game where the recorded run paused.
#include "engine/input/InputFrame.h"
#include "engine/input/PlatformInput.h"
#include "engine/platform/SdlEventTranslator.h"

namespace engine {

class World;

class AppLifecycle {
public:
    // A Pause or Resume that changes where the program is goes into the platform's frame;
    // true then. Other actions are not this class's and are ignored.
    bool Handle(SdlEventTranslator::Action action, PlatformInput& input);
    bool inBackground() const { return mInBackground; }

    // Tells `world` of each move in a frame's input, live or replayed, in order.
    static void Deliver(const InputFrame& frame, World& world);

private:
    bool mInBackground = false;
};

}  // namespace engine
