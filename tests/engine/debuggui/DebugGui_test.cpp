// The debug overlay drawn through the GL driver (GL ES 3.0 held to 3.0, and GL 3.3 core) into a
// small hidden window, with input fed as SDL events the way the program feeds them.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui/imgui.h>  // the button's place, as ImGui laid it out

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "DebugOverlayDriver.h"
#include "GlTestSupport.h"
#include "PixelProbe.h"
#include "TestSupport.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/debuggui/FrameTimePanel.h"
#include "engine/platform/Platform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Frame.h"

namespace {

using engine::DebugGui;
using engine::GraphicsDevice;

constexpr int kW = 320, kH = 240;
// Where the test window sits, in pixels from the top left.
constexpr float kWinX = 40, kWinY = 30, kWinW = 180, kWinH = 120;
// The clear colour the fixture sets (0.2, 0.6, 0.9), as bytes.
constexpr edo::test::Rgb kClear{51, 153, 230};

// Runs whatever the test puts in `gui` from its OnGUI.
class GuiProbe : public engine::Component {
public:
    // Empty until a test sets it, so by default the probe draws nothing and the frame shows the
    // clear colour.
    std::function<void()> gui;
    void OnGUI() override {
        if (gui) gui();
    }
    static void Reflect(engine::TypeBuilder<GuiProbe>&) {}
};

class DebugGuiTest : public edo::test::EngineTest,
                     public ::testing::WithParamInterface<GraphicsDevice::Api> {
protected:
    void SetUp() override {
        engine::Registry::Register<GuiProbe>("GuiProbe");
        EngineTest::SetUp();
        // Saved before the device is created, because TearDown also runs after a skip and puts
        // this value back.
        wasDebugBuild = engine::Platform::isDebugBuild();
        // Init refuses to start outside a debug build, so the flag must be set before it is
        // called.
        engine::Platform::SetDebugBuild(true);
        std::string error;
        device = edo::test::CreateTestDevice(kW, kH, GetParam(), error);
        if (!device) GTEST_SKIP() << "no GL context: " << error;
        // The device is created with its context current, which is how the test gets at the window
        // that Init needs.
        window = SDL_GL_GetCurrentWindow();
        ASSERT_NE(window, nullptr);

        auto* settings =
            world().CreateGameObject("settings")->AddComponent<engine::RenderSettings>();
        // In bytes this is about (51, 153, 230), the colour IsClear looks for. Change both
        // together.
        settings->clearColor = {0.2f, 0.6f, 0.9f, 1.0f};
        probe = world().CreateGameObject("probe")->AddComponent<GuiProbe>();

        // Events go in before BeginFrame so that the frame about to start sees them. Clearing the
        // queue delivers each event to one frame only.
        engine::Frame::SetInputHook([this] {
            for (const SDL_Event& e : pending)
                DebugGui::ProcessEvent(e);
            pending.clear();
            DebugGui::BeginFrame();
        });
        engine::Frame::SetRenderHook([this] { device->RenderFrame(); });
        // The overlay is drawn from within the device's own frame, so ReadPixels finds it in the
        // picture.
        device->SetDebugOverlayCallback([] { DebugGui::Render(); });
        ASSERT_TRUE(DebugGui::Init(window, *device));
    }
    // The overlay goes first, while the GL context it draws with still exists, and the device goes
    // last. The debug flag is restored because it belongs to the process and would otherwise carry
    // over into later tests.
    void TearDown() override {
        DebugGui::Shutdown();
        eng.reset();
        device.reset();
        engine::Platform::SetDebugBuild(wasDebugBuild);
    }

    // One frame through the engine, read back.
    void Render() {
        Frames(1);
        ASSERT_TRUE(frame.Read(*device));
        ASSERT_EQ(frame.width(), kW);
        ASSERT_EQ(frame.height(), kH);
        EXPECT_EQ(device->lastFrameStats().glErrors, 0);
    }
    // The share of a rectangle's pixels (from the top left, as ImGui places windows) that are
    // not the clear colour.
    double CoveredShare(int x0, int y0, int x1, int y1) const {
        int covered = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                covered += edo::test::Near(frame.At(x, y), kClear, 3) ? 0 : 1;
        return static_cast<double>(covered) / all;
    }
    double WindowCover() const {
        return CoveredShare(static_cast<int>(kWinX), static_cast<int>(kWinY),
                            static_cast<int>(kWinX + kWinW), static_cast<int>(kWinY + kWinH));
    }

    // Only queues the event. The overlay learns of it in the next Render, so events queued
    // together arrive in the same frame.
    void Mouse(Uint32 type, float x, float y) {
        pending.push_back(edo::test::MouseEvent(type, x, y));
    }
    // Queues a press with no release after it. The panel test sends two of these and expects each
    // to count as a new press.
    void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        pending.push_back(e);
    }

