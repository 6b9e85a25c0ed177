/*
 * Checks the five save files byte by byte and value by value, from first creation through old, cut
 * and oversized files to failed writes. Most tests fill a SaveData from a numbered seed, put files
 * into a temporary folder, load them into an object filled from another seed, and so see whether
 * each value came from the file or stayed in memory. Expected bytes are built by hand or taken
 * from a save into a side folder. The last tests walk the reflected fields and compare them with
 * the bytes that saving produces.
 */
#include "game/core/SaveData.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include "TestSupport.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using edo::SaveData;
using Bytes = std::vector<std::uint8_t>;

// Image copies numbers as the host stores them, so I32(5) gives 05 00 00 00 only on a
// little-endian machine. Elsewhere the expected bytes would be reversed.
static_assert(std::endian::native == std::endian::little,
              "expected images are built by copying host memory");

// Builds expected file images by copying memory, independently of SaveWriter's shifting.
struct Image {
    Bytes bytes;
    // Every adding method returns the image itself, so a whole file can be written as one chain on
    // a temporary. The bytes are copied out before that temporary ends.
    Image& F64(double v) { return Append(&v, 8); }
    Image& I32(std::int32_t v) { return Append(&v, 4); }
    Image& U8(std::uint8_t v) { return Append(&v, 1); }
    Image& Zeros(std::size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    Image& Append(const void* p, std::size_t n) {
        // resize + memcpy rather than insert: GCC 12 warns falsely on small inserts at -O2.
        const std::size_t old = bytes.size();
        bytes.resize(old + n);
        std::memcpy(bytes.data() + old, p, n);
        return *this;
    }
};

// One row per save file. The size is that of a complete file in the current layout, and load is a
// member pointer that lets loops call the matching loader on any SaveData.
struct FileInfo {
    std::string_view name;
    std::size_t size;
    void (SaveData::*load)();
    const char* createdLog;
};
// The order matters: lists of images, expected files and field tables are indexed by position
// here. The sizes include an 8 byte version, and for stage.dat also a 4 byte record count, so 64
// is 8 + 4 + 4 * 13.
const FileInfo kFiles[] = {
    {"system.dat", 16, &SaveData::LoadSystemData, "new system data created."},
    {"player.dat", 47, &SaveData::LoadPlayerData, "new player data created."},
    {"stage.dat", 64, &SaveData::LoadStageData, "new stage data created."},
    {"click.dat", 12, &SaveData::LoadOneClickData, "new oneclick data created."},
    {"flags.dat", 72, &SaveData::LoadFlagsData, "new flags data created."},
};

using Player = SaveData::PlayerData;
// Listed in file order, since the tests expect counter k at byte 15 + 4 * k of player.dat. The
// last, coinGetCount, is at byte 43.
constexpr int Player::*kCounters[] = {
    &Player::playCount,          &Player::holeInOneCount,  &Player::repairCount,
    &Player::powerClubUseCount,  &Player::aimClubUseCount, &Player::spinCount,
    &Player::objectDestroyCount, &Player::coinGetCount,
};

// Seeds 1 and 2 give every field a different value, so a test can tell which one a field holds.
bool SeedFlag(int seed, int i) {
    // Seed 1 gives false, true, false and so on, seed 2 the exact opposite. Neighbouring flags
    // differ too, so a shift by one place is noticed.
    return (i + seed) % 2 == 0;
}
// The volumes stay between 0 and 100 for both seeds (11 and 23, or 12 and 26), so clamping on load
// does not change them. Stage 1 is locked under seed 1, and tests that compare after a load must
// open it first because loading does so.
void Fill(SaveData& s, int seed) {
    s.systemData.bgmVolume = 10 + seed;
    s.systemData.seVolume = 20 + 3 * seed;
    SaveData::PlayerData& p = s.playerData;
    p.money = 100000 * seed + 7;
    p.isTutorialPlayed = SeedFlag(seed, 0);
    p.isLookdownCameraUsed = SeedFlag(seed, 1);
    p.isClubSelectUsed = SeedFlag(seed, 2);
    for (int k = 0; k < 8; ++k)
        p.*kCounters[k] = 1000 * seed + k;
    for (int i = 0; i < SaveData::StageDataNum; ++i) {
        SaveData::StageClearInfo& st = s.ninjaStageInfo[i];
        st.isUnlock = SeedFlag(seed, i);
        st.clearRank = 10 * seed + i;
        st.highScore = 100000 * seed + i;
        st.highLap = 100 * seed + i;
    }
    s.oneClickData.clickCount = 4242 * seed;
    for (int i = 0; i < SaveData::FlagsInfo::flagsNum; ++i)
        s.flagsData.Flags[i] = SeedFlag(seed, i);
}

// Compares the five records only. The folder and the rewrite mark are left out, so objects that
// point at different folders can still match.
void ExpectSameValues(const SaveData& got, const SaveData& want) {
    EXPECT_EQ(got.systemData, want.systemData);
    EXPECT_EQ(got.playerData, want.playerData);
    EXPECT_EQ(got.ninjaStageInfo, want.ninjaStageInfo);
    EXPECT_EQ(got.oneClickData, want.oneClickData);
    EXPECT_EQ(got.flagsData, want.flagsData);
}

// Gives each test an empty folder, a SaveData with default values that points at it, and a log
// capture that is already running when the test starts.
class SaveDataTest : public ::testing::Test {
protected:
    void SetUp() override { save.SetFolder(dir + "/"); }
    edo::test::TempDir temp;
    // Must stay below temp, because members are initialised in the order of their declaration and
    // this one reads the folder's path.
    std::string dir = temp.str();

    std::string Path(std::string_view name) const { return dir + "/" + std::string(name); }

