// edo-runner: the program. Reads the command line, sets up the platform and the engine, loads the
// title scene and drives frames, in a window or headless, with input from the window, or from a
// recording, and optionally recorded.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplay.h"
#include "engine/input/PlatformInput.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlControllers.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/platform/StreamContentSource.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/QualityStepDown.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/runtime/Frame.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/UICamera.h"
#include "game/GameTypes.h"
#include "game/core/Game.h"
#include "game/core/GameSettings.h"
#include "game/core/SaveData.h"
#include "game/course/DebugStageBase.h"
#include "game/player/AutoMenuPlayer.h"
#include "game/player/AutoPlayer.h"
#include "game/services/DesktopServices.h"

namespace {

// Turns the command line into an Options, builds the engine from it and ticks that engine until a
// frame limit or a quit request. InputSource is the state both run loops share: a frame opens its
// platform input, gathers events there, lets a replay's frame take their place, and hands the
// result to the recorder and to Input. The loops do this in an input hook that they install before
// ticking and remove afterwards. Frame 0 has to be delivered before StartGame loads the title, so
// that the first scene already sees a screen. Failed loads, callbacks and screenshots end in exit
// status 1.
constexpr const char* kTitleScene = "Title";

struct Options {
    bool headless = false;
    std::string dataDir;
    std::string contentDir;
    bool contentStreams = false;
    std::string scene;
    int round = 0;
    uint64_t seed = 0;
    int frames = -1;
    float fixedDt = 0.0f;
    std::string lang;
    std::string logLevel = "info";
    std::string logFile;
    bool debugBuild = false;
    int block = -1;
    bool autoplay = false;
    std::string afterGameOver = "select";
    std::string autoplayPlan;
    int autoplayLaps = 0;
    int logMemory = 0;
    std::string record;
    std::string replay;
    std::string screenshot;
    int64_t screenshotFrame = 1;
    int windowWidth = 1280;
    int windowHeight = 720;
    std::string quality;
    int64_t loseContextAtFrame = 0;  // 0: never
    engine::UICamera::SafeArea safeArea;
};

// Asks the kernel for the running binary, so the content is found whatever the working directory
// is: /opt/edo/edo-runner gives /opt/edo. The error_code overload keeps a failed read from
// throwing, and the current directory stands in.
std::string ExecutableDir() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

// The status of a command line that is refused, whatever CLI11 itself would return, so a script
// tells a wrong call from a run that failed (1).
constexpr int kBadCommandLine = 2;

// The run's outcome: content that failed to load, a callback that threw or a save file that
// could not be written (the run's progress is lost) means it could not do its work; other error
// lines the game logs for developers do not.
int RunStatus(engine::Engine& eng) {
    return engine::ContentFailures::count() > 0 || eng.world().callbackFailures() > 0 ||
                   edo::SaveData::WriteFailures() > 0
               ? 1
               : 0;
}

// CLI11's Range lets NaN through (no comparison with it is true), and a NaN step is then taken
// for "no --fixed-dt".
const CLI::Validator kFinite(
    [](const std::string& v) -> std::string {
        char* end = nullptr;
        const double d = std::strtod(v.c_str(), &end);
        if (end == v.c_str() || *end != '\0' || !std::isfinite(d)) return "not a finite number";
        return "";
    },
    "FINITE");

// CLI11 reads a uint64_t with strtoull, which wraps "-1" round and clamps what is too large.
const CLI::Validator kSeed(
    [](const std::string& v) -> std::string {
        std::uint64_t n = 0;
        const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
        if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size())
            return "expected a whole number from 0 to 18446744073709551615";
        return "";
    },
    "UINT64");

// --safe-area's "LEFT,TOP,RIGHT,BOTTOM", whole pixels 0..4096 each; nothing when malformed.
std::optional<engine::UICamera::SafeArea> ParseInsets(const std::string& v) {
    std::array<float, 4> n{};
    const char* p = v.data();
    const char* end = v.data() + v.size();
    for (size_t i = 0; i < n.size(); ++i) {
        if (i > 0 && (p == end || *p++ != ',')) return std::nullopt;
        int x = -1;
        const auto r = std::from_chars(p, end, x);
        if (r.ec != std::errc() || x < 0 || x > 4096) return std::nullopt;
        n[i] = static_cast<float>(x);
        p = r.ptr;
    }
    if (p != end) return std::nullopt;
    return engine::UICamera::SafeArea{n[0], n[1], n[2], n[3]};
}

