/*
 * Runs the benchmarks the command line selects, with logging off and types registered beforehand;
 * an unrecognized argument returns 1 before any run.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/runtime/EngineTypes.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    engine::Log::Init(engine::LogLevel::Off, false);
    engine::RegisterEngineTypes();
    edo::RegisterGameTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