    // A missing file reads as empty, so a comparison with the expected bytes fails cleanly when
    // nothing was written.
    Bytes FileBytes(std::string_view name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Truncates first, so a shorter image replacing a longer one leaves none of the old bytes
    // behind.
    void PutFile(std::string_view name, const Bytes& bytes) const {
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good());
    }

    // The five files as a save of `values` writes them, made in a side folder.
    std::vector<Bytes> ImagesOf(const SaveData& values) const {
        // Works on a copy, so the caller's folder and rewrite mark stay as they are.
        SaveData writer = values;
        // A new folder for every call (images-0, images-1 and so on) matters because Save keeps
        // bytes beyond its own layout, and an earlier image could otherwise leak into this one.
        const std::string side = dir + "/images-" + std::to_string(imageCount++) + "/";
        writer.SetFolder(side);
        // An EXPECT and not an ASSERT, since the fatal form can only be used in functions that
        // return void.
        EXPECT_TRUE(writer.Save());
        std::vector<Bytes> images;
        for (const FileInfo& f : kFiles) {
            std::ifstream in(side + std::string(f.name), std::ios::binary);
            images.emplace_back(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
        }
        return images;
    }

    // Both texts must be in the same line at exactly this level. An empty second text is found in
    // every line, so leaving it out drops that condition.
    bool LoggedAt(engine::LogLevel level, std::string_view a, std::string_view b = {}) const {
        for (const auto& line : log.lines())
            if (line.level == level && line.text.find(a) != std::string::npos &&
                line.text.find(b) != std::string::npos)
                return true;
        return false;
    }

    // Mutable because ImagesOf is const but still needs a new folder name each time.
    mutable int imageCount = 0;
    SaveData save;
    engine::LogCapture log;
};

// ---- file layout -------------------------------------------------------------------------

TEST_F(SaveDataTest, FirstLaunchCreatesEveryFileWithDefaults) {
    save.Load();

    const Bytes v01 = {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F};  // 0.1 as a double
    Bytes player = v01;
    // Money, flags and counters all start at zero, so the remaining 39 bytes are zeros.
    player.resize(47, 0);
    // In kFiles order. The system file has version 0.0 and two volumes of 100, and the stage file
    // names 4 records whose 52 bytes are all zero, so stage 1 is still locked in a newly created
    // file.
    const Bytes expected[] = {
        Image().Zeros(8).U8(100).Zeros(3).U8(100).Zeros(3).bytes,
        player,
        Image().Zeros(8).U8(4).Zeros(3).Zeros(52).bytes,
        Image().Zeros(12).bytes,
        Image().Zeros(72).bytes,
    };
    for (std::size_t i = 0; i < std::size(kFiles); ++i) {
        SCOPED_TRACE(kFiles[i].name);
        EXPECT_EQ(FileBytes(kFiles[i].name).size(), kFiles[i].size);
        EXPECT_EQ(FileBytes(kFiles[i].name), expected[i]);
        EXPECT_EQ(log.Count(kFiles[i].createdLog), 1);
        EXPECT_TRUE(LoggedAt(engine::LogLevel::Info, kFiles[i].createdLog));
    }
    // Creating the files leaves the defaults in memory untouched. The unlocking of stage 1 belongs
    // to reading a stage file, not to making one.
    ExpectSameValues(save, SaveData{});
    EXPECT_FALSE(save.NeedsRewrite());
}

TEST_F(SaveDataTest, EveryFieldSitsAtItsOffset) {
    Fill(save, 1);
    // A negative number and one with four different bytes show sign and byte order: -2 is FE FF FF
    // FF, and 0x12345678 is stored with 78 first.
    save.playerData.money = -2;
    save.oneClickData.clickCount = 0x12345678;
    ASSERT_TRUE(save.Save());

    struct Row {
        std::string_view file;
        std::size_t offset;
        Bytes bytes;
    };
    std::vector<Row> rows = {
        {"system.dat", 0, Image().F64(0.0).bytes},
        {"system.dat", 8, {11, 0, 0, 0}},
        {"system.dat", 12, {23, 0, 0, 0}},
        {"player.dat", 0, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}},
        {"player.dat", 8, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"player.dat", 12, {0}},
        {"player.dat", 13, {1}},
        {"player.dat", 14, {0}},
        {"stage.dat", 0, Image().F64(0.0).bytes},
        {"stage.dat", 8, {4, 0, 0, 0}},
        {"click.dat", 0, Image().F64(0.0).bytes},
        {"click.dat", 8, {0x78, 0x56, 0x34, 0x12}},
        {"flags.dat", 0, Image().F64(0.0).bytes},
    };
    for (int k = 0; k < 8; ++k)
        rows.push_back({"player.dat", 15 + 4 * std::size_t(k), Image().I32(1000 + k).bytes});
    for (int i = 0; i < 4; ++i) {
        // Records begin at 12, 25, 38 and 51. In each, the unlock byte is followed by rank, high
        // score and lap at +1, +5 and +9, and the last record ends at 64.
        const std::size_t at = 12 + 13 * std::size_t(i);
        rows.push_back({"stage.dat", at, {std::uint8_t(SeedFlag(1, i))}});
        rows.push_back({"stage.dat", at + 1, Image().I32(10 + i).bytes});
        rows.push_back({"stage.dat", at + 5, Image().I32(100000 + i).bytes});
        rows.push_back({"stage.dat", at + 9, Image().I32(100 + i).bytes});
    }
    for (int i = 0; i < 64; ++i)
        rows.push_back({"flags.dat", 8 + std::size_t(i), {std::uint8_t(SeedFlag(1, i))}});

