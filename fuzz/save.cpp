// The five save files: the first byte picks the file, the rest are its bytes. What a load makes
// of them is saved (with the trailing bytes a save keeps) and loaded into fresh save data, which
// must then hold exactly the loaded state, need no rewrite, and save to the same bytes again.
// The one exception is stage 1's unlock, which the stage file's reader sets (see below).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "game/core/SaveData.h"

namespace {

using edo::SaveData;
using edo::SaveWriter;
using Bytes = std::span<const std::uint8_t>;

struct File {
    const char* name;
    void (SaveData::*load)(Bytes);
    SaveWriter (SaveData::*save)() const;
};

const File kFiles[] = {
    {"system.dat", &SaveData::LoadSystemBytes, &SaveData::SystemBytes},
    {"player.dat", &SaveData::LoadPlayerBytes, &SaveData::PlayerBytes},
    {"stage.dat", &SaveData::LoadStageBytes, &SaveData::StageBytes},
    {"click.dat", &SaveData::LoadOneClickBytes, &SaveData::OneClickBytes},
    {"flags.dat", &SaveData::LoadFlagsBytes, &SaveData::FlagsBytes},
};

bool SameState(const SaveData& a, const SaveData& b) {
    return a.systemData == b.systemData && a.playerData == b.playerData &&
           a.ninjaStageInfo == b.ninjaStageInfo && a.oneClickData == b.oneClickData &&
           a.flagsData == b.flagsData;
}

// Whether loading a stage file reads its first record: the version and a count of 1 or more
// are there.
bool ReadsAStageRecord(Bytes bytes) {
    if (bytes.size() < 12) return false;
    std::int32_t count = 0;
    for (int i = 3; i >= 0; --i)
        count = static_cast<std::int32_t>(static_cast<std::uint32_t>(count) << 8 |
                                          bytes[8 + static_cast<size_t>(i)]);
    return count >= 1;
}

std::vector<std::uint8_t> Saved(const SaveData& data, const File& file, Bytes old) {
    SaveWriter w = (data.*file.save)();
    SaveData::KeepTrailingBytes(w.Bytes(), old);
    return std::move(w.Bytes());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    edo::fuzz::Quiet();
    if (size == 0) return 0;
    const File& file = kFiles[data[0] % std::size(kFiles)];
    const Bytes bytes(data + 1, size - 1);

    SaveData first;
    (first.*file.load)(bytes);
    const std::vector<std::uint8_t> saved = Saved(first, file, bytes);
    edo::fuzz::Require(saved.size() >= bytes.size(), "a save lost trailing bytes");

    // The one change a reload makes: a stage file that held no record leaves stage 1 as it was,
    // and the file saved from it holds four records, so stage 1 is unlocked when it is read.
    SaveData expected = first;
    if (file.load == &SaveData::LoadStageBytes && !ReadsAStageRecord(bytes))
        expected.ninjaStageInfo[0].isUnlock = true;

    SaveData second;
    (second.*file.load)(saved);
    edo::fuzz::Require(SameState(expected, second),
                       std::string(file.name) + ": what was saved loads back different");
    edo::fuzz::Require(!second.NeedsRewrite(),
                       std::string(file.name) + ": a file just saved asks to be rewritten");
    edo::fuzz::Require(Saved(second, file, saved) == Saved(expected, file, bytes),
                       std::string(file.name) + ": saving again changes the file");
    return 0;
}
