#pragma once
// The engine's run-time context: the world and every shared service, set up and torn down
// together so that a program (or each test) starts from a clean state.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioKind.h"
#include "engine/core/World.h"

namespace engine {

class Engine {
public:
    struct Options {
        std::string contentRoot = "content";
        uint64_t seed = 0;
        AudioKind audio = AudioKind::Null;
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
    std::unique_ptr<World> mWorld;
};

}  // namespace engine