    std::map<std::string_view, std::size_t> covered;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.file << " @" << r.offset);
        const Bytes file = FileBytes(r.file);
        // Stops before the iterators below could run past the end of a file that is too short.
        ASSERT_LE(r.offset + r.bytes.size(), file.size());
        EXPECT_EQ(
            Bytes(file.begin() + long(r.offset), file.begin() + long(r.offset + r.bytes.size())),
            r.bytes);
        covered[r.file] += r.bytes.size();
    }
    // The rows tile each file exactly, so no byte goes unchecked.
    for (const FileInfo& f : kFiles) {
        EXPECT_EQ(FileBytes(f.name).size(), f.size) << f.name;
        EXPECT_EQ(covered[f.name], f.size) << f.name;
    }
}

TEST_F(SaveDataTest, SaveThenLoadKeepsEveryValue) {
    SaveData want;
    Fill(want, 1);
    // The extreme values and the -1 further down show that these numbers pass through unclamped,
    // unlike the volumes.
    want.playerData.money = INT_MIN;
    want.playerData.coinGetCount = INT_MAX;
    want.ninjaStageInfo[3].highScore = -1;
    want.ninjaStageInfo[0].isUnlock = true;  // loading forces it anyway
    // Only the copy writes, and save still holds its defaults, so matching values after the load
    // can only have come from the files.
    SaveData writer = want;
    writer.SetFolder(save.Folder());
    ASSERT_TRUE(writer.Save());

    save.Load();
    ExpectSameValues(save, want);
    EXPECT_FALSE(save.NeedsRewrite());
    EXPECT_EQ(
        log.CountAtLevel(engine::LogLevel::Warning) + log.CountAtLevel(engine::LogLevel::Error), 0);
}

// ---- reading older and damaged files -------------------------------------------------------

TEST_F(SaveDataTest, PlayerCountersAreReadOnlyFromVersionPointOne) {
    // The limit is the double 0.1 itself, included. The nearest double below it does not count,
    // while 0.1 stored as a float becomes slightly larger than 0.1 and does. NaN fails every
    // comparison and so is treated like an old version.
    struct Case {
        const char* name;
        double version;
        bool countersRead;
    } cases[] = {
        {"0.0", 0.0, false},
        {"0.05", 0.05, false},
        {"just below 0.1", std::nextafter(0.1, 0.0), false},
        {"0.1", 0.1, true},
        {"0.1 once stored as float", double(0.1f), true},
        {"0.2", 0.2, true},
        {"1.0", 1.0, true},
        {"negative", -1.0, false},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image file;
        file.F64(c.version).I32(5).U8(1).U8(1).U8(1);
        // The counters are in the file even for the old versions, so skipping them is a decision
        // made from the version and not a result of the data running out.
        for (int k = 0; k < 8; ++k)
            file.I32(7000 + k);
        PutFile("player.dat", file.bytes);
        SaveData s;
        Fill(s, 2);
        s.SetFolder(save.Folder());

        s.LoadPlayerData();

        EXPECT_EQ(s.playerData.Money(), 5);
        EXPECT_TRUE(s.playerData.isTutorialPlayed && s.playerData.isLookdownCameraUsed &&
                    s.playerData.isClubSelectUsed);
        // Counters that are not read keep the value from seed 2, so counter 3 is either 7003 from
        // the file or 2003 from memory.
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(s.playerData.*kCounters[k], c.countersRead ? 7000 + k : 2000 + k) << k;
        EXPECT_FALSE(s.NeedsRewrite());
    }
}

TEST_F(SaveDataTest, OldPlayerFileKeepsCountersAndIsSavedInTheCurrentLayout) {
    // The old layout ends after the three flags: 8 + 4 + 3 bytes.
    PutFile("player.dat", Image().F64(0.0).I32(300).U8(1).U8(0).U8(1).bytes);  // 15 bytes
    Fill(save, 2);
    save.LoadPlayerData();

    EXPECT_EQ(save.playerData.money, 300);
    EXPECT_TRUE(save.playerData.isTutorialPlayed);
    EXPECT_FALSE(save.playerData.isLookdownCameraUsed);
    EXPECT_TRUE(save.playerData.isClubSelectUsed);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(save.playerData.*kCounters[k], 2000 + k);
    EXPECT_FALSE(save.NeedsRewrite());  // a complete file of its version

    ASSERT_TRUE(save.Save());
    // The save raises the version to 0.1 and adds the counters from memory, so the next load will
    // read them.
    Image want;
    want.F64(0.1).I32(300).U8(1).U8(0).U8(1);
    for (int k = 0; k < 8; ++k)
        want.I32(2000 + k);
    EXPECT_EQ(FileBytes("player.dat"), want.bytes);
}

