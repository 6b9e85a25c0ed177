#pragma once
// Everything the game keeps on the device: five small little-endian files in the data folder.
//
// The save files' layout (int32 = 4-byte two's complement, float64 = IEEE double, bool = 1 byte
// written 1/0 and read as "non-zero"; all little-endian, no padding, no checksum):
//   system.dat  16 bytes  float64 version, int32 bgmVolume, int32 seVolume
//   player.dat  47 bytes  float64 version, int32 money, bool isTutorialPlayed,
//                         bool isLookdownCameraUsed, bool isClubSelectUsed, then (version >= 0.1)
//                         int32 playCount, holeInOneCount, repairCount, powerClubUseCount,
//                         aimClubUseCount, spinCount, objectDestroyCount, coinGetCount
//   stage.dat   64 bytes  float64 version, int32 record count (4), then per stage:
//                         bool isUnlock, int32 clearRank, int32 highScore, int32 highLap
//   click.dat   12 bytes  float64 version, int32 clickCount
//   flags.dat   72 bytes  float64 version, 64 bools
// Files may be longer than this (written by a later build); the extra bytes are ignored on load
// and carried over unchanged when the file is saved again.
//
// Properties use X() to read and SetX(v) to write.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace edo {

// Appends values in the save files' byte order.
class SaveWriter {
public:
    void WriteDouble(double v);
    void WriteInt(int v);
    void WriteBool(bool v);

    const std::vector<std::uint8_t>& Bytes() const { return mBytes; }
    std::vector<std::uint8_t>& Bytes() { return mBytes; }

private:
    std::vector<std::uint8_t> mBytes;
};

// Reads values in the save files' byte order. A value only partly present is not read: the call
// returns false, leaves `out` as it was, and every later read fails too, so a file cut short
// leaves all fields from the cut onwards at their current values.
class SaveReader {
public:
    explicit SaveReader(std::span<const std::uint8_t> bytes) : mBytes(bytes) {}

    bool ReadDouble(double& out);
    bool ReadInt(int& out);
    bool ReadBool(bool& out);

    bool CutShort() const { return mCutShort; }
    std::size_t Position() const { return mPos; }

private:
    bool Take(std::size_t n, const std::uint8_t*& at);

    std::span<const std::uint8_t> mBytes;
    std::size_t mPos = 0;
    bool mCutShort = false;
};

class SaveData {
public:
    static constexpr std::string_view SystemDataName = "system.dat";
    static constexpr std::string_view PlayerDataName = "player.dat";
    static constexpr std::string_view StageDataName = "stage.dat";
    static constexpr std::string_view OneClickDataName = "click.dat";
    static constexpr std::string_view FlagsDataName = "flags.dat";
    static constexpr int StageDataNum = 4;

    struct SystemData {
        static constexpr double Version = 0.0;
        static constexpr int MinVolume = 0;
        static constexpr int MaxVolume = 100;

        int bgmVolume = 100;
        int seVolume = 100;

        int BGMVolume() const { return bgmVolume; }
        void SetBGMVolume(int v);
        int SEVolume() const { return seVolume; }
        void SetSEVolume(int v);

        void Save(SaveWriter& w) const;
        // Volumes outside MinVolume..MaxVolume (a damaged or hand-edited file) are clamped.
        void Load(SaveReader& r);

        template <typename B>
        static void Reflect(B& b) {
            b.Field("bgmVolume", &SystemData::bgmVolume);
            b.Field("seVolume", &SystemData::seVolume);
        }
        bool operator==(const SystemData&) const = default;
    };

    struct PlayerData {
        static constexpr double Version = 0.1;
        // Files older than this end after the three bools. Kept apart from Version so a later
        // format bump does not stop older files' counters from loading.
        static constexpr double CountersSinceVersion = 0.1;

        int money = 0;
        bool isTutorialPlayed = false;
        bool isLookdownCameraUsed = false;
        bool isClubSelectUsed = false;
        int playCount = 0;
        int holeInOneCount = 0;
        int repairCount = 0;
        int powerClubUseCount = 0;
        int aimClubUseCount = 0;
        int spinCount = 0;
        int objectDestroyCount = 0;
        int coinGetCount = 0;

