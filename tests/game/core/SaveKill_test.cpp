// The saves must come through a program killed at any moment: a child process saves as fast as
// it can and is killed with SIGKILL at random points of the real save path, and every file must
// then hold a whole save, with nothing left behind that blocks the next one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "game/core/SaveData.h"

namespace {

namespace fs = std::filesystem;
using edo::SaveData;

struct SaveFile {
    std::string_view name;
    std::size_t size;
};
// In the order SaveData::Save writes them.
constexpr SaveFile kFiles[] = {
    {SaveData::SystemDataName, 16},   {SaveData::PlayerDataName, 47}, {SaveData::StageDataName, 64},
    {SaveData::OneClickDataName, 12}, {SaveData::FlagsDataName, 72},
};

// The volumes only hold 0..100, so the system file carries the save's number modulo 101.
constexpr int kVolumeSteps = SaveData::SystemData::MaxVolume + 1;

// Every field of every file is taken from the save's number `n`, several of them in each file,
// so a file mixing two saves, or cut short, shows as fields that disagree.
void Stamp(SaveData& s, int n) {
    s.systemData.bgmVolume = n % kVolumeSteps;
    s.systemData.seVolume = SaveData::SystemData::MaxVolume - n % kVolumeSteps;
    SaveData::PlayerData& p = s.playerData;
    p.money = n;
    p.isTutorialPlayed = (n & 1) != 0;
    p.isLookdownCameraUsed = (n & 2) != 0;
    p.isClubSelectUsed = (n & 4) != 0;
    p.playCount = p.holeInOneCount = p.repairCount = p.powerClubUseCount = n;
    p.aimClubUseCount = p.spinCount = p.objectDestroyCount = p.coinGetCount = n;
    for (SaveData::StageClearInfo& stage : s.ninjaStageInfo) {
        stage.isUnlock = true;
        stage.clearRank = stage.highScore = stage.highLap = n;
    }
    s.oneClickData.clickCount = n;
    for (int i = 0; i < SaveData::FlagsInfo::flagsNum; ++i)
        s.flagsData.Flags[static_cast<std::size_t>(i)] = ((n >> (i % 31)) & 1) != 0;
}

// The save number each file holds, or -1 when its fields disagree. The system file gives only
// the number modulo kVolumeSteps.
std::array<int, 5> Numbers(const SaveData& s) {
    std::array<int, 5> out{};
    const SaveData::SystemData& sys = s.systemData;
    out[0] = sys.seVolume == SaveData::SystemData::MaxVolume - sys.bgmVolume ? sys.bgmVolume : -1;
    const SaveData::PlayerData& p = s.playerData;
    const int n = p.money;
    const bool playerWhole =
        p.isTutorialPlayed == ((n & 1) != 0) && p.isLookdownCameraUsed == ((n & 2) != 0) &&
        p.isClubSelectUsed == ((n & 4) != 0) && p.playCount == n && p.holeInOneCount == n &&
        p.repairCount == n && p.powerClubUseCount == n && p.aimClubUseCount == n &&
        p.spinCount == n && p.objectDestroyCount == n && p.coinGetCount == n;
    out[1] = playerWhole ? n : -1;
    out[2] = s.ninjaStageInfo[0].clearRank;
    for (const SaveData::StageClearInfo& stage : s.ninjaStageInfo)
        if (!stage.isUnlock || stage.clearRank != out[2] || stage.highScore != out[2] ||
            stage.highLap != out[2])
            out[2] = -1;
    out[3] = s.oneClickData.clickCount;
    // Bits 0..30 of the number, twice over (flags 31..61), then bits 0 and 1 again.
    int flags = 0;
    for (int i = 0; i < 31; ++i)
        if (s.flagsData.Flags[static_cast<std::size_t>(i)]) flags |= 1 << i;
    out[4] = flags;
    for (int i = 31; i < SaveData::FlagsInfo::flagsNum; ++i)
        if (s.flagsData.Flags[static_cast<std::size_t>(i)] != (((flags >> (i % 31)) & 1) != 0))
            out[4] = -1;
    return out;
}

int TemporaryFiles(const fs::path& folder) {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        for (const SaveFile& file : kFiles)
            if (engine::IsTemporaryFileOf(entry.path().filename().string(), file.name)) ++count;
    return count;
}

// Makes every temporary file in the folder look `seconds` old, as if that long had passed since
// the killed writer last touched it: the real age check runs without the test waiting.
void AgeTemporaryFiles(const fs::path& folder, std::time_t seconds) {
    const std::time_t then = std::time(nullptr) - seconds;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        bool ours = false;
        for (const SaveFile& file : kFiles)
            ours = ours || engine::IsTemporaryFileOf(entry.path().filename().string(), file.name);
        if (!ours) continue;
        const timespec times[2] = {{then, 0}, {then, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, entry.path().c_str(), times, 0), 0) << entry.path();
    }
}