    // A window with a button; counts the frames in which the button reported a click and
    // remembers where it was drawn.
    void WindowWithButton() {
        probe->gui = [this] {
            if (DebugGui::BeginWindow("Tools", kWinX, kWinY, kWinW, kWinH)) {
                pressed += DebugGui::Button("Press me") ? 1 : 0;
                // ImGui reports the rectangle of the last item submitted, so these two reads must
                // come straight after the button and before the label.
                buttonMin = ImGui::GetItemRectMin();
                buttonMax = ImGui::GetItemRectMax();
                DebugGui::Label("a label under it");
            }
            // Called outside the condition, so the window is closed whatever BeginWindow returned.
            DebugGui::EndWindow();
        };
    }

    std::unique_ptr<GraphicsDevice> device;
    SDL_Window* window = nullptr;
    GuiProbe* probe = nullptr;
    std::vector<SDL_Event> pending;
    edo::test::PixelProbe frame;
    bool wasDebugBuild = true;
    int pressed = 0;
    ImVec2 buttonMin, buttonMax;
};

TEST_P(DebugGuiTest, AWindowWithAButtonDrawsInItsPlaceOnly) {
    WindowWithButton();
    Render();
    Render();
    EXPECT_GT(WindowCover(), 0.9);
    // Starts 4 pixels beyond the window's edge, at x = 224, and covers the full height to its
    // right. The next check does the same below the window, from y = 154.
    EXPECT_EQ(CoveredShare(static_cast<int>(kWinX + kWinW) + 4, 0, kW, kH), 0.0);
    EXPECT_EQ(CoveredShare(0, static_cast<int>(kWinY + kWinH) + 4, kW, kH), 0.0);
    // The button lies inside the window, where it was asked to be.
    EXPECT_GE(buttonMin.x, kWinX);
    EXPECT_GE(buttonMin.y, kWinY);
    EXPECT_LE(buttonMax.x, kWinX + kWinW);
    EXPECT_LE(buttonMax.y, kWinY + kWinH);
}

TEST_P(DebugGuiTest, AClickIsSeenOnceAndOnlyOnTheButton) {
    // The want column counts the frames in which Button returned true, so a click reported twice
    // fails just as a lost one does.
    struct Case {
        const char* name;
        bool onButton;
        bool pressAndReleaseInOneFrame;
        int want;
    };
    const Case cases[] = {
        {"press, then release a frame later, on the button", true, false, 1},
        {"press and release between two frames, on the button", true, true, 1},
        {"on the window beside the button", false, false, 0},
    };
    WindowWithButton();
    Render();  // lays the window out, so the button's place is known
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pressed = 0;
        // Either the middle of the button as last laid out, or a point 10 pixels in from the
        // window's lower right corner, at (210, 140).
        const float x = c.onButton ? (buttonMin.x + buttonMax.x) / 2 : kWinX + kWinW - 10;
        const float y = c.onButton ? (buttonMin.y + buttonMax.y) / 2 : kWinY + kWinH - 10;
        // The pointer arrives a frame before the press, so the overlay already knows what it is
        // over when the button goes down.
        Mouse(SDL_MOUSEMOTION, x, y);
        Render();
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        // Without this frame the press and the release reach the overlay together, and the click
        // must still not be lost.
        if (!c.pressAndReleaseInOneFrame) Render();
        Mouse(SDL_MOUSEBUTTONUP, x, y);
        // Several frames, so that a click taken up late is still counted and one reported again
        // would show.
        for (int i = 0; i < 4; ++i)
            Render();
        EXPECT_EQ(pressed, c.want);
    }
}