TEST_F(SaveDataTest, StageRecordCount) {
    // The number of records read is the smallest of the count in the file, the records present and
    // four, and never below zero. Any count of at least 1 opens stage 1, and every count other
    // than 4 asks for a rewrite.
    struct Case {
        const char* name;
        std::int32_t count;
        int recordsInFile;
        int recordsRead;
        bool stageOneForced;
        bool rewrite;
    } cases[] = {
        {"four", 4, 4, 4, true, false},
        {"two", 2, 2, 2, true, true},
        {"two, more present", 2, 4, 2, true, true},
        {"one", 1, 1, 1, true, true},
        {"seven", 7, 7, 4, true, true},
        {"seven, four present", 7, 4, 4, true, true},
        {"largest", INT_MAX, 4, 4, true, true},
        {"three, two present", 3, 2, 2, true, true},
        {"zero", 0, 4, 0, false, true},
        {"negative", -3, 4, 0, false, true},
        {"most negative", INT_MIN, 4, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image file;
        file.F64(0.0).I32(c.count);
        // File records look like seed 1, with stage 1 locked so forcing it shows.
        for (int i = 0; i < c.recordsInFile; ++i)
            file.U8(i > 0 && SeedFlag(1, i)).I32(10 + i).I32(100000 + i).I32(100 + i);
        PutFile("stage.dat", file.bytes);
        SaveData s;
        Fill(s, 2);
        // Stage 1 is locked in memory as well, so if it is open afterwards, the load opened it.
        s.ninjaStageInfo[0].isUnlock = false;
        const SaveData before = s;
        s.SetFolder(save.Folder());

        s.LoadStageData();

        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // Starts from the value in memory and replaces it only for records that were read.
            // With a count of 2, stages 3 and 4 keep their seed 2 ranks of 22 and 23.
            SaveData::StageClearInfo want = before.ninjaStageInfo[i];
            if (i < c.recordsRead) want = {i > 0 && SeedFlag(1, i), 10 + i, 100000 + i, 100 + i};
            if (i == 0 && c.stageOneForced) want.isUnlock = true;
            EXPECT_EQ(s.ninjaStageInfo[i], want);
        }
        EXPECT_EQ(s.NeedsRewrite(), c.rewrite);
        // Records past the fourth must not spill into whatever follows the stage array.
        EXPECT_EQ(s.oneClickData, before.oneClickData);
        EXPECT_EQ(s.flagsData, before.flagsData);

        // The rewrite holds all four stages; records past them stay where they were.
        ASSERT_TRUE(s.Save());
        const Bytes saved = FileBytes("stage.dat");
        // Saving fills a short file up to 64 bytes but never shrinks a long one. Seven records
        // make 12 + 7 * 13 = 103 bytes, and the file stays that long although its count is now 4.
        ASSERT_EQ(saved.size(), std::max<std::size_t>(64, file.bytes.size()));
        EXPECT_EQ(Bytes(saved.begin() + 8, saved.begin() + 12), (Bytes{4, 0, 0, 0}));
        if (file.bytes.size() > 64) {
            EXPECT_TRUE(std::equal(saved.begin() + 64, saved.end(), file.bytes.begin() + 64));
        }
    }
}

// A cut can fall anywhere; for every length, each field fully inside it comes from the file and
// every other keeps the value it had.
TEST_F(SaveDataTest, FileCutShortKeepsEveryFieldNotFullyRead) {
    // Stage 1 is locked in both sources, so an open stage 1 after a load can only mean that it was
    // forced.
    SaveData fromFile;
    Fill(fromFile, 1);
    fromFile.ninjaStageInfo[0].isUnlock = false;
    SaveData inMemory;
    Fill(inMemory, 2);
    inMemory.ninjaStageInfo[0].isUnlock = false;
    const std::vector<Bytes> images = ImagesOf(fromFile);

    // Describes where one field lies and how to read it. The getter widens to long long, so
    // numbers and flags go through the same comparison.
    struct FieldAt {
        std::size_t file;  // index into kFiles
        std::size_t offset;
        std::size_t size;
        std::function<long long(const SaveData&)> get;
        bool stageOneUnlock = false;
    };
    std::vector<FieldAt> fields = {
        {0, 8, 4, [](const SaveData& s) { return s.systemData.bgmVolume; }},
        {0, 12, 4, [](const SaveData& s) { return s.systemData.seVolume; }},
        {1, 8, 4, [](const SaveData& s) { return s.playerData.money; }},
        {1, 12, 1, [](const SaveData& s) { return s.playerData.isTutorialPlayed; }},
        {1, 13, 1, [](const SaveData& s) { return s.playerData.isLookdownCameraUsed; }},
        {1, 14, 1, [](const SaveData& s) { return s.playerData.isClubSelectUsed; }},
        {3, 8, 4, [](const SaveData& s) { return s.oneClickData.clickCount; }},
    };
    // The index is captured by value because the getters are called long after these loops have
    // ended.
    for (int k = 0; k < 8; ++k)
        fields.push_back({1, 15 + 4 * std::size_t(k), 4,
                          [k](const SaveData& s) { return s.playerData.*kCounters[k]; }});
    for (int i = 0; i < 4; ++i) {
        const std::size_t at = 12 + 13 * std::size_t(i);
        fields.push_back(
            {2, at, 1, [i](const SaveData& s) { return s.ninjaStageInfo[i].isUnlock; }, i == 0});
        fields.push_back(
            {2, at + 1, 4, [i](const SaveData& s) { return s.ninjaStageInfo[i].clearRank; }});
        fields.push_back(
            {2, at + 5, 4, [i](const SaveData& s) { return s.ninjaStageInfo[i].highScore; }});
        fields.push_back(
            {2, at + 9, 4, [i](const SaveData& s) { return s.ninjaStageInfo[i].highLap; }});
    }
    for (int i = 0; i < 64; ++i)
        fields.push_back(
            {4, 8 + std::size_t(i), 1, [i](const SaveData& s) { return s.flagsData.Flags[i]; }});

    for (std::size_t f = 0; f < std::size(kFiles); ++f) {
        // Tries every length from an empty file to one byte short of complete, which is 211 loads
        // over the five files.
        for (std::size_t length = 0; length < kFiles[f].size; ++length) {
            SCOPED_TRACE(testing::Message() << kFiles[f].name << " cut to " << length);
            PutFile(kFiles[f].name, Bytes(images[f].begin(), images[f].begin() + long(length)));
            SaveData s = inMemory;
            s.SetFolder(save.Folder());
            // Drops the lines of earlier cuts, so the debug line checked below must come from this
            // load.
            log.Clear();

            (s.*kFiles[f].load)();

            for (const FieldAt& field : fields) {
                if (field.file != f) continue;
                SCOPED_TRACE(testing::Message() << "field @" << field.offset);
                // A field counts as read only when its last byte is inside the cut. Money takes
                // bytes 8 to 11, so a cut to 11 keeps the value in memory and a cut to 12 takes
                // the file's. The stage count takes the same bytes, which is why stage 1 opens
                // from length 12 on.
                long long want =
                    field.offset + field.size <= length ? field.get(fromFile) : field.get(inMemory);
                // Stage 1 is unlocked as soon as the file names at least one record.
                if (field.stageOneUnlock && length >= 12) want = 1;
                EXPECT_EQ(field.get(s), want);
            }
            EXPECT_TRUE(s.NeedsRewrite());
            EXPECT_TRUE(LoggedAt(engine::LogLevel::Debug, s.PathOf(kFiles[f].name)));
            // Even a file of length zero exists, so it is treated as cut short and not as missing.
            EXPECT_FALSE(log.Contains("created"));
        }
    }
}

