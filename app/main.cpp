// edo-runner: the program. Reads the command line, sets up the platform and the engine, loads the
// title scene and drives frames, in a window or headless.
#include <SDL.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/GameTypes.h"
#include "game/core/Game.h"

namespace {

constexpr const char* kTitleScene = "Title";

struct Options {
    bool headless = false;
    std::string dataDir;
    std::string contentDir;
    std::string scene;
    uint64_t seed = 0;
    int frames = -1;
    float fixedDt = 0.0f;
    std::string lang;
    std::string logLevel = "info";
    std::string logFile;
    bool debugBuild = false;
};

std::string ExecutableDir() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : p.parent_path().string();
}

// The run's outcome: content that failed to load or a callback that threw means it could not
// do its work; error lines the game logs for developers do not.
int RunStatus(engine::Engine& eng) {
    return engine::ContentFailures::Count() > 0 || eng.world().callbackFailures() > 0 ? 1 : 0;
}

bool StartGame(const Options& o) {
    if (!engine::SceneManager::LoadSceneNow(kTitleScene)) return false;
    if (!o.scene.empty() && o.scene != kTitleScene) {
        edo::Game* game = edo::Game::Instance();
        if (!game) return false;
        if (!engine::SceneManager::SceneExists(o.scene)) {
            engine::ContentFailures::Report("--scene: no scene named '" + o.scene + "'");
            return false;
        }
        game->LoadNextScene(o.scene);
    }
    return true;
}

int RunHeadless(engine::Engine& eng, const Options& o) {
    const float dt = o.fixedDt > 0.0f ? o.fixedDt : 1.0f / 60.0f;
    const int frames = o.frames >= 0 ? o.frames : 600;
    for (int i = 0; i < frames && !engine::Platform::quitRequested(); ++i)
        eng.Tick(dt);
    return RunStatus(eng);
}

void PumpEvents(SDL_Window* window, bool& quit) {
    engine::Input::BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11) {
                    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                break;
            case SDL_MOUSEMOTION: {
                int h = 0;
                SDL_GetWindowSize(window, nullptr, &h);
                engine::Input::SetMousePosition(
                    {static_cast<float>(e.motion.x), static_cast<float>(h - e.motion.y)});
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                engine::Input::SetMouseButton(e.button.button - 1, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                engine::World::Get().SendApplicationPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                engine::World::Get().SendApplicationPause(false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    engine::World::Get().SendApplicationPause(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                    engine::World::Get().SendApplicationPause(false);
                break;
            default:
                break;
        }
    }
}

int RunWindowed(engine::Engine& eng, const Options& o) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error("cannot start video: {}", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Edo Runner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        engine::Log::Error("cannot open a window: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    engine::Frame::SetRenderHook([renderer] {
        if (!renderer) return;
        SDL_SetRenderDrawColor(renderer, 46, 38, 64, 255);  // dusk indigo
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    });
    engine::Frame::SetInputHook([window] {
        bool quit = false;
        PumpEvents(window, quit);
        if (quit) engine::Platform::Quit();
    });
    auto last = std::chrono::steady_clock::now();
    for (int i = 0; (o.frames < 0 || i < o.frames) && !engine::Platform::quitRequested(); ++i) {
        auto now = std::chrono::steady_clock::now();
        float dt = o.fixedDt > 0.0f ? o.fixedDt : std::chrono::duration<float>(now - last).count();
        last = now;
        eng.Tick(dt);
    }
    engine::Frame::SetRenderHook({});
    engine::Frame::SetInputHook({});
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return RunStatus(eng);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app{"Edo Runner: a ninja runs through an Edo-period town."};
    app.add_flag("--headless", o.headless,
                 "No window, no sound device; run --frames frames and exit");
    app.add_option("--data-dir", o.dataDir,
                   "Folder for the save files (default: $XDG_DATA_HOME/edo-runner)");
    app.add_option("--content-dir", o.contentDir,
                   "Folder of the game's content (default: next to the program)");
    app.add_option("--scene", o.scene, "Start in this scene, as if the title had switched to it");
    app.add_option("--seed", o.seed, "Seed of the random generator");
    app.add_option("--frames", o.frames, "Frames to run before exiting (headless default 600)");
    app.add_option("--fixed-dt", o.fixedDt, "Seconds per frame, for exact and reproducible runs")
        ->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--lang", o.lang, "Display language")->check(CLI::IsMember({"jp", "en"}));
    app.add_option("--log-level", o.logLevel, "trace, debug, info, warning, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warning", "warn", "error", "off"}));
    app.add_option("--log-file", o.logFile, "Also write the log to this file");
    app.add_flag("--debug-build", o.debugBuild, "Behave as a debug build (debug menus)");
    CLI11_PARSE(app, argc, argv);

    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(o.logLevel, level);
    engine::Log::Init(level);
    if (!o.logFile.empty() && !engine::Log::AddFile(o.logFile)) return 1;

    if (o.headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) engine::Log::Warning("SDL: {}", SDL_GetError());

    engine::Platform::SetPersistentDataPath(
        o.dataDir.empty() ? engine::Platform::DefaultDataPath("edo-runner") : o.dataDir);
    if (o.lang == "jp")
        engine::Platform::SetSystemLanguage(engine::Platform::Language::Japanese);
    else if (o.lang == "en")
        engine::Platform::SetSystemLanguage(engine::Platform::Language::English);
    else
        engine::Platform::SetSystemLanguage(engine::Platform::DetectSystemLanguage());
    if (o.debugBuild) engine::Platform::SetDebugBuild(true);

    edo::RegisterGameTypes();
    int status = 0;
    {
        engine::Engine::Options eo;
        eo.contentRoot = o.contentDir.empty() ? ExecutableDir() + "/content" : o.contentDir;
        eo.seed = o.seed;
        eo.audio = o.headless ? engine::Audio::Kind::Null : engine::Audio::Kind::Mixer;
        engine::Engine eng(eo);
        engine::Log::Info("Edo Runner starting: content {}, data {}", eo.contentRoot,
                          engine::Platform::persistentDataPath());
        try {
            if (!StartGame(o))
                status = 1;
            else
                status = o.headless ? RunHeadless(eng, o) : RunWindowed(eng, o);
        } catch (const std::exception& e) {
            engine::Log::Error("the run stopped: {}", e.what());
            status = 1;
        }
        // Leaving the program counts as going to the background: the game saves.
        if (engine::World::Exists()) engine::World::Get().SendApplicationPause(true);
    }
    SDL_Quit();
    return status;
}
