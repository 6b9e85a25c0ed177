#pragma once
// The debug overlay drawn for real into a hidden window and clicked with SDL mouse events the way
// the program feeds them, for the tests of the developers' buttons and menus.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GraphicsDevice.h"

namespace edo::test {

// A left-button press or release, or a move, at (x, y) pixels from the top left.
SDL_Event MouseEvent(Uint32 type, float x, float y);

class DebugOverlayDriver {
public:
    // Makes the hidden window's device and puts the overlay into the frame's input and render
    // hooks, with a screen of `width` x `height`; false (with the reason) where there is no GL.
    // The overlay starts only in a debug build; afterwards the build kind is `debugBuild`, for
    // the tests of what a release build shows.
    bool Start(int width, int height, bool debugBuild, std::string& error);
    // Takes the overlay down; the device stays until Release, after the engine has gone (which
    // puts the build kind back).
    void Stop();
    void Release();

    // One click, spread over the frames the overlay needs to see the pointer, press and release.
    void Click(float x, float y, const std::function<void(int frames)>& run);

    std::unique_ptr<engine::GraphicsDevice> device;

private:
    std::vector<SDL_Event> mPending;
    bool mStarted = false;
};

}  // namespace edo::test