TEST_F(SaveDataTest, FilesCutShortAreWrittenInFullAtTheNextSave) {
    // Zero bytes; a stage file cut inside its version; one byte short of complete.
    const std::size_t cuts[] = {0, 5, 1000};
    SaveData values;
    Fill(values, 2);
    // Loading opens stage 1 in any case, so it is set here to let the values match after the
    // reload.
    values.ninjaStageInfo[0].isUnlock = true;
    const std::vector<Bytes> images = ImagesOf(values);
    for (std::size_t cut : cuts) {
        SCOPED_TRACE(cut);
        for (std::size_t f = 0; f < std::size(kFiles); ++f) {
            // A cut beyond the end is held to one byte short, so 1000 becomes 15 for system.dat
            // and 71 for flags.dat.
            const std::size_t length = std::min(cut, kFiles[f].size - 1);
            PutFile(kFiles[f].name, Bytes(images[f].begin(), images[f].begin() + long(length)));
        }
        // Memory and files hold the same values, so the result is the same whether a field was
        // read or kept, and the reload can be compared with one set of values.
        SaveData s = values;
        s.SetFolder(save.Folder());
        log.Clear();

        s.Load();
        EXPECT_TRUE(s.NeedsRewrite());
        for (const FileInfo& f : kFiles)
            EXPECT_TRUE(LoggedAt(engine::LogLevel::Debug, s.PathOf(f.name))) << f.name;

        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.NeedsRewrite());
        for (const FileInfo& f : kFiles)
            EXPECT_EQ(FileBytes(f.name).size(), f.size) << f.name;
        SaveData reloaded;
        reloaded.SetFolder(save.Folder());
        reloaded.Load();
        ExpectSameValues(reloaded, values);
        EXPECT_FALSE(reloaded.NeedsRewrite());
    }
}

