#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/runtime/EngineTypes.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    // Before any test makes a GL context: Mesa reads the version cap once per process, and the
    // drawing tests hold the phone's GL ES 3.0 whatever order they run in.
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    engine::GraphicsDevice::KeepDriverLoaded();
    // Quiet on the console; tests read what they need through LogCapture.
    engine::Log::Init(engine::LogLevel::Off, true);
    engine::RegisterEngineTypes();
    edo::RegisterGameTypes();
    return RUN_ALL_TESTS();
}