// Kills the sanitizers' builds run more slowly; they still see the real path, only fewer times.
int KillCount() {
    if (const char* env = std::getenv("EDO_SAVE_KILLS")) return std::max(1, std::atoi(env));
#ifdef __SANITIZE_ADDRESS__
    return 100;
#else
    return 400;
#endif
}

// What the saving child shares with the test: its pid, the number of the save it is on and of
// the last one that returned, and how many of its saves failed (none may; a kill is not one).
struct Shared {
    std::atomic<pid_t> saver;
    std::atomic<int> started;
    std::atomic<int> finished;
    std::atomic<int> failed;
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free);

class SaveKill : public ::testing::Test {
protected:
    void SetUp() override {
        void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(memory, MAP_FAILED);
        shared = new (memory) Shared{};
    }
    void TearDown() override {
        if (shared) ::munmap(shared, sizeof(Shared));
    }

    std::string Prefix() const { return data.str() + "/"; }

    // Reads the files as the game does on start, checking first that each is there and whole.
    SaveData LoadChecked() {
        for (const SaveFile& file : kFiles) {
            std::error_code ec;
            EXPECT_EQ(fs::file_size(data.path() / file.name, ec), file.size) << file.name;
            EXPECT_FALSE(ec) << file.name << ": " << ec.message();
        }
        SaveData s;
        s.SetFolder(Prefix());
        s.Load();
        EXPECT_FALSE(s.NeedsRewrite());
        return s;
    }