TEST_F(SaveDataTest, VersionIsCheckedOnlyWhereTheGameCares) {
    // An unexpected version never stops the data from being read. For the system and stage files
    // it is logged, for the click and flags files it is not mentioned.
    struct Case {
        const char* name;
        std::string_view file;
        Bytes bytes;
        const char* logged;  // nullptr: no version message at all
        std::function<bool(const SaveData&)> applied;
    } cases[] = {
        {"system 1.0", "system.dat", Image().F64(1.0).I32(30).I32(40).bytes,
         "system data version is different.",
         [](const SaveData& s) {
             return s.systemData.BGMVolume() == 30 && s.systemData.SEVolume() == 40;
         }},
        {"stage 1.0", "stage.dat", Image().F64(1.0).I32(1).U8(0).I32(3).I32(4).I32(5).bytes,
         "stage clear data version is different.",
         [](const SaveData& s) {
             // The file stores stage 1 as locked, yet true is expected because a count of 1 is
             // enough to open it.
             return s.ninjaStageInfo[0] == SaveData::StageClearInfo{true, 3, 4, 5};
         }},
        {"click 9.5", "click.dat", Image().F64(9.5).I32(77).bytes, nullptr,
         [](const SaveData& s) { return s.oneClickData.ClickCount() == 77; }},
        {"flags -1", "flags.dat", Image().F64(-1.0).U8(0).U8(1).Zeros(62).bytes, nullptr,
         [](const SaveData& s) {
             return !s.flagsData.FlagTutorialFirst() && s.flagsData.FlagTutorialSecond();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutFile(c.file, c.bytes);
        SaveData s;
        s.SetFolder(save.Folder());
        log.Clear();
        for (const FileInfo& f : kFiles)
            if (f.name == c.file) (s.*f.load)();
        if (c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1);
        } else {
            EXPECT_FALSE(log.Contains("version"));
        }
        EXPECT_TRUE(c.applied(s));
    }
}

TEST_F(SaveDataTest, VolumesFromTheFileAreClamped) {
    struct Case {
        std::int32_t stored;
        int loaded;
    } cases[] = {{-1, 0}, {101, 100}, {INT_MIN, 0}, {INT_MAX, 100}, {0, 0}, {100, 100}, {57, 57}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Both volumes get the same stored number, so a clamp applied to only one of them would
        // fail.
        PutFile("system.dat", Image().F64(0.0).I32(c.stored).I32(c.stored).bytes);
        save.LoadSystemData();
        EXPECT_EQ(save.systemData.BGMVolume(), c.loaded);
        EXPECT_EQ(save.systemData.SEVolume(), c.loaded);
    }
}

TEST_F(SaveDataTest, AnyNonZeroByteReadsAsTrueAndIsWrittenAsOne) {
    // Includes 0x80 and 0x02, which would be lost if only the sign bit or the lowest bit were
    // looked at.
    const std::uint8_t stored[] = {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF};
    Image file;
    file.F64(0.0);
    for (int i = 0; i < 64; ++i)
        file.U8(stored[i % std::size(stored)]);
    PutFile("flags.dat", file.bytes);

    save.LoadFlagsData();
    ASSERT_TRUE(save.SaveFlagsData());

    const Bytes saved = FileBytes("flags.dat");
    for (int i = 0; i < 64; ++i) {
        const bool on = stored[i % std::size(stored)] != 0;
        EXPECT_EQ(save.flagsData.Flags[i], on) << i;
        // The save does not hand back the original byte: 0x80 comes in and 1 goes out.
        EXPECT_EQ(saved[8 + std::size_t(i)], on ? 1 : 0) << i;
    }
}

// ---- saving --------------------------------------------------------------------------------

TEST_F(SaveDataTest, BytesPastTheCurrentLayoutSurviveASave) {
    // Written by a later build with more fields: this build ignores them but must not drop them.
    const Bytes tail = {0xDE, 0xAD, 0xBE, 0xEF, 0x42};
    SaveData older;
    Fill(older, 1);
    // Opened beforehand because the load will force it, and the comparison below expects equal
    // records.
    older.ninjaStageInfo[0].isUnlock = true;
    const std::vector<Bytes> oldImages = ImagesOf(older);
    for (std::size_t f = 0; f < std::size(kFiles); ++f) {
        Bytes withTail = oldImages[f];
        withTail.insert(withTail.end(), tail.begin(), tail.end());
        PutFile(kFiles[f].name, withTail);
    }

    save.Load();
    ExpectSameValues(save, older);
    EXPECT_FALSE(save.NeedsRewrite());
    // All values change before the save, so the known part of each file must be rewritten while
    // the five bytes after it stay.
    Fill(save, 2);
    ASSERT_TRUE(save.Save());

    // These images come from a new side folder and so carry no tail. Adding it gives exactly what
    // the real files should hold.
    const std::vector<Bytes> newImages = ImagesOf(save);
    for (std::size_t f = 0; f < std::size(kFiles); ++f) {
        SCOPED_TRACE(kFiles[f].name);
        Bytes want = newImages[f];
        want.insert(want.end(), tail.begin(), tail.end());
        EXPECT_EQ(FileBytes(kFiles[f].name), want);
    }
}

TEST_F(SaveDataTest, LoadWritesNoExistingFileEvenWhenARewriteIsDue) {
    // A stage count of 2 asks for a rewrite; doing it mid-load would overwrite click.dat and
    // flags.dat with defaults before they were read.
    SaveData stored;
    Fill(stored, 1);
    stored.ninjaStageInfo[0].isUnlock = true;
    SaveData writer = stored;
    writer.SetFolder(save.Folder());
    ASSERT_TRUE(writer.Save());
    Bytes stage = FileBytes("stage.dat");
    // Byte 8 is the lowest byte of the record count, so this turns 4 into 2 and leaves the four
    // records in place.
    stage[8] = 2;
    PutFile("stage.dat", stage);
    std::vector<Bytes> before;
    for (const FileInfo& f : kFiles)
        before.push_back(FileBytes(f.name));

    save.Load();

    // The rewrite is only noted during the load. Every file must still be byte for byte what it
    // was.
    for (std::size_t f = 0; f < std::size(kFiles); ++f)
        EXPECT_EQ(FileBytes(kFiles[f].name), before[f]) << kFiles[f].name;
    EXPECT_EQ(save.oneClickData, stored.oneClickData);
    EXPECT_EQ(save.flagsData, stored.flagsData);
    ASSERT_TRUE(save.NeedsRewrite());

    ASSERT_TRUE(save.Save());
    SaveData reloaded;
    reloaded.SetFolder(save.Folder());
    reloaded.Load();
    EXPECT_EQ(reloaded.oneClickData, stored.oneClickData);
    EXPECT_EQ(reloaded.flagsData, stored.flagsData);
    EXPECT_EQ(reloaded.ninjaStageInfo[0], stored.ninjaStageInfo[0]);
    EXPECT_EQ(reloaded.ninjaStageInfo[2], SaveData::StageClearInfo{});  // stage 3 was never read
    EXPECT_FALSE(reloaded.NeedsRewrite());
}

TEST_F(SaveDataTest, MissingFileIsCreatedFromTheCurrentValuesAndTheOthersAreRead) {
    SaveData stored;
    Fill(stored, 1);
    stored.ninjaStageInfo[0].isUnlock = true;
    SaveData writer = stored;
    writer.SetFolder(save.Folder());
    ASSERT_TRUE(writer.Save());
    // With only this file gone, the load has to create one file and read the other four.
    fs::remove(Path("flags.dat"));
    // Memory holds seed 2 and the files seed 1, so it is clear which records were read and which
    // were kept.
    Fill(save, 2);
    const SaveData::FlagsInfo ownFlags = save.flagsData;

    save.Load();

    EXPECT_EQ(save.systemData, stored.systemData);
    EXPECT_EQ(save.playerData, stored.playerData);
    EXPECT_EQ(save.oneClickData, stored.oneClickData);
    EXPECT_EQ(save.flagsData, ownFlags);
    EXPECT_EQ(log.Count("created"), 1);
    EXPECT_EQ(log.Count("new flags data created."), 1);
    // Starts from defaults, so finding the kept flags here proves that they were written to the
    // new file.
    SaveData reloaded;
    reloaded.SetFolder(save.Folder());
    reloaded.LoadFlagsData();
    EXPECT_EQ(reloaded.flagsData, ownFlags);
}

TEST_F(SaveDataTest, MissingFolderIsCreatedOnFirstSave) {
    // Neither of the two folder levels exists yet. Load finds no files, and creating them has to
    // make the folders too.
    save.SetFolder(dir + "/persistent/data/");
    save.Load();
    for (const FileInfo& f : kFiles)
        EXPECT_EQ(fs::file_size(dir + "/persistent/data/" + std::string(f.name)), f.size);
}

TEST_F(SaveDataTest, EmptyFolderMeansTheWorkingDirectory) {
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    save.SetFolder("");
    // The result is only stored, since a failing ASSERT before the directory is restored would
    // leave the whole process, and so the later tests, in the wrong place.
    const bool saved = save.Save();
    fs::current_path(previous);
    ASSERT_TRUE(saved);
    for (const FileInfo& f : kFiles)
        EXPECT_EQ(FileBytes(f.name).size(), f.size) << f.name;
}

TEST_F(SaveDataTest, WriteIntoImpossibleFolderFailsWithoutLosingValues) {
    // A folder below a regular file cannot exist, whoever runs the test.
    PutFile("blocker", {1});
    save.SetFolder(dir + "/blocker/save/");
    Fill(save, 1);
    const SaveData before = save;
    // The counter is static and may already hold failures from other tests, so only the difference
    // is compared.
    const int failures = SaveData::WriteFailures();

    EXPECT_FALSE(save.Save());
    for (const FileInfo& f : kFiles)
        EXPECT_TRUE(LoggedAt(engine::LogLevel::Error, save.PathOf(f.name), "Not a directory"))
            << f.name;
    // Counted for the program's exit status.
    EXPECT_EQ(SaveData::WriteFailures() - failures, 5);
    ExpectSameValues(save, before);

    log.Clear();
    save.Load();  // unreadable, not missing: nothing to create
    ExpectSameValues(save, before);
    EXPECT_FALSE(log.Contains("created"));
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 5);
}

