#pragma once
// SDL's events as the program hands them on, for tests that play a phone's touches, a call
// coming in or the game being sent away: each event translated (SdlEventTranslator), its input
// added to the platform's frame, a pause or resume told to the world once (AppLifecycle), and
// the frame applied to Input in each frame's input phase.
#include <SDL.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PlatformInput.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/runtime/Frame.h"

namespace edo::test {

class SdlEventPath {
public:
    explicit SdlEventPath(int width = 1280, int height = 720) : mWidth(width), mHeight(height) {
        mPlatform.SetScreen(width, height, width, height, 96.0f);
    }
    ~SdlEventPath() { engine::Frame::SetInputHook(nullptr); }

    // From now on each frame's input comes from the queued events.
    void Install() {
        engine::Frame::SetInputHook([this] {
            mPlatform.BeginFrame(engine::Time::frameCount());
            for (const SDL_Event& e : mQueued) {
                const auto t = engine::SdlEventTranslator::Translate(e);
                if (t.input) mPlatform.Add(*t.input);
                mLifecycle.Handle(t.action, mPlatform);
            }
            mQueued.clear();
            engine::Input::Apply(mPlatform.frame());
            engine::AppLifecycle::Deliver(mPlatform.frame(), engine::World::Get());
        });
    }
    // Delivered in the next frame, in this order.
    void Queue(const SDL_Event& e) { mQueued.push_back(e); }

    // A finger at window pixel (x, y), origin top-left, as SDL reports it: in fractions.
    SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) const {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / static_cast<float>(mWidth);
        e.tfinger.y = y / static_cast<float>(mHeight);
        return e;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    static SDL_Event Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return e;
    }
    static SDL_Event App(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    }

    const engine::AppLifecycle& lifecycle() const { return mLifecycle; }

private:
    int mWidth, mHeight;
    engine::PlatformInput mPlatform;
    engine::AppLifecycle mLifecycle;
    std::vector<SDL_Event> mQueued;
};

}  // namespace edo::test