// What no single option's check can see: --block means something only for a stage in a debug
// build, and would otherwise be dropped without a word.
void CheckCombinations(const Options& o) {
    if (o.block < 0) return;
    if (!o.debugBuild && !engine::Platform::builtForDebug())
        throw CLI::ValidationError("--block", "needs a debug build (--debug-build)");
    for (int stage = 1; stage <= edo::DebugStageBase::kStageCount; ++stage)
        if (o.scene == edo::DebugStageBase::StageSceneName(stage)) return;
    throw CLI::ValidationError("--block", "needs --scene St01 ... St04");
}

// The title is loaded first even when --scene names another scene, since Game::Instance() is only
// asked for after that load. False makes main skip the run loop and exit with 1.
bool StartGame(const Options& o) {
    if (!engine::SceneManager::LoadSceneNow(kTitleScene)) return false;
    if (o.scene == "Gallery" && !engine::Platform::isDebugBuild()) {
        // The showcase is a developer's tool, not part of the game.
        engine::ContentFailures::Report(
            "--scene Gallery is there in debug builds only (--debug-build)");
        return false;
    }
    if (!o.scene.empty() && o.scene != kTitleScene) {
        edo::Game* game = edo::Game::Instance();
        if (!game) return false;
        if (!engine::SceneManager::SceneExists(o.scene)) {
            engine::ContentFailures::Report("--scene: no scene named '" + o.scene + "'");
            return false;
        }
        // The lap is set before either way of entering the stage, so the stage's first load
        // already sees it.
        game->SetNowRound(o.round);
        // --block: the debug menu's block choice, made before the stage's first load.
        if (o.block >= 0 && engine::Platform::isDebugBuild()) {
            // Stages count from 1. A match returns at once and never reaches LoadNextScene below;
            // a scene that is no stage falls out of the loop and is refused.
            for (int stage = 1; stage <= edo::DebugStageBase::kStageCount; ++stage) {
                if (o.scene != edo::DebugStageBase::StageSceneName(stage)) continue;
                edo::DebugStageBase::ChooseBlock(stage, o.block);
                return true;
            }
            engine::ContentFailures::Report("--block needs --scene St01 ... St04");
            return false;
        }
        game->LoadNextScene(o.scene);
    }
    return true;
}

// Where each frame's input comes from (the window, or a replay in its place) and where it goes
// besides Input (a recording).
struct InputSource {
    engine::PlatformInput platform;
    // Both pointers are borrowed from main's locals and stay null unless --replay or --record was
    // given.
    engine::InputReplay* replay = nullptr;
    engine::InputRecorder* recorder = nullptr;
    // Kept as a member so that Fill has storage to write into; Deliver points at it in place of
    // the platform's frame.
    engine::InputFrame replayed;

    // Frame 0 is the input before the first frame: the screen the first scene loads with.
    // Injected gestures join the platform's events, so a recording holds them too.
    void Deliver(int64_t number) {
        engine::InputInjector::Drain(platform);
        const engine::InputFrame* f = &platform.frame();
        if (replay) {
            replay->Fill(number, replayed);
            f = &replayed;
        }
        if (recorder) recorder->Write(*f);
        engine::Input::Apply(*f);
        engine::AppLifecycle::Deliver(*f, engine::World::Get());
    }
};

// The SDL window is a raw handle that CloseWindow has to destroy; the device has to go before it.
// In a headless run both stay null.
struct Window {
    SDL_Window* window = nullptr;
    std::unique_ptr<engine::GraphicsDevice> device;
};

// Reads two sizes because they differ on high-density displays: a 1280x720 window can have
// 2560x1440 pixels. The device and the UI camera work in pixels, while SDL reports the mouse in
// window units, so the platform input gets both.
void UpdateScreen(const Window& w, engine::PlatformInput& input) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(w.window, &ww, &wh);
    SDL_GL_GetDrawableSize(w.window, &pw, &ph);
    // Falls back to the window's own pixel size when the GL drawable reports none.
    if (pw <= 0 || ph <= 0) SDL_GetWindowSizeInPixels(w.window, &pw, &ph);
    if (w.device) w.device->Resize(pw, ph);
    engine::UICamera::SetScreenSize({static_cast<float>(pw), static_cast<float>(ph)});
    float dpi = 0.0f;
    // Asks for the diagonal DPI only; SDL returns nonzero when the display can't tell.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w.window), &dpi, nullptr, nullptr) != 0)
        dpi = 0.0f;  // the platform input keeps its default
    input.SetScreen(pw, ph, ww, wh, dpi);
}

