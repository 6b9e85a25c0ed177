#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Quiet on the console; tests read what they need through LogCapture.
    engine::Log::Init(engine::LogLevel::Off, true);
    edo::RegisterGameTypes();
    return RUN_ALL_TESTS();
}
