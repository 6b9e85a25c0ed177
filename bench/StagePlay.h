#pragma once
// A stage played as the program plays it, for the benchmarks that draw a stage's frame: the
// title first, then the game's own switch into the stage, with the platform's input (and the
// bot's flicks through the injector) fed to every frame while the StagePlay lives.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "engine/input/PlatformInput.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {
class Engine;
}

namespace edo::bench {

inline const char* const kStages[] = {"St01", "St02", "St03", "St04", "Tutorial"};
constexpr float kStageDt = 1.0f / 60.0f;
// Forty seconds into the lap, about halfway along the course.
constexpr int kMidLapFrames = 2400;

// What every frame bench starts from: the engine over the built content, its save files in a
// scratch folder, and a hidden window's device to draw it.
// The members go in reverse: the device before the engine whose scene it drew.
struct StageRig {
    ScratchDir data;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::GraphicsDevice> device;

    StageRig();
    // Makes the device; false, with the benchmark skipped for the reason, where there is no GL
    // context.
    bool Open(benchmark::State& state, int width, int height,
              const engine::GraphicsDevice::Options& options = {});
};

class StagePlay {
public:
    StagePlay(int width, int height);
    ~StagePlay();
    StagePlay(const StagePlay&) = delete;
    StagePlay& operator=(const StagePlay&) = delete;

    // Loads the title, switches to `stage` at lap index `lapIndex` and waits for it; with `bot`,
    // the bot plays its ninja. False when the stage did not start.
    bool Start(engine::Engine& eng, const char* stage, bool bot = true, int lapIndex = 0);
    // `frames` frames on. The bot does not fight: its life is filled again every frame, so that
    // it reaches the middle of the course however many enemies hit it on the way.
    void PlayOn(engine::Engine& eng, int frames);
    // Frames from here on get no input.
    void Stop();

private:
    engine::PlatformInput mPlatform;
    bool mFeeding = false;
};

}  // namespace edo::bench
