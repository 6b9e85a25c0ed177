#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/core/SaveData.h"

namespace {

// A whole save as the game does it after a run: five files, each written to a temporary file,
// synced and renamed, so the numbers are dominated by the storage's sync cost.
void BM_SaveDataSaveAllFiles(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "edo-save-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    edo::SaveData save;
    save.SetFolder(folder + "/");
    save.playerData.SetMoney(12345);
    save.flagsData.SetFlagTutorialFirst(true);
    if (!save.Save()) state.SkipWithError("first save failed");

    for (auto _ : state) {
        save.oneClickData.SetClickCount(save.oneClickData.ClickCount() + 1);
        benchmark::DoNotOptimize(save.Save());
    }
    state.SetBytesProcessed(state.iterations() * (16 + 47 + 64 + 12 + 72));

    std::error_code ec;
    fs::remove_all(folder, ec);
}
// Wall time: the syncs wait on the disk, which the process's CPU time does not show.
BENCHMARK(BM_SaveDataSaveAllFiles)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
