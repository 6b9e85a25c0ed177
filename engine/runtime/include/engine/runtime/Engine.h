#pragma once
// The engine's run-time context: the world and every shared service, set up and torn down
// together so that a program (or each test) starts from a clean state by construction.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioKind.h"
#include "engine/core/ContentSource.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace engine {

class Engine {
public:
    struct Options {
        // The content's folder on disk, unless `contentSource` is given: then every content
        // read goes to it (an Android package's assets, memory) and the folder is not used.
        std::string contentRoot = "content";
        std::shared_ptr<const ContentSource> contentSource{};
        uint64_t seed = 0;
        AudioKind audio = AudioKind::Null;
        // The platform as the program found it. Each engine starts from these and leaves the
        // platform's defaults behind, so nothing of one engine's platform state reaches the next.
        std::string dataPath{};  // the persistent data folder; empty for none
        Platform::Language language = Platform::Language::English;
        bool debugBuild = Platform::builtForDebug();
    };
    explicit Engine(const Options& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return *mWorld; }
    void Tick(float realDelta);
    // Runs `frames` frames of `dt` seconds each.
    void Run(int frames, float dt);

private:
    friend struct EngineServices;
    std::unique_ptr<World> mWorld;
};

}  // namespace engine