TEST_P(DebugGuiTest, ThePointerOverAWindowIsTheOverlays) {
    WindowWithButton();
    Render();
    SDL_Event over{};
    over.type = SDL_MOUSEMOTION;
    over.motion.x = static_cast<Sint32>(kWinX + 20);
    over.motion.y = static_cast<Sint32>(kWinY + 60);
    // The answer is not checked here, because it reflects the last finished frame, when the
    // pointer was elsewhere. After a Render the same event is claimed by the overlay.
    DebugGui::ProcessEvent(over);
    Render();
    EXPECT_TRUE(DebugGui::ProcessEvent(over));
    SDL_Event away = over;
    // (315, 235) lies well outside the window, which ends at (220, 150).
    away.motion.x = kW - 5;
    away.motion.y = kH - 5;
    DebugGui::ProcessEvent(away);
    Render();
    EXPECT_FALSE(DebugGui::ProcessEvent(away));
}

TEST_P(DebugGuiTest, F3ShowsAndHidesTheFrameTimePanel) {
    // The panel sits at the top right, where nothing else is drawn here.
    const int x0 = kW - 60, y0 = 10, x1 = kW - 10, y1 = 40;
    Render();
    EXPECT_EQ(CoveredShare(x0, y0, x1, y1), 0.0);
    Key(SDLK_F3);
    Render();
    Render();  // a window that sizes itself to its contents shows from its second frame
    EXPECT_TRUE(DebugGui::frameTimePanelVisible());
    EXPECT_GT(CoveredShare(x0, y0, x1, y1), 0.9);
    Key(SDLK_F3);
    Render();
    EXPECT_FALSE(DebugGui::frameTimePanelVisible());
    EXPECT_EQ(CoveredShare(x0, y0, x1, y1), 0.0);
}

TEST_P(DebugGuiTest, OutsideADebugBuildNothingIsDrawnAndNothingIsPressed) {
    // calls shows that game code still runs its OnGUI, while truths adds up what the overlay
    // answered and must stay at 0.
    int calls = 0, truths = 0;
    bool flag = false;
    probe->gui = [&] {
        ++calls;
        truths += DebugGui::active() ? 1 : 0;
        truths += DebugGui::BeginWindow("Tools", kWinX, kWinY, kWinW, kWinH) ? 1 : 0;
        truths += DebugGui::Button("Press me") ? 1 : 0;
        truths += DebugGui::Toggle("flag", flag) ? 1 : 0;
        DebugGui::Label("text");
        DebugGui::EndWindow();
    };
    // The panel is switched on as well, so the empty picture also shows that the debug flag
    // outranks this setting.
    DebugGui::SetFrameTimePanelVisible(true);
    // Switched off after Init has succeeded, so this covers an overlay that is already running.
    // The end of the test covers one that has yet to start.
    engine::Platform::SetDebugBuild(false);
    Mouse(SDL_MOUSEBUTTONDOWN, kWinX + 20, kWinY + 30);
    Render();
    Mouse(SDL_MOUSEBUTTONUP, kWinX + 20, kWinY + 30);
    Render();
    // One call for each Render.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(truths, 0);
    EXPECT_EQ(CoveredShare(0, 0, kW, kH), 0.0);
    EXPECT_FALSE(flag);

    // Nor does it start there.
    DebugGui::Shutdown();
    EXPECT_FALSE(DebugGui::Init(window, *device));
    EXPECT_FALSE(DebugGui::initialized());
}

TEST_P(DebugGuiTest, AWarmFrameAllocatesNothing) {
    WindowWithButton();
    DebugGui::SetFrameTimePanelVisible(true);
    const float x = kWinX + 30, y = kWinY + 40;
    int i = 0;
    // Drawn but not read back, since reading a frame takes memory of its own.
    const auto pointedFrame = [&] {
        Mouse(SDL_MOUSEMOTION, x + static_cast<float>(i % 4), y);
        Mouse(i % 2 ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN, x, y);
        Frames(1);
        ++i;
    };
    // ImGui's memory comes from the allocator it is given, not from operator new, so that one
    // reports to the counter as well. Both are malloc, so memory taken before the switch may be
    // freed after it.
    ImGuiMemAllocFunc givenAlloc = nullptr;
    ImGuiMemFreeFunc givenFree = nullptr;
    void* givenUser = nullptr;
    ImGui::GetAllocatorFunctions(&givenAlloc, &givenFree, &givenUser);
    ImGui::SetAllocatorFunctions(
        [](size_t n, void*) {
            edo::test::NoteAllocation();
            return std::malloc(n);
        },
        [](void* p, void*) { std::free(p); });
    const long allocations = edo::test::AllocationsAfterWarming(4, 4, pointedFrame);
    ImGui::SetAllocatorFunctions(givenAlloc, givenFree, givenUser);
    EXPECT_EQ(allocations, 0);
}

