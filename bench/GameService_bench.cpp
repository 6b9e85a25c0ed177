#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "game/services/GPGSIds.h"
#include "game/services/JsonLinesAnalytics.h"
#include "game/services/LocalGameService.h"

namespace {

// What a lap's end asks of the services on the frame: a score, an achievement's progress and an
// analytics event. Each call only queues its write; the worker's disk time is not in the frame.
void BM_GameServiceLapEndReportsOnTheFrame(benchmark::State& state) {
    edo::bench::ScratchDir dir;
    edo::LocalGameService service(edo::LocalGameService::Config{dir.str(), {}, {}, {}, {}});
    edo::JsonLinesAnalytics analytics(dir.str());
    edo::GameService& gs = service;
    gs.Authenticate({});
    int64_t score = 0;
    for (auto _ : state) {
        gs.ReportScore(++score % 10000, edo::GPGSIds::leaderboard_castle_town);
        gs.ReportProgress(edo::GPGSIds::achievement_castle_town__1_lap_clear_, 100.0);
        analytics.LogEvent("Stage_01", "Clear_St01", "", 0);
        // A lap takes a minute: the queue is empty again at the next lap's end.
        state.PauseTiming();
        service.Flush();
        analytics.Flush();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameServiceLapEndReportsOnTheFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The worker's side of the same reports: both rows written to the database file (WAL, normal
// sync), measured from the calls until they are on disk.
void BM_GameServiceLapEndReportsWritten(benchmark::State& state) {
    edo::bench::ScratchDir dir;
    edo::LocalGameService service(edo::LocalGameService::Config{dir.str(), {}, {}, {}, {}});
    edo::GameService& gs = service;
    gs.Authenticate({});
    int64_t score = 0;
    for (auto _ : state) {
        gs.ReportScore(++score % 10000, edo::GPGSIds::leaderboard_castle_town);
        gs.ReportProgress(edo::GPGSIds::achievement_castle_town__1_lap_clear_, 100.0);
        service.Flush();
    }
}
BENCHMARK(BM_GameServiceLapEndReportsWritten)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Opening the leaderboard screen reads the four boards' best five after a year of laps.
void BM_GameServiceTopScoresOfFourBoards(benchmark::State& state) {
    edo::bench::ScratchDir dir;
    edo::LocalGameService service(edo::LocalGameService::Config{dir.str(), {}, {}, {}, {}});
    edo::GameService& gs = service;
    gs.Authenticate({});
    for (int i = 0; i < 20000; ++i)
        gs.ReportScore((i * 7919) % 10000, edo::GPGSIds::kLeaderboards[i % 4]);
    service.Flush();
    for (auto _ : state)
        for (const char* board : edo::GPGSIds::kLeaderboards)
            benchmark::DoNotOptimize(service.TopScores(board, 5));
}
BENCHMARK(BM_GameServiceTopScoresOfFourBoards)->Unit(benchmark::kMicrosecond);

}  // namespace