        int Money() const { return money; }
        void SetMoney(int v) { money = v; }
        bool IsTutorialPlayed() const { return isTutorialPlayed; }
        void SetIsTutorialPlayed(bool v) { isTutorialPlayed = v; }
        int PlayCount() const { return playCount; }
        void SetPlayCount(int v) { playCount = v; }
        int HoleInOneCount() const { return holeInOneCount; }
        void SetHoleInOneCount(int v) { holeInOneCount = v; }
        int RepairCount() const { return repairCount; }
        void SetRepairCount(int v) { repairCount = v; }
        int PowerClubUseCount() const { return powerClubUseCount; }
        void SetPowerClubUseCount(int v) { powerClubUseCount = v; }
        int AimClubUseCount() const { return aimClubUseCount; }
        void SetAimClubUseCount(int v) { aimClubUseCount = v; }
        int SpinCount() const { return spinCount; }
        void SetSpinCount(int v) { spinCount = v; }
        int ObjectDestroyCount() const { return objectDestroyCount; }
        void SetObjectDestroyCount(int v) { objectDestroyCount = v; }
        int CoinGetCount() const { return coinGetCount; }
        void SetCoinGetCount(int v) { coinGetCount = v; }
        bool IsLookdownCameraUsed() const { return isLookdownCameraUsed; }
        void SetIsLookdownCameraUsed(bool v) { isLookdownCameraUsed = v; }
        bool IsClubSelectUsed() const { return isClubSelectUsed; }
        void SetIsClubSelectUsed(bool v) { isClubSelectUsed = v; }

        void Save(SaveWriter& w) const;
        // `version` is the one the file starts with; it decides whether the counters are there.
        void Load(double version, SaveReader& r);

        template <typename B>
        static void Reflect(B& b) {
            b.Field("money", &PlayerData::money);
            b.Field("isTutorialPlayed", &PlayerData::isTutorialPlayed);
            b.Field("isLookdownCameraUsed", &PlayerData::isLookdownCameraUsed);
            b.Field("isClubSelectUsed", &PlayerData::isClubSelectUsed);
            b.Field("playCount", &PlayerData::playCount);
            b.Field("holeInOneCount", &PlayerData::holeInOneCount);
            b.Field("repairCount", &PlayerData::repairCount);
            b.Field("powerClubUseCount", &PlayerData::powerClubUseCount);
            b.Field("aimClubUseCount", &PlayerData::aimClubUseCount);
            b.Field("spinCount", &PlayerData::spinCount);
            b.Field("objectDestroyCount", &PlayerData::objectDestroyCount);
            b.Field("coinGetCount", &PlayerData::coinGetCount);
        }
        bool operator==(const PlayerData&) const = default;
    };

    struct StageClearInfo {
        static constexpr double Version = 0.0;

        bool isUnlock = false;
        int clearRank = 0;
        int highScore = 0;
        int highLap = 0;

        bool IsUnlock() const { return isUnlock; }
        void SetIsUnlock(bool v) { isUnlock = v; }
        int HighScore() const { return highScore; }
        void SetHighScore(int v) { highScore = v; }
        int HighLap() const { return highLap; }
        void SetHighLap(int v) { highLap = v; }
        int ClearRank() const { return clearRank; }
        void SetClearRank(int v) { clearRank = v; }

        void Save(SaveWriter& w) const;
        void Load(SaveReader& r);

        template <typename B>
        static void Reflect(B& b) {
            b.Field("isUnlock", &StageClearInfo::isUnlock);
            b.Field("clearRank", &StageClearInfo::clearRank);
            b.Field("highScore", &StageClearInfo::highScore);
            b.Field("highLap", &StageClearInfo::highLap);
        }
        bool operator==(const StageClearInfo&) const = default;
    };

    struct OneClickInfo {
        static constexpr double Version = 0.0;

        int clickCount = 0;

        int ClickCount() const { return clickCount; }
        void SetClickCount(int v) { clickCount = v; }

        void Save(SaveWriter& w) const;
        void Load(SaveReader& r);

        template <typename B>
        static void Reflect(B& b) {
            b.Field("clickCount", &OneClickInfo::clickCount);
        }
        bool operator==(const OneClickInfo&) const = default;
    };