TEST_F(SaveDataTest, LoadRemovesTheTemporaryFilesACrashedSaveLeftAndNothingElse) {
    ASSERT_TRUE(save.Save());
    // A leftover is a save file's name followed by .tmp- and two numbers. The names in the other
    // list each miss one part: a foreign file name, another ending, or a letter where a number
    // belongs.
    const std::string leftovers[] = {"system.dat.tmp-1-0", "stage.dat.tmp-1-3",
                                     "flags.dat.tmp-77-12"};
    const std::string others[] = {"notes.txt.tmp-1-0", "system.dat.bak", "stage.dat.tmp-1-x"};
    // Both groups are given the same old time, so age cannot be the reason why one is removed and
    // the other kept.
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string& name : leftovers) {
        PutFile(name, {1, 2, 3});
        fs::last_write_time(Path(name), hourAgo);
    }
    for (const std::string& name : others) {
        PutFile(name, {4});
        fs::last_write_time(Path(name), hourAgo);
    }
    const int failures = SaveData::WriteFailures();

    save.Load();

    for (const std::string& name : leftovers)
        EXPECT_FALSE(fs::exists(Path(name))) << name;
    for (const std::string& name : others)
        EXPECT_EQ(FileBytes(name), Bytes{4}) << name;
    for (const FileInfo& f : kFiles)
        EXPECT_EQ(FileBytes(f.name).size(), f.size) << f.name;
    EXPECT_TRUE(save.Save());
    EXPECT_EQ(SaveData::WriteFailures(), failures);
}

TEST_F(SaveDataTest, WriteIntoReadOnlyFolderFailsWithoutLosingValues) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through folder permissions";
    ASSERT_TRUE(save.Save());
    // Without write permission no file can be created in the folder, though the existing ones can
    // still be read.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    Fill(save, 1);
    const SaveData before = save;

    const bool saved = save.Save();
    // Restored before any check, so that a failing one cannot leave the folder locked.
    fs::permissions(dir, fs::perms::owner_all);

    EXPECT_FALSE(saved);
    for (const FileInfo& f : kFiles)
        EXPECT_TRUE(LoggedAt(engine::LogLevel::Error, save.PathOf(f.name), "Permission denied"))
            << f.name;
    ExpectSameValues(save, before);
    // The refused save must leave the earlier files whole. They still hold the defaults written at
    // the start, with nothing from seed 1.
    SaveData onDisk;
    onDisk.SetFolder(save.Folder());
    onDisk.Load();
    SaveData defaults;
    defaults.ninjaStageInfo[0].isUnlock = true;  // loading always opens stage 1
    ExpectSameValues(onDisk, defaults);
}

TEST_F(SaveDataTest, UnreadableFileIsNotReplacedByLoad) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads through file permissions";
    // Only a missing file is created; one that cannot be read may still hold the progress.
    SaveData stored;
    Fill(stored, 1);
    stored.SetFolder(save.Folder());
    ASSERT_TRUE(stored.Save());
    const Bytes before = FileBytes("player.dat");
    // The file can be written but not read, so a loader that took it for missing would be able to
    // replace it.
    fs::permissions(Path("player.dat"), fs::perms::owner_write);

    save.Load();

    fs::permissions(Path("player.dat"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FileBytes("player.dat"), before);
    // The object started with defaults and could read nothing, so the defaults remain in memory
    // while the progress stays on disk.
    EXPECT_EQ(save.playerData, SaveData::PlayerData{});
    EXPECT_TRUE(LoggedAt(engine::LogLevel::Error, save.PathOf("player.dat"), "Permission denied"));
    EXPECT_FALSE(log.Contains("created"));
}

TEST_F(SaveDataTest, OnlyASuccessfulSaveClearsNeedsRewrite) {
    // A count of 2 with its two records of 13 bytes. The file is consistent in itself, but fewer
    // than four stages ask for a rewrite.
    PutFile("stage.dat", Image().F64(0.0).I32(2).Zeros(26).bytes);
    save.Load();
    ASSERT_TRUE(save.NeedsRewrite());

    PutFile("blocker", {1});
    // Moving to a folder that cannot exist makes the save fail while the rewrite is still due. The
    // mark belongs to the object and survives the change of folder.
    save.SetFolder(dir + "/blocker/");
    EXPECT_FALSE(save.Save());
    EXPECT_TRUE(save.NeedsRewrite());

    save.SetFolder(dir + "/");
    EXPECT_TRUE(save.Save());
    EXPECT_FALSE(save.NeedsRewrite());
    save.Load();
    EXPECT_FALSE(save.NeedsRewrite());
}