// The GL context taken away and given back, as a phone does in the background: the device lets
// go of every GPU resource and makes it again; the scene plays on untouched.
void ReplaceContext(engine::GraphicsDevice& device, bool contextLost) {
    device.ReleaseContext(contextLost);
    std::string error;
    if (!device.RestoreContext(error)) {
        engine::Log::Error("cannot make the GL context again: {}", error);
        engine::Platform::Quit();
    }
}
// Background and foreground reach the game once each, however many ways the system says so.
engine::AppLifecycle gLifecycle;

void PumpEvents(const Window& w, InputSource& src, bool& quit) {
    using Action = engine::SdlEventTranslator::Action;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // SDL on Android has found the context lost on coming back and made a new one.
        if (e.type == SDL_RENDER_DEVICE_RESET && w.device) {
            ReplaceContext(*w.device, true);
            continue;
        }
        const engine::SdlEventTranslator::Translation t = engine::SdlEventTranslator::Translate(e);
        if (t.action == Action::Quit) {
            quit = true;
            continue;
        }
        // What the debug overlay takes (its windows, F3) does not reach the game.
        if (engine::DebugGui::ProcessEvent(e)) continue;
        // A replay stands in for the player: the window's own input would only disturb it.
        if (src.replay) continue;
        if (t.input) src.platform.Add(*t.input);
        switch (t.action) {
            case Action::ToggleFullscreen: {
                const bool full = SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                break;
            }
            case Action::ScreenChanged:
                UpdateScreen(w, src.platform);
                break;
            case Action::Pause:
            case Action::Resume:
                gLifecycle.Handle(t.action, src.platform);
                break;
            case Action::ControllerAdded:
                engine::SdlControllers::Open(t.device);
                break;
            case Action::ControllerRemoved:
                engine::SdlControllers::Close(t.device);
                break;
            case Action::None:
            case Action::Quit:
                break;
        }
    }
}

// The frame count: as given, else as long as the replayed run was, else the default.
int FramesToRun(const Options& o, const InputSource& src, int fallback) {
    // An explicit count wins even over a replay, so a recording can be cut short or run past its
    // end.
    if (o.frames >= 0) return o.frames;
    // The end frame is 64-bit and optional; it is capped so that the cast to int cannot overflow.
    if (src.replay && src.replay->endFrame())
        return static_cast<int>(std::min<int64_t>(*src.replay->endFrame(), INT32_MAX));
    return fallback;
}

// The bot joins the ninja of each scene that has one. The ninja is looked for only in the first
// seconds after a scene becomes active, so frames after that pay for nothing but a name compare.
// The results button the bot takes after a game over.
std::string GameOverChoice(const Options& o) {
    return o.afterGameOver == "retry" ? "RetryStage" : "ReturnStageSelect";
}

class AutoPlayerJoiner {
public:
    // `planned`: a bot of its own works the menus, so the ninja's bot leaves the results to it.
    explicit AutoPlayerJoiner(std::string gameOverChoice = "ReturnStageSelect",
                              bool planned = false)
        : mGameOverChoice(std::move(gameOverChoice)), mPlanned(planned) {}
    void AfterFrame() {
        const std::string& active = engine::SceneManager::GetActiveSceneName();
        // A next lap loads the same scene again: its ninja is a new one.
        if (active != mScene || (mJoined.isSet() && !mJoined.Get())) {
            mScene = active;
            mSearchFrames = kSearchFrames;
            mJoined.Reset();
        }
        if (mSearchFrames == 0) return;
        --mSearchFrames;
        engine::GameObject* ninja = engine::World::Get().Find("Ninja");
        if (!ninja) return;
        if (!ninja->GetComponent<edo::AutoPlayer>()) ninja->AddComponent<edo::AutoPlayer>();
        if (!mPlanned && !ninja->GetComponent<edo::AutoMenuPlayer>())
            ninja->AddComponent<edo::AutoMenuPlayer>()->gameOverChoice = mGameOverChoice;
        mJoined = ninja;
        mSearchFrames = 0;
    }

private:
    std::string mGameOverChoice;
    bool mPlanned = false;
    static constexpr int kSearchFrames = 300;
    std::string mScene;
    engine::Ref<engine::GameObject> mJoined;
    int mSearchFrames = 0;
};