    struct FlagsInfo {
        static constexpr double Version = 0.0;
        static constexpr int flagsNum = 64;

        std::array<bool, flagsNum> Flags{};

        bool FlagTutorialFirst() const { return Flags[0]; }
        void SetFlagTutorialFirst(bool v) { Flags[0] = v; }
        bool FlagTutorialSecond() const { return Flags[1]; }
        void SetFlagTutorialSecond(bool v) { Flags[1] = v; }

        void Save(SaveWriter& w) const;
        void Load(SaveReader& r);

        template <typename B>
        static void Reflect(B& b) {
            b.Field("Flags", &FlagsInfo::Flags);
        }
        bool operator==(const FlagsInfo&) const = default;
    };

    SystemData systemData;
    PlayerData playerData;
    std::array<StageClearInfo, StageDataNum> ninjaStageInfo{};  // index = stage number - 1
    OneClickInfo oneClickData;
    FlagsInfo flagsData;

    template <typename B>
    static void Reflect(B& b) {
        b.Field("systemData", &SaveData::systemData);
        b.Field("playerData", &SaveData::playerData);
        b.Field("ninjaStageInfo", &SaveData::ninjaStageInfo);
        b.Field("oneClickData", &SaveData::oneClickData);
        b.Field("flagsData", &SaveData::flagsData);
    }

    // Prefix put before every file name: the data folder with a trailing "/", or "" for the
    // working directory.
    void SetFolder(std::string prefix) { mFolder = std::move(prefix); }
    const std::string& Folder() const { return mFolder; }
    std::string PathOf(std::string_view fileName) const;

    // Reads all five files. A missing file is created from the current values at once; anything
    // else that needs writing back (a short file, a stage count other than StageDataNum) is only
    // recorded in NeedsRewrite(), because saving halfway through would overwrite files not yet
    // read. The owner calls Save() afterwards when it is set.
    void Load();
    // Writes all five files, each one atomically. Returns false when any could not be written
    // (logged with the path and the reason); the values in memory stay as they are.
    bool Save();
    bool NeedsRewrite() const { return mNeedsRewrite; }
    // Files that could not be written since the program started, by any SaveData: the play goes
    // on with the values in memory, but the run's exit status tells that progress was lost.
    static int WriteFailures() { return sWriteFailures.load(); }

    void LoadSystemData();
    void LoadPlayerData();
    void LoadStageData();
    void LoadOneClickData();
    void LoadFlagsData();

    bool SaveSystemData();
    bool SavePlayerData();
    bool SaveStageData();
    bool SaveOneClickData();
    bool SaveFlagsData();

    // The halves of the loads and saves that work on a file's bytes: what a LoadXData() does
    // once the file is read, and the bytes a SaveXData() writes before the trailing bytes of
    // the file it replaces are put back (KeepTrailingBytes).
    void LoadSystemBytes(std::span<const std::uint8_t> bytes);
    void LoadPlayerBytes(std::span<const std::uint8_t> bytes);
    void LoadStageBytes(std::span<const std::uint8_t> bytes);
    void LoadOneClickBytes(std::span<const std::uint8_t> bytes);
    void LoadFlagsBytes(std::span<const std::uint8_t> bytes);
    SaveWriter SystemBytes() const;
    SaveWriter PlayerBytes() const;
    SaveWriter StageBytes() const;
    SaveWriter OneClickBytes() const;
    SaveWriter FlagsBytes() const;
    // Appends the bytes of `old` past the length of `bytes`: a file from a later build keeps
    // the fields this build does not know.
    static void KeepTrailingBytes(std::vector<std::uint8_t>& bytes,
                                  std::span<const std::uint8_t> old);

private:
    enum class Opened { Read, Created, Unreadable };
    // Reads the whole file into `bytes`; when it is missing, saves it from the current values.
    Opened Open(std::string_view fileName, bool (SaveData::*save)(), std::string_view createdLog,
                std::vector<std::uint8_t>& bytes);
    void Finish(std::string_view fileName, const SaveReader& r, std::size_t size);
    bool WriteFile(std::string_view fileName, SaveWriter& w);

    static std::atomic<int> sWriteFailures;
    std::string mFolder;
    bool mNeedsRewrite = false;
};

}  // namespace edo