INSTANTIATE_TEST_SUITE_P(Contexts, DebugGuiTest,
                         ::testing::Values(GraphicsDevice::Api::GLES3,
                                           GraphicsDevice::Api::GL33Core),
                         [](const auto& kind) {
                             return kind.param == GraphicsDevice::Api::GLES3 ? "GLES3" : "GL33";
                         });

// No device: the program never calls Init, and game code still calls freely.
TEST(DebugGuiHeadless, EveryCallIsANoOp) {
    // The device tests share this process, so this also requires that they shut the overlay down
    // behind them.
    ASSERT_FALSE(DebugGui::initialized());
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    EXPECT_FALSE(DebugGui::ProcessEvent(e));
    DebugGui::BeginFrame();
    EXPECT_FALSE(DebugGui::active());
    bool flag = false;
    EXPECT_FALSE(DebugGui::BeginWindow("Tools", 0, 0, 100, 100));
    EXPECT_FALSE(DebugGui::Button("Press me"));
    EXPECT_FALSE(DebugGui::Toggle("flag", flag));
    DebugGui::Label("text");
    DebugGui::EndWindow();
    DebugGui::Render();
    DebugGui::Shutdown();
    EXPECT_FALSE(flag);
    // None of the calls above may create an ImGui context as a side effect.
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

// Gives each phase the same time, so a frame's total is that value times kPhases.
std::array<double, engine::FrameTimePanel::kPhases> Phases(double each) {
    std::array<double, engine::FrameTimePanel::kPhases> p{};
    p.fill(each);
    return p;
}

TEST(FrameTimePanel, AddsThePhasesAndAveragesTheRate) {
    engine::FrameTimePanel panel;
    // With nothing recorded both figures are 0, so a panel drawn before its first frame has no
    // division by zero to show.
    EXPECT_EQ(panel.fps(), 0.0f);
    EXPECT_EQ(panel.latestMs(), 0.0f);
    panel.Record(Phases(0.5), 0.02f);
    panel.Record(Phases(1.0), 0.03f);
    EXPECT_EQ(panel.count(), 2);
    EXPECT_NEAR(panel.latestMs(), 1.0 * engine::FrameTimePanel::kPhases, 1e-4);
    // The rate is frames over total time, 2 / 0.05 = 40, and not the mean of the two single rates
    // 50 and 33.3, which would be about 41.7.
    EXPECT_NEAR(panel.fps(), 2.0 / 0.05, 1e-3);
    EXPECT_EQ(panel.oldest(), 0);
    EXPECT_NEAR(panel.history()[0], 0.5 * engine::FrameTimePanel::kPhases, 1e-4);
}

// The history is a ring of kHistory slots. The first run fills it with 10 fps frames, and the
// second writes n + 3 more, replacing all of those and then its own first three.
TEST(FrameTimePanel, KeepsOnlyTheLatestFramesOnceFull) {
    engine::FrameTimePanel panel;
    const int n = engine::FrameTimePanel::kHistory;
    for (int i = 0; i < n; ++i)
        panel.Record(Phases(0.0), 0.1f);  // slow frames that must drop out
    for (int i = 0; i < n + 3; ++i)
        panel.Record(Phases(static_cast<double>(i)), 0.01f);
    EXPECT_EQ(panel.count(), n);
    EXPECT_NEAR(panel.fps(), 100.0, 0.05);
    // The oldest kept frame is the fourth of the second run.
    EXPECT_EQ(panel.oldest(), 3 % n);
    EXPECT_NEAR(panel.history()[panel.oldest()], 3.0 * engine::FrameTimePanel::kPhases, 1e-3);
    EXPECT_NEAR(panel.latestMs(), (n + 2.0) * engine::FrameTimePanel::kPhases, 1e-2);
}

}  // namespace