// --autoplay-plan: a bot that outlives every scene works the menus by the plan, from the title.
engine::Ref<edo::AutoMenuPlayer> gPlannedBot;

void StartPlannedBot(const Options& o) {
    if (!o.autoplay || o.autoplayPlan.empty()) return;
    std::vector<edo::AutoMenuPlayer::PlanEntry> plan;
    std::string error;
    edo::AutoMenuPlayer::ParsePlan(o.autoplayPlan, plan, error);  // checked with the options
    engine::GameObject* go = engine::World::Get().CreateGameObject("AutoMenuPlayer");
    engine::World::Get().DontDestroyOnLoad(go);
    auto* bot = go->AddComponent<edo::AutoMenuPlayer>();
    bot->gameOverChoice = GameOverChoice(o);
    bot->SetPlan(std::move(plan));
    bot->lapLimit = o.autoplayLaps;
    gPlannedBot = engine::Ref<edo::AutoMenuPlayer>(bot);
}

bool PlannedBotGaveUp() {
    const edo::AutoMenuPlayer* bot = gPlannedBot.Get();
    return bot && bot->gaveUp();
}

// --log-memory: the process's resident and peak memory, every so many frames, for long runs.
void LogMemory(const Options& o) {
    if (o.logMemory <= 0 || engine::Time::frameCount() % o.logMemory != 0) return;
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return;
    long rss = -1, peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        std::sscanf(line, "VmRSS: %ld", &rss);
        std::sscanf(line, "VmHWM: %ld", &peak);
    }
    std::fclose(f);
    engine::Log::Info("memory: frame {}, rss {} kB, peak {} kB", engine::Time::frameCount(), rss,
                      peak);
}

int RunHeadless(engine::Engine& eng, const Options& o, InputSource& src) {
    const float dt = o.fixedDt > 0.0f ? o.fixedDt : 1.0f / 60.0f;
    // A plan's run ends when the plan is played.
    const int frames = FramesToRun(o, src, o.autoplayPlan.empty() ? 600 : -1);
    engine::Frame::SetInputHook([&src] {
        const int64_t n = engine::Time::frameCount();
        src.platform.BeginFrame(n);
        src.Deliver(n);
    });
    AutoPlayerJoiner joiner(GameOverChoice(o), !o.autoplayPlan.empty());
    for (int i = 0; (frames < 0 || i < frames) && !engine::Platform::quitRequested(); ++i) {
        eng.Tick(dt);
        if (o.autoplay) joiner.AfterFrame();
        LogMemory(o);
        // SDL turns SIGINT and SIGTERM into a quit event; without a window nothing else would
        // read it, and a stopped run (Ctrl+C, timeout, kill) would go on and never save.
        SDL_PumpEvents();
        if (SDL_HasEvent(SDL_QUIT)) engine::Platform::Quit();
    }
    engine::Frame::SetInputHook({});
    return PlannedBotGaveUp() ? 1 : RunStatus(eng);
}