// ---- reflection and properties ---------------------------------------------------------------

// Changes one reflected field at a time and notes which saved bytes move, to show that Reflect
// names every stored field, each one once.
template <typename R>
struct Footprint {
    // Uses the record's own Save, so the result has neither the version nor the stage count that
    // the files put in front of the records.
    static Bytes Encode(const R& r) {
        edo::SaveWriter w;
        r.Save(w);
        return w.Bytes();
    }
    // Flipping all bits changes all four bytes of the number. Adding 1 would move only the lowest
    // byte of a zero and leave the other three looking uncovered.
    static void Change(int& v) { v = ~v; }
    static void Change(bool& v) { v = !v; }
    template <std::size_t N>
    static void Change(std::array<bool, N>& a) {
        for (bool& v : a)
            v = !v;
    }

    // Reflect calls this for each field with a name and a member pointer. A new default record is
    // changed in that one member, and the bytes that differ between the two encodings are the
    // field's own.
    template <typename T>
    void Field(std::string_view name, T R::*member) {
        names.insert(std::string(name));
        R r{};
        const Bytes before = Encode(r);
        Change(r.*member);
        const Bytes after = Encode(r);
        std::set<std::size_t> moved;
        for (std::size_t i = 0; i < before.size(); ++i)
            if (before[i] != after[i]) moved.insert(i);
        // No moved byte means that the field is reflected but not saved.
        EXPECT_FALSE(moved.empty()) << name;
        for (std::size_t i : moved)
            EXPECT_TRUE(bytes.insert(i).second) << name << " @" << i;
        ++fields;
    }

    int fields = 0;
    std::set<std::string> names;
    std::set<std::size_t> bytes;
};

// The record must have the expected size, every one of its bytes must be moved by some field, and
// no two fields may share a name. A stored field missing from Reflect leaves its bytes out of the
// set.
template <typename R>
void ExpectReflectCoversTheRecord(std::size_t recordBytes) {
    Footprint<R> fp;
    R::Reflect(fp);
    EXPECT_EQ(fp.Encode(R{}).size(), recordBytes);
    EXPECT_EQ(fp.bytes.size(), recordBytes);
    EXPECT_EQ(fp.names.size(), std::size_t(fp.fields));
}

TEST(SaveDataReflect, EveryStoredFieldIsReflectedOnce) {
    {
        SCOPED_TRACE("SystemData");
        // The 8 taken off is the version, which belongs to the file and not to the record.
        // StageClearInfo needs no such step, as its 13 bytes are one flag and three numbers.
        ExpectReflectCoversTheRecord<SaveData::SystemData>(16 - 8);
    }
    {
        SCOPED_TRACE("PlayerData");
        ExpectReflectCoversTheRecord<SaveData::PlayerData>(47 - 8);
    }
    {
        SCOPED_TRACE("StageClearInfo");
        ExpectReflectCoversTheRecord<SaveData::StageClearInfo>(13);
    }
    {
        SCOPED_TRACE("OneClickInfo");
        ExpectReflectCoversTheRecord<SaveData::OneClickInfo>(12 - 8);
    }
    {
        SCOPED_TRACE("FlagsInfo");
        ExpectReflectCoversTheRecord<SaveData::FlagsInfo>(72 - 8);
    }
}

// Adds up the saved size of every record SaveData::Reflect names.
struct RecordSizes {
    std::size_t total = 0;
    std::set<std::string> names;
    template <typename R>
    static std::size_t Of(const R& r) {
        edo::SaveWriter w;
        r.Save(w);
        return w.Bytes().size();
    }
    // Being the more specialised overload, this one is picked for the array of stages, which has
    // no Save of its own to call.
    template <typename R, std::size_t N>
    static std::size_t Of(const std::array<R, N>& a) {
        std::size_t n = 0;
        for (const R& r : a)
            n += Of(r);
        return n;
    }
    template <typename T>
    void Field(std::string_view name, T SaveData::*member) {
        names.insert(std::string(name));
        SaveData s;
        total += Of(s.*member);
    }
};

TEST(SaveDataReflect, SaveDataReflectsAllFiveRecords) {
    RecordSizes sizes;
    SaveData::Reflect(sizes);
    // Every record byte of the five files: their sizes less the versions and the stage count.
    EXPECT_EQ(sizes.total, std::size_t(16 + 47 + 64 + 12 + 72 - 5 * 8 - 4));
    EXPECT_EQ(sizes.names.size(), 5u);
}

TEST(SaveDataProperties, VolumeSettersClampAndTutorialFlagsAreTheFirstTwo) {
    struct Case {
        int set;
        int got;
    } volumes[] = {{-5, 0}, {0, 0}, {64, 64}, {100, 100}, {250, 100}};
    for (const Case& c : volumes) {
        SaveData::SystemData s;
        s.SetBGMVolume(c.set);
        s.SetSEVolume(c.set);
        EXPECT_EQ(s.BGMVolume(), c.got) << c.set;
        EXPECT_EQ(s.SEVolume(), c.got) << c.set;
    }

    SaveData::FlagsInfo flags;
    // The second flag is set first, so a setter that wrote to the wrong place would make the first
    // one read true.
    flags.SetFlagTutorialSecond(true);
    EXPECT_TRUE(flags.Flags[1]);
    EXPECT_FALSE(flags.FlagTutorialFirst());
    flags.SetFlagTutorialFirst(true);
    EXPECT_TRUE(flags.Flags[0]);
    // Exactly two set flags mean that neither setter touched any of the others.
    EXPECT_EQ(std::count(flags.Flags.begin(), flags.Flags.end(), true), 2);
}

}  // namespace
