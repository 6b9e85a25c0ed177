/*
 * Runs the debug overlay inside the engine's frame hooks and feeds it made-up mouse events. Click
 * queues events, the input hook hands them to the overlay on the next frame, and the render hook
 * draws through the device. Start must succeed before Click has an effect, and Stop comes before
 * Release.
 */
#include "DebugOverlayDriver.h"

#include "GlTestSupport.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Frame.h"

namespace edo::test {

SDL_Event MouseEvent(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    // Any type other than motion is filled in as a left button event, and coordinates lose their
    // fraction: 10.7 becomes 10.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(x);
        e.motion.y = static_cast<Sint32>(y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
    }
    return e;
}

bool DebugOverlayDriver::Start(int width, int height, bool debugBuild, std::string& error) {
    engine::Platform::SetDebugBuild(true);
    device = CreateTestDevice(width, height, engine::GraphicsDevice::Api::Auto, error);
    if (!device) return false;
    if (!engine::DebugGui::Init(SDL_GL_GetCurrentWindow(), *device)) {
        error = "the debug overlay did not start";
        return false;
    }
    engine::Platform::SetDebugBuild(debugBuild);
    mStarted = true;
    // The hook holds this driver's address, so the driver must stay alive until Stop clears it.
    // Queued events go in before BeginFrame, so the frame being opened sees them, and the queue is
    // emptied so that each is delivered once.
    engine::Frame::SetInputHook([this, width, height] {
        engine::InputFrame frame;
        frame.screen.width = width;
        frame.screen.height = height;
        engine::Input::Apply(frame);
        for (const SDL_Event& e : mPending)
            engine::DebugGui::ProcessEvent(e);
        mPending.clear();
        engine::DebugGui::BeginFrame();
    });
    engine::Frame::SetRenderHook([this] { device->RenderFrame(); });
    device->SetDebugOverlayCallback([] { engine::DebugGui::Render(); });
    return true;
}

void DebugOverlayDriver::Stop() {
    if (!mStarted) return;
    // The hooks go first, so no later frame calls into an overlay that has been shut down.
    engine::Frame::SetInputHook(nullptr);
    engine::Frame::SetRenderHook(nullptr);
    engine::DebugGui::Shutdown();
    mStarted = false;
}

void DebugOverlayDriver::Release() {
    device.reset();
}

void DebugOverlayDriver::Click(float x, float y, const std::function<void(int frames)>& run) {
    mPending.push_back(MouseEvent(SDL_MOUSEMOTION, x, y));
    // The callback must really run the frames, since only the input hook empties the queue.
    run(1);
    mPending.push_back(MouseEvent(SDL_MOUSEBUTTONDOWN, x, y));
    run(1);
    mPending.push_back(MouseEvent(SDL_MOUSEBUTTONUP, x, y));
    run(2);
}

}  // namespace edo::test