bool OpenWindow(Window& w, int width, int height) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Each press is seen once: mouse drags become touches here, not in SDL, and touches do not
    // come back as mouse events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error("cannot start video: {}", SDL_GetError());
        return false;
    }
    engine::GraphicsDevice::PrepareWindow();
    w.window = SDL_CreateWindow(
        "Edo Runner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
    if (!w.window) {
        engine::Log::Error("cannot open a window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    std::string error;
    // The program's one device holds the only copy of each merged mesh.
    engine::GraphicsDevice::Options graphics;
    graphics.oneMeshCopy = true;
    w.device = engine::GraphicsDevice::Create(w.window, graphics, error);
    if (!w.device) {
        engine::Log::Error("cannot draw in the window: {}", error);
        SDL_DestroyWindow(w.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        w.window = nullptr;
        return false;
    }
    w.device->SetVSync(true);
    // Without game controllers the keys and the pointer still play.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::Log::Warning("no game controllers: {}", SDL_GetError());
    engine::GraphicsDevice* device = w.device.get();
    w.device->SetOverlayCallback([device] { engine::SpriteRenderer::Draw(*device); });
    // Drawn only in debug builds; a release build never creates it.
    engine::DebugGui::Init(w.window, *w.device);
    w.device->SetDebugOverlayCallback([] { engine::DebugGui::Render(); });
    return true;
}

// Takes things down in reverse order of creation, since the device draws into the window and needs
// it alive. Without a window it does nothing, which covers headless runs. The controller subsystem
// is left to SDL_Quit.
void CloseWindow(Window& w) {
    if (!w.window) return;
    engine::DebugGui::Shutdown();  // while its GL context still exists
    w.device.reset();
    SDL_DestroyWindow(w.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Clears the handle, so a second call returns at once.
    w = {};
}

// Writes the frame just drawn as a PNG; false (logged) when it cannot.
bool SaveScreenshot(engine::GraphicsDevice& device, const std::string& path) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    std::string error;
    // The order matters: ReadPixels fills the buffer and size that WritePng uses, and no file is
    // attempted when reading fails.
    if (!device.ReadPixels(rgba, width, height) ||
        !engine::GraphicsDevice::WritePng(path, rgba, width, height, error)) {
        engine::Log::Error("cannot write the screenshot {}: {}", path, error);
        return false;
    }
    engine::Log::Info("screenshot of frame {} written to {}", engine::Time::frameCount(), path);
    return true;
}

int RunWindowed(engine::Engine& eng, const Options& o, const Window& w, InputSource& src) {
    engine::GraphicsDevice* device = w.device.get();
    bool screenshotFailed = false;
    engine::Frame::SetRenderHook([device, &o, &screenshotFailed] {
        if (engine::Time::frameCount() == o.loseContextAtFrame) ReplaceContext(*device, false);
        device->RenderFrame();
        if (!o.screenshot.empty() && engine::Time::frameCount() == o.screenshotFrame) {
            if (!SaveScreenshot(*device, o.screenshot)) screenshotFailed = true;
            engine::Platform::Quit();
        }
        device->Present();
    });
    engine::Frame::SetInputHook([&w, &src] {
        const int64_t n = engine::Time::frameCount();
        src.platform.BeginFrame(n);
        bool quit = false;
        PumpEvents(w, src, quit);
        if (quit) engine::Platform::Quit();
        src.Deliver(n);
        engine::DebugGui::BeginFrame();  // before the frame's OnGUI calls
    });
    const int frames = FramesToRun(o, src, -1);
    auto last = std::chrono::steady_clock::now();
    AutoPlayerJoiner joiner(GameOverChoice(o), !o.autoplayPlan.empty());
    engine::QualityStepDown stepDown;
    for (int i = 0; (frames < 0 || i < frames) && !engine::Platform::quitRequested(); ++i) {
        auto now = std::chrono::steady_clock::now();
        float dt = o.fixedDt > 0.0f ? o.fixedDt : std::chrono::duration<float>(now - last).count();
        last = now;
        // A run at a fixed frame time looks the same every time: its level never steps down.
        if (o.fixedDt <= 0.0f) stepDown.AddFrame(dt);
        eng.Tick(dt);
        if (o.autoplay) joiner.AfterFrame();
        LogMemory(o);
    }
    engine::Frame::SetRenderHook({});
    engine::Frame::SetInputHook({});
    return screenshotFailed || PlannedBotGaveUp() ? 1 : RunStatus(eng);
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit (ulimit -f) the kernel would kill the program in the middle of a
    // save; ignored, the write fails with EFBIG and is logged and counted like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    Options o;
    CLI::App app{"Edo Runner: a ninja runs through an Edo-period town."};
    app.add_flag("--headless", o.headless,
                 "No window, no sound device; run --frames frames and exit");
    app.add_option("--data-dir", o.dataDir,
                   "Folder for the save files (default: $XDG_DATA_HOME/edo-runner)");
    app.add_option("--content-dir", o.contentDir,
                   "Folder of the game's content (default: next to the program)");
    app.add_flag("--content-streams", o.contentStreams,
                 "Read the content through SDL's streams, as the Android build reads its assets");
    app.add_option("--scene", o.scene, "Start in this scene, as if the title had switched to it");
    app.add_option("--round", o.round, "Lap index to start --scene at (0 is the first lap)")
        ->check(CLI::Range(0, 98));
    app.add_option("--seed", o.seed, "Seed of the random generator")->check(kSeed);
    app.add_option("--frames", o.frames,
                   "Frames to run before exiting (headless default 600; a replay: its length)")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_option("--fixed-dt", o.fixedDt, "Seconds per frame, for exact and reproducible runs")
        ->check(kFinite)
        ->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--lang", o.lang, "Display language")->check(CLI::IsMember({"jp", "en"}));
    app.add_option("--log-level", o.logLevel, "trace, debug, info, warning, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warning", "warn", "error", "off"}));
    app.add_option("--log-file", o.logFile, "Also write the log to this file");
    app.add_flag("--debug-build", o.debugBuild, "Behave as a debug build (debug menus)");
    app.add_option("--block", o.block,
                   "Debug builds: put block N (0-9) of --scene's stage at the course's first place")
        ->check(CLI::Range(0, edo::DebugStageBase::kBlockCount - 1));
    auto* autoplay =
        app.add_flag("--autoplay", o.autoplay, "A bot plays the ninja, flicking as a player would");
    app.add_option("--after-game-over", o.afterGameOver,
                   "With --autoplay: what the bot taps on a game over's results")
        ->check(CLI::IsMember({"select", "retry"}))
        ->needs(autoplay);
    app.add_option("--autoplay-plan", o.autoplayPlan,
                   "With --autoplay: play the front end from the title, stage by stage, and "
                   "end; e.g. \"Tutorial,St01x3,St02x2+retire\" (xN laps; +retire: leave "
                   "the last through the pause menu)")
        ->check([](const std::string& v) -> std::string {
            std::vector<edo::AutoMenuPlayer::PlanEntry> entries;
            std::string error;
            return edo::AutoMenuPlayer::ParsePlan(v, entries, error) ? "" : error;
        })
        ->needs(autoplay)
        ->excludes("--scene");
    app.add_option("--autoplay-laps", o.autoplayLaps,
                   "With --autoplay-plan: end after this many laps in all, repeating the plan's "
                   "stages as needed")
        ->check(CLI::PositiveNumber)
        ->needs("--autoplay-plan");
    app.add_option("--log-memory", o.logMemory,
                   "Log the resident and peak memory every FRAMES frames")
        ->check(CLI::PositiveNumber);
    auto* record = app.add_option("--record", o.record, "Write every frame's input to FILE");
    auto* replay = app.add_option(
        "--replay", o.replay,
        "Play the input recorded in FILE instead of the window's (same --seed and --fixed-dt)");
    auto* shot = app.add_option("--screenshot", o.screenshot,
                                "Write a PNG of frame N (--screenshot-frame) and exit");
    app.add_option("--screenshot-frame", o.screenshotFrame,
                   "The frame the screenshot shows (default 1)")
        ->check(CLI::PositiveNumber)
        ->needs(shot);
    shot->excludes("--headless");
    app.add_option("--lose-context-at-frame", o.loseContextAtFrame,
                   "Drop the GL context before drawing frame N and make every GPU resource again")
        ->check(CLI::PositiveNumber)
        ->excludes("--headless");
    std::string windowSize;
    app.add_option("--window-size", windowSize,
                   "Window size as WIDTHxHEIGHT (default 1280x720), e.g. a phone's 2400x1080")
        ->check([](const std::string& v) -> std::string {
            int w = 0, h = 0;
            char x = 0, rest = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || x != 'x' || w < 160 ||
                h < 120 || w > 8192 || h > 8192)
                return "expected WIDTHxHEIGHT, each 160..8192 (120.. for the height)";
            return "";
        });
    app.add_option("--quality", o.quality,
                   "Render quality low, medium or high, remembered for later runs (default: the "
                   "remembered one, else high)")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    std::string safeArea;
    app.add_option("--safe-area", safeArea,
                   "Insets of a phone's notch and rounded corners as LEFT,TOP,RIGHT,BOTTOM pixels; "
                   "the interface keeps clear of them")
        ->check([](const std::string& v) -> std::string {
            return ParseInsets(v) ? "" : "expected LEFT,TOP,RIGHT,BOTTOM, each 0..4096";
        });
    record->excludes(replay);
    replay->excludes(record);
    autoplay->excludes(replay);
    try {
        app.parse(argc, argv);
        CheckCombinations(o);
    } catch (const CLI::ParseError& e) {
        // exit() prints the message, or the help for --help (a success).
        return app.exit(e) == 0 ? 0 : kBadCommandLine;
    }
    if (!windowSize.empty())
        std::sscanf(windowSize.c_str(), "%dx%d", &o.windowWidth, &o.windowHeight);
    if (!safeArea.empty()) o.safeArea = *ParseInsets(safeArea);

    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(o.logLevel, level);
    engine::Log::Init(level);
    if (!o.logFile.empty() && !engine::Log::AddFile(o.logFile)) return 1;

    // A recording that can't be read is refused before anything runs, so a replay never stops
    // half-way; a recording that can't be written likewise.
    engine::InputReplay inputReplay;
    engine::InputRecorder inputRecorder;
    InputSource source;
    std::string error;
    if (!o.replay.empty()) {
        if (!inputReplay.Load(o.replay, error)) {
            engine::Log::Error("--replay: {}", error);
            return 1;
        }
        source.replay = &inputReplay;
        if (o.fixedDt <= 0.0f)
            engine::Log::Warning("--replay without --fixed-dt follows the clock and may differ");
        engine::Log::Info("replaying input from {}: {} frames with input", o.replay,
                          inputReplay.lineCount());
    }
    if (!o.record.empty()) {
        if (!inputRecorder.Open(o.record, error)) {
            engine::Log::Error("--record: {}", error);
            return 1;
        }
        source.recorder = &inputRecorder;
        engine::Log::Info("recording input to {}", o.record);
    }

    if (o.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) engine::Log::Warning("SDL: {}", SDL_GetError());

    engine::RegisterEngineTypes();

    edo::RegisterGameTypes();
    int status = 0;
    {
        engine::Engine::Options eo;
        eo.contentRoot = o.contentDir.empty() ? ExecutableDir() + "/content" : o.contentDir;
        // Android's content is the package's assets (from their top unless --content-dir says
        // otherwise), which only SDL's streams open.
        const bool android = engine::Platform::kind() == engine::Platform::Kind::Android;
        if (android) eo.contentRoot = o.contentDir;
        if (android || o.contentStreams) {
            eo.contentSource = std::make_shared<engine::StreamContentSource>(eo.contentRoot);
            engine::Log::Info("content read through SDL's streams from '{}'", eo.contentRoot);
        }
        eo.seed = o.seed;
        eo.audio = o.headless ? engine::AudioKind::Null : engine::AudioKind::Mixer;
        eo.dataPath =
            o.dataDir.empty() ? engine::Platform::DefaultDataPath("edo-runner") : o.dataDir;
        using Language = engine::Platform::Language;
        eo.language = o.lang == "jp"   ? Language::Japanese
                      : o.lang == "en" ? Language::English
                                       : engine::Platform::DetectSystemLanguage();
        if (o.debugBuild) eo.debugBuild = true;
        engine::Engine eng(eo);
        engine::UICamera::SetSafeArea(o.safeArea);
        // Web pages open in the system's browser only from a window; headless runs record them.
        if (!o.headless) engine::Platform::SetOpensBrowser(true);
        engine::Log::Info("Edo Runner starting: content {}, data {}", eo.contentRoot,
                          engine::Platform::persistentDataPath());
        edo::GameSettings::StartQuality(engine::Platform::persistentDataPath(),
                                        engine::RenderQuality::Parse(o.quality));
        // Sign-in, leaderboards, achievements and analytics, until the engine goes.
        edo::DesktopServices services(engine::Platform::persistentDataPath());
        Window window;
        try {
            if (!o.headless && !OpenWindow(window, o.windowWidth, o.windowHeight)) {
                status = 1;
            } else {
                // The first scene loads with the screen it will be shown on.
                if (window.window) UpdateScreen(window, source.platform);
                source.platform.BeginFrame(0);
                source.Deliver(0);
                if (!StartGame(o)) {
                    status = 1;
                } else {
                    StartPlannedBot(o);
                    status = o.headless ? RunHeadless(eng, o, source)
                                        : RunWindowed(eng, o, window, source);
                }
            }
        } catch (const std::exception& e) {
            engine::Log::Error("the run stopped: {}", e.what());
            status = 1;
        }
        if (source.replay)
            engine::Log::Info("replayed {} frames of input from {}", engine::Time::frameCount(),
                              o.replay);
        if (source.recorder)
            engine::Log::Info("recorded {} frames of input to {}", engine::Time::frameCount(),
                              o.record);
        inputRecorder.Finish(engine::Time::frameCount());
        // Leaving the program counts as going to the background: the game saves.
        if (engine::World::exists()) engine::World::Get().SendApplicationPause(true);
        if (status == 0 && edo::SaveData::WriteFailures() > 0) status = 1;
        CloseWindow(window);
    }
    SDL_Quit();
    return status;
}