    // Starts a process saving from `first` on until killed, and returns its pid once it runs.
    // Where the test may make a new pid namespace (root) the saver runs as pid 1 in its own, as
    // a container's program does: every run then has the same pid, so a killed run's temporary
    // file carries names the next run picks and must step past. The returned `waitFor` is the
    // process to reap afterwards.
    pid_t StartSaving(int first, pid_t& waitFor) {
        shared->saver = 0;
        shared->started = first - 1;
        shared->finished = first - 1;
        waitFor = ::fork();
        if (waitFor != 0) {
            while (waitFor > 0 && shared->saver.load() == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            return shared->saver.load();
        }
        if (::unshare(CLONE_NEWPID) == 0) {
            const pid_t saver = ::fork();
            if (saver > 0) {
                shared->saver = saver;
                int status = 0;
                const bool killed = ::waitpid(saver, &status, 0) == saver && WIFSIGNALED(status) &&
                                    WTERMSIG(status) == SIGKILL;
                ::_exit(killed ? 0 : 1);
            }
            if (saver < 0) ::_exit(2);
        } else {
            shared->saver = ::getpid();
        }
        SaveData s;
        s.SetFolder(Prefix());
        for (int n = first;; ++n) {
            Stamp(s, n);
            shared->started = n;
            if (s.Save())
                shared->finished = n;
            else
                ++shared->failed;
        }
    }

    edo::test::TempDir data;
    Shared* shared = nullptr;
};

TEST_F(SaveKill, EveryFileHoldsAWholeSaveAfterAKill) {
    const int kills = KillCount();
    std::mt19937 random(20270102u);
    std::uniform_int_distribution<int> delayMicros(0, 3000);

    int saved = 0;  // the number of the last save known to be on disk whole
    {
        SaveData s;
        s.SetFolder(Prefix());
        Stamp(s, saved);
        ASSERT_TRUE(s.Save());
    }
    int survived = 0, caughtMidSave = 0, leftovers = 0, before = 0;
    bool reusedPid = false;
    for (int k = 0; k < kills; ++k) {
        pid_t child = 0;
        const pid_t saver = StartSaving(saved + 1, child);
        ASSERT_GT(child, 0);
        ASSERT_GT(saver, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(::kill(saver, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (saver == child)
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << k;
        else
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "kill " << k;
        reusedPid = saver != child;
        ASSERT_EQ(shared->failed.load(), 0) << "kill " << k;

        const int started = shared->started.load();
        const int finished = shared->finished.load();
        // A save cut off leaves at most its one temporary file.
        const int present = TemporaryFiles(data.path());
        ASSERT_LE(present - before, 1) << "kill " << k;
        leftovers += present - before;
        before = present;
        SaveData loaded = LoadChecked();
        ASSERT_FALSE(HasFailure()) << "kill " << k;
        const std::array<int, 5> n = Numbers(loaded);
        SCOPED_TRACE(::testing::Message()
                     << "kill " << k << ", saves " << saved << ".." << started);
        for (int i = 1; i < 5; ++i) {
            // A save that returned is on disk whole, in every file.
            ASSERT_GE(n[i], finished) << kFiles[i].name;
            ASSERT_LE(n[i], started) << kFiles[i].name;
        }
        // Save writes the files in order, so a kill leaves a prefix of them one save ahead.
        for (int i = 2; i < 5; ++i)
            ASSERT_GE(n[i - 1], n[i]) << kFiles[i].name;
        ASSERT_LE(n[1] - n[4], 1);
        ASSERT_TRUE(n[0] == n[1] % kVolumeSteps || n[0] == (n[1] + 1) % kVolumeSteps)
            << "system " << n[0] << ", player " << n[1];
        if (n[4] != n[1] || n[0] != n[1] % kVolumeSteps) ++caughtMidSave;

        // The next run saves at once, whatever the killed one left beside the files.
        saved = std::max(n[1], n[4]) + 1;
        Stamp(loaded, saved);
        ASSERT_TRUE(loaded.Save());
        ++survived;
    }
    SaveData last = LoadChecked();
    const std::array<int, 5> n = Numbers(last);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(n[i], saved) << kFiles[i].name;
    EXPECT_EQ(n[0], saved % kVolumeSteps);
    std::printf("[ SaveKill ] survived %d of %d kills (%d mid-save, %d temporary files left%s)\n",
                survived, kills, caughtMidSave, leftovers,
                reusedPid ? ", every saver pid 1 in its own pid namespace" : ", a new pid each");

    // What the kills left is kept while it could still be another process's write...
    const int left = TemporaryFiles(data.path());
    AgeTemporaryFiles(data.path(), 50);
    (void)LoadChecked();
    EXPECT_EQ(TemporaryFiles(data.path()), left);
    // ...and removed once it is a minute old.
    AgeTemporaryFiles(data.path(), 61);
    (void)LoadChecked();
    EXPECT_EQ(TemporaryFiles(data.path()), 0);
}

// A full disk: the process may not grow any file past 40 bytes, so system.dat (16) and
// click.dat (12) still fit and the other three do not. SIGXFSZ is ignored as the program does.
TEST_F(SaveKill, AFullDiskFailsTheSaveAndKeepsTheEarlierFiles) {
    {
        SaveData s;
        s.SetFolder(Prefix());
        Stamp(s, 1);
        ASSERT_TRUE(s.Save());
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{40, 40};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
        engine::LogCapture log;
        SaveData s;
        s.SetFolder(Prefix());
        Stamp(s, 2);
        const int failuresBefore = SaveData::WriteFailures();
        if (s.Save()) ::_exit(11);
        if (SaveData::WriteFailures() - failuresBefore != 3) ::_exit(12);
        for (std::string_view name :
             {SaveData::PlayerDataName, SaveData::StageDataName, SaveData::FlagsDataName})
            if (!log.Contains("cannot save " + Prefix() + std::string(name) + ": write: "))
                ::_exit(13);
        if (log.Contains("cannot save " + Prefix() + std::string(SaveData::SystemDataName)))
            ::_exit(14);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    // 10: setrlimit, 11: the save reported success, 12: not three failures counted,
    // 13: a failed file not logged, 14: a file that fits logged as failed.
    ASSERT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(TemporaryFiles(data.path()), 0);
    const std::array<int, 5> n = Numbers(LoadChecked());
    EXPECT_EQ(n[0], 2);  // fitted
    EXPECT_EQ(n[1], 1);
    EXPECT_EQ(n[2], 1);
    EXPECT_EQ(n[3], 2);  // fitted
    EXPECT_EQ(n[4], 1);
}

// A read-only folder is not tried here: the tests run as root, which writes through it.

}  // namespace
