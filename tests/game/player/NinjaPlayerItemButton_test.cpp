// The developers' "Item+" button of the ninja, drawn for real into a hidden window and clicked
// with SDL events the way the program feeds them; a release build shows none of it.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/platform/Platform.h"
#include "engine/render/GraphicsDevice.h"
#include "game/player/NinjaFixture.h"

namespace edo::test {
namespace {

class NinjaItemButtonTest : public NinjaTest, public ::testing::WithParamInterface<bool> {
protected:
    // Half the reference screen of 960 x 640 across, so the button is at (325, 0), 75 x 50.
    static constexpr int kW = 480, kH = 320;

    void SetUp() override {
        NinjaTest::SetUp();
        if (HasFatalFailure()) return;
        wasDebugBuild = engine::Platform::isDebugBuild();
        engine::Platform::SetDebugBuild(true);
        std::string error;
        device = CreateTestDevice(kW, kH, engine::GraphicsDevice::Api::Auto, error);
        if (!device) GTEST_SKIP() << "no GL context: " << error;
        ASSERT_TRUE(engine::DebugGui::Init(SDL_GL_GetCurrentWindow(), *device));
        engine::Frame::SetInputHook([this] {
            engine::InputFrame frame;
            frame.screen.width = kW;
            frame.screen.height = kH;
            engine::Input::Apply(frame);
            for (const SDL_Event& e : pending)
                engine::DebugGui::ProcessEvent(e);
            pending.clear();
            engine::DebugGui::BeginFrame();
        });
        engine::Frame::SetRenderHook([this] { device->RenderFrame(); });
        device->SetDebugOverlayCallback([] { engine::DebugGui::Render(); });
        // A debug build draws the button; the parameter says whether this run is one.
        engine::Platform::SetDebugBuild(GetParam());
        MakeNinja();
    }
    void TearDown() override {
        engine::DebugGui::Shutdown();
        eng.reset();
        device.reset();
        engine::Platform::SetDebugBuild(wasDebugBuild);
        NinjaTest::TearDown();
    }
    void Push(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<Sint32>(x);
            e.motion.y = static_cast<Sint32>(y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<Sint32>(x);
            e.button.y = static_cast<Sint32>(y);
        }
        pending.push_back(e);
    }
    // One click at (x, y) pixels from the top left, with frames around it for the overlay.
    void Click(float x, float y) {
        Push(SDL_MOUSEMOTION, x, y);
        Frames(1, kDt);
        Push(SDL_MOUSEBUTTONDOWN, x, y);
        Frames(1, kDt);
        Push(SDL_MOUSEBUTTONUP, x, y);
        Frames(2, kDt);
    }

    std::unique_ptr<engine::GraphicsDevice> device;
    std::vector<SDL_Event> pending;
    bool wasDebugBuild = true;
};

TEST_P(NinjaItemButtonTest, EachClickAddsTenOfEveryToolUpToTheirLimit) {
    const bool debug = GetParam();
    struct Case {
        int hurosiki, mizugumo, hook;
        int hurosikiAfter, mizugumoAfter, hookAfter;
    } cases[] = {{0, 95, 99, 10, 99, 99}, {95, 99, 0, 99, 99, 10}, {99, 0, 95, 99, 10, 99}};
    Frames(2, kDt);  // the overlay lays its widgets out
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hurosiki << " / " << c.mizugumo << " / " << c.hook);
        ninja->hurosikiCount = c.hurosiki;
        ninja->mizugumoCount = c.mizugumo;
        ninja->hookCount = c.hook;
        Click(362.0f, 25.0f);
        EXPECT_EQ(ninja->HurosikiCount(), debug ? c.hurosikiAfter : c.hurosiki);
        EXPECT_EQ(ninja->MizugumoCount(), debug ? c.mizugumoAfter : c.mizugumo);
        EXPECT_EQ(ninja->KaginawaCount(), debug ? c.hookAfter : c.hook);
    }
    // Beside the button (left of it, and under it) nothing is added.
    ninja->hurosikiCount = ninja->mizugumoCount = ninja->hookCount = 1;
    Click(315.0f, 25.0f);
    Click(362.0f, 60.0f);
    EXPECT_EQ(ninja->HurosikiCount() + ninja->MizugumoCount() + ninja->KaginawaCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Builds, NinjaItemButtonTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("Debug") : std::string("Release");
                         });

}  // namespace
}  // namespace edo::test
