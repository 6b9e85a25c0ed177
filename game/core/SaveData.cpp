/*
 * Turns the five save records into little-endian files and back. Each file starts with an 8-byte
 * version, followed by untagged fields, so a record's Save and Load must name the same fields in
 * the same order. Loading goes from Open through a Load...Bytes method to the record, then to
 * Finish, which notes a short file; saving builds the bytes first and hands them to WriteFile. The
 * folder must be set before either. mNeedsRewrite gathers what loading found and stays set until a
 * Save in which all five writes succeed.
 */
#include "game/core/SaveData.h"

#include <algorithm>
#include <bit>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace edo {

// ---- byte order ----------------------------------------------------------------------------
// Bytes are placed by shifting, not by copying memory, so the files are little-endian whatever
// the machine's own order is.

namespace {

// The lowest byte goes first: 0x12345678 with size 4 becomes 78 56 34 12. Bits above the given
// size are dropped.
void PutLE(std::vector<std::uint8_t>& out, std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Each byte is widened to 64 bits before the shift; as a plain int, a shift by 32 or more for the
// upper half of a double would be undefined.
std::uint64_t GetLE(const std::uint8_t* at, int size) {
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= std::uint64_t{at[i]} << (8 * i);
    return v;
}

}  // namespace

// The bit pattern is stored unchanged, so a version read back compares exactly equal to the
// constant that was written.
void SaveWriter::WriteDouble(double v) {
    PutLE(mBytes, std::bit_cast<std::uint64_t>(v), 8);
}
void SaveWriter::WriteInt(int v) {
    PutLE(mBytes, static_cast<std::uint32_t>(v), 4);
}
void SaveWriter::WriteBool(bool v) {
    mBytes.push_back(v ? 1 : 0);
}

// Hands out the next n bytes and moves on, or fails for good. With 10 bytes and mPos at 8, an int
// needs 4 and finds 2, so it fails; a bool asked for after that fails too, although bytes remain.
bool SaveReader::Take(std::size_t n, const std::uint8_t*& at) {
    // mPos never passes the size, so the subtraction cannot wrap around, as it could for an
    // unsigned value below zero.
    if (mCutShort || mBytes.size() - mPos < n) {
        // Once a value is missing, the ones after it are too; skipping it and reading on would
        // take bytes that belong to another field.
        mCutShort = true;
        return false;
    }
    at = mBytes.data() + mPos;
    mPos += n;
    return true;
}

// Like the other readers, leaves out untouched on failure. The record loads rely on this: they
// ignore the result, and a missing field keeps the value it had.
bool SaveReader::ReadDouble(double& out) {
    const std::uint8_t* at = nullptr;
    if (!Take(8, at)) return false;
    out = std::bit_cast<double>(GetLE(at, 8));
    return true;
}

bool SaveReader::ReadInt(int& out) {
    const std::uint8_t* at = nullptr;
    if (!Take(4, at)) return false;
    // Goes through the 32-bit signed type to get the sign back: four bytes FF read as -1, not as
    // 4294967295.
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE(at, 4)));
    return true;
}

bool SaveReader::ReadBool(bool& out) {
    const std::uint8_t* at = nullptr;
    if (!Take(1, at)) return false;
    // Any byte other than 0 counts as true, though only 0 and 1 are written.
    out = *at != 0;
    return true;
}

// ---- records -------------------------------------------------------------------------------

namespace {
int ClampVolume(int v) {
    return std::clamp(v, SaveData::SystemData::MinVolume, SaveData::SystemData::MaxVolume);
}
}  // namespace

void SaveData::SystemData::SetBGMVolume(int v) {
    bgmVolume = ClampVolume(v);
}
void SaveData::SystemData::SetSEVolume(int v) {
    seVolume = ClampVolume(v);
}

void SaveData::SystemData::Save(SaveWriter& w) const {
    w.WriteInt(bgmVolume);
    w.WriteInt(seVolume);
}

// The limits are applied again here because the file may hold any int; a value that is missing is
// not touched.
void SaveData::SystemData::Load(SaveReader& r) {
    if (r.ReadInt(bgmVolume)) bgmVolume = ClampVolume(bgmVolume);
    if (r.ReadInt(seVolume)) seVolume = ClampVolume(seVolume);
}

// Writes 39 bytes: one int, three bools and eight counters. With the version in front, the player
// file is 47 bytes long. New fields belong at the end, or older files would be read out of step.
void SaveData::PlayerData::Save(SaveWriter& w) const {
    w.WriteInt(money);
    w.WriteBool(isTutorialPlayed);
    w.WriteBool(isLookdownCameraUsed);
    w.WriteBool(isClubSelectUsed);
    w.WriteInt(playCount);
    w.WriteInt(holeInOneCount);
    w.WriteInt(repairCount);
    w.WriteInt(powerClubUseCount);
    w.WriteInt(aimClubUseCount);
    w.WriteInt(spinCount);
    w.WriteInt(objectDestroyCount);
    w.WriteInt(coinGetCount);
}

void SaveData::PlayerData::Load(double version, SaveReader& r) {
    r.ReadInt(money);
    r.ReadBool(isTutorialPlayed);
    r.ReadBool(isLookdownCameraUsed);
    r.ReadBool(isClubSelectUsed);
    // Written as "not >=" so a damaged version (NaN) counts as old and the counters stay.
    if (!(version >= CountersSinceVersion)) return;
    r.ReadInt(playCount);
    r.ReadInt(holeInOneCount);
    r.ReadInt(repairCount);
    r.ReadInt(powerClubUseCount);
    r.ReadInt(aimClubUseCount);
    r.ReadInt(spinCount);
    r.ReadInt(objectDestroyCount);
    r.ReadInt(coinGetCount);
}

// Takes 13 bytes per stage, and the stages follow one another directly. A field added here would
// shift every later stage in existing files, so it needs a version check in the loading as well.
void SaveData::StageClearInfo::Save(SaveWriter& w) const {
    w.WriteBool(isUnlock);
    w.WriteInt(clearRank);
    w.WriteInt(highScore);
    w.WriteInt(highLap);
}

void SaveData::StageClearInfo::Load(SaveReader& r) {
    r.ReadBool(isUnlock);
    r.ReadInt(clearRank);
    r.ReadInt(highScore);
    r.ReadInt(highLap);
}

void SaveData::OneClickInfo::Save(SaveWriter& w) const {
    w.WriteInt(clickCount);
}
void SaveData::OneClickInfo::Load(SaveReader& r) {
    r.ReadInt(clickCount);
}

void SaveData::FlagsInfo::Save(SaveWriter& w) const {
    for (bool f : Flags)
        w.WriteBool(f);
}
// The number of flags is not stored, so a file with fewer than the array holds counts as cut
// short, and the rest keep their values.
void SaveData::FlagsInfo::Load(SaveReader& r) {
    for (bool& f : Flags)
        r.ReadBool(f);
}

// Counts failed file writes across all SaveData objects; being atomic, it loses no count when
// saves run on different threads.
std::atomic<int> SaveData::sWriteFailures{0};

// ---- files ---------------------------------------------------------------------------------

std::string SaveData::PathOf(std::string_view fileName) const {
    // The name is joined on directly, so the folder must bring its own trailing slash, as the one
    // from Game::GetDocumentPath does.
    std::string path = mFolder;
    path += fileName;
    return path;
}

// Fills bytes only when it returns Read. The member pointer must be the save method of the same
// file, since it creates that file when it is missing.
SaveData::Opened SaveData::Open(std::string_view fileName, bool (SaveData::*save)(),
                                std::string_view createdLog, std::vector<std::uint8_t>& bytes) {
    const std::string path = PathOf(fileName);
    engine::FileReadResult read = engine::ReadFileBytes(path);
    if (read.ok()) {
        bytes = std::move(read.bytes);
        return Opened::Read;
    }
    if (read.missing()) {
        // Only this file is written, from values nothing has changed yet, so this cannot
        // clobber a file still waiting to be read.
        if ((this->*save)()) engine::Log::Info("{}", createdLog);
        // Returned even when the write failed; WriteFile has logged that, and the values in memory
        // are usable either way.
        return Opened::Created;
    }
    // Not rewritten: a file we cannot read may still hold the player's progress.
    engine::Log::Error("cannot read {}: {}; keeping the current values", path, read.error);
    return Opened::Unreadable;
}

// Only marks the need to rewrite. Saving at this point could replace files that Load has not
// reached yet.
void SaveData::Finish(std::string_view fileName, const SaveReader& r, std::size_t size) {
    if (!r.CutShort()) return;
    engine::Log::Debug("{} is cut short ({} bytes); fields past the end keep their values",
                       PathOf(fileName), size);
    mNeedsRewrite = true;
}

void SaveData::LoadSystemData() {
    std::vector<std::uint8_t> bytes;
    if (Open(SystemDataName, &SaveData::SaveSystemData, "new system data created.", bytes) ==
        Opened::Read)
        LoadSystemBytes(bytes);
}

void SaveData::LoadSystemBytes(std::span<const std::uint8_t> bytes) {
    SaveReader r(bytes);
    double version = 0;
    if (r.ReadDouble(version)) {
        // A different version is reported but not refused: the fields are read in the same layout.
        if (version != SystemData::Version)
            engine::Log::Warning("system data version is different.");
        systemData.Load(r);
    }
    Finish(SystemDataName, r, bytes.size());
}

void SaveData::LoadPlayerData() {
    std::vector<std::uint8_t> bytes;
    if (Open(PlayerDataName, &SaveData::SavePlayerData, "new player data created.", bytes) ==
        Opened::Read)
        LoadPlayerBytes(bytes);
}

void SaveData::LoadPlayerBytes(std::span<const std::uint8_t> bytes) {
    SaveReader r(bytes);
    double version = 0;
    // The version goes to the record, which decides by it whether the counters are there to read.
    if (r.ReadDouble(version)) playerData.Load(version, r);
    Finish(PlayerDataName, r, bytes.size());
}

void SaveData::LoadStageData() {
    std::vector<std::uint8_t> bytes;
    if (Open(StageDataName, &SaveData::SaveStageData, "new stage data created.", bytes) ==
        Opened::Read)
        LoadStageBytes(bytes);
}

void SaveData::LoadStageBytes(std::span<const std::uint8_t> bytes) {
    SaveReader r(bytes);
    double version = 0;
    int count = 0;
    if (r.ReadDouble(version)) {
        if (version != StageClearInfo::Version)
            engine::Log::Warning("stage clear data version is different.");
        if (r.ReadInt(count)) {
            // Files are always written with the full set; any other count is rewritten.
            if (count != StageDataNum) mNeedsRewrite = true;
            // A count larger than the array (damage, or a later build with more stages) must
            // not write past the last stage.
            const int n = std::min(count, StageDataNum);
            // A negative count runs the loop zero times and leaves the stages as they are. The
            // loop also stops after the record in which the bytes ran out.
            for (int i = 0; i < n && !r.CutShort(); ++i) {
                ninjaStageInfo[i].Load(r);
                // Stage 1 is always playable, whatever the file says.
                if (i == 0) ninjaStageInfo[0].isUnlock = true;
            }
        }
    }
    Finish(StageDataName, r, bytes.size());
}

void SaveData::LoadOneClickData() {
    std::vector<std::uint8_t> bytes;
    if (Open(OneClickDataName, &SaveData::SaveOneClickData, "new oneclick data created.", bytes) ==
        Opened::Read)
        LoadOneClickBytes(bytes);
}

void SaveData::LoadOneClickBytes(std::span<const std::uint8_t> bytes) {
    SaveReader r(bytes);
    double version = 0;
    if (r.ReadDouble(version)) oneClickData.Load(r);
    Finish(OneClickDataName, r, bytes.size());
}

void SaveData::LoadFlagsData() {
    std::vector<std::uint8_t> bytes;
    if (Open(FlagsDataName, &SaveData::SaveFlagsData, "new flags data created.", bytes) ==
        Opened::Read)
        LoadFlagsBytes(bytes);
}

void SaveData::LoadFlagsBytes(std::span<const std::uint8_t> bytes) {
    SaveReader r(bytes);
    double version = 0;
    if (r.ReadDouble(version)) flagsData.Load(r);
    Finish(FlagsDataName, r, bytes.size());
}

void SaveData::Load() {
    // Starts afresh, so a second Load does not inherit the finding of the first.
    mNeedsRewrite = false;
    // A run that crashed while saving leaves its temporary file beside the real one.
    for (std::string_view name :
         {SystemDataName, PlayerDataName, StageDataName, OneClickDataName, FlagsDataName})
        if (int removed = engine::RemoveStaleTemporaryFiles(PathOf(name)); removed > 0)
            engine::Log::Debug("removed {} stale temporary files of {}", removed, PathOf(name));
    LoadSystemData();
    LoadPlayerData();
    LoadStageData();
    LoadOneClickData();
    LoadFlagsData();
}

// Appends what the old file holds beyond the new length. If this build writes 47 bytes and the old
// file has 55, the last 8 are carried over; an old file of 47 or fewer adds nothing. This works
// only while later builds add fields at the end.
void SaveData::KeepTrailingBytes(std::vector<std::uint8_t>& bytes,
                                 std::span<const std::uint8_t> old) {
    if (old.size() > bytes.size())
        bytes.insert(bytes.end(), old.begin() + static_cast<std::ptrdiff_t>(bytes.size()),
                     old.end());
}

// Appends to the writer's own buffer, so w no longer holds just this build's bytes afterwards.
// Each failing return logs and raises the failure count once.
bool SaveData::WriteFile(std::string_view fileName, SaveWriter& w) {
    const std::string path = PathOf(fileName);
    const std::string folder = engine::ParentFolder(path);
    if (engine::FileWriteResult made = engine::CreateDirectories(folder); !made) {
        engine::Log::Error("cannot save {}: {}", path, made.error);
        ++sWriteFailures;
        return false;
    }
    // The files promise that bytes past the length this build writes survive a save, so a file
    // from a later build with more fields keeps them.
    std::vector<std::uint8_t>& bytes = w.Bytes();
    // Read just before writing, because the loaded bytes were not kept. A file that is missing has
    // no tail to save.
    engine::FileReadResult old = engine::ReadFileBytes(path);
    if (old.ok()) {
        KeepTrailingBytes(bytes, old.bytes);
    } else if (!old.missing()) {
        engine::Log::Warning("cannot read {} before saving, its trailing bytes are lost: {}", path,
                             old.error);
    }
    // The replacement is atomic, so a crash leaves either the old file or the new one, never half
    // of each.
    if (engine::FileWriteResult written = engine::WriteFileAtomic(path, bytes); !written) {
        engine::Log::Error("cannot save {}: {}", path, written.error);
        ++sWriteFailures;
        return false;
    }
    return true;
}

bool SaveData::SaveSystemData() {
    SaveWriter w = SystemBytes();
    return WriteFile(SystemDataName, w);
}

// Builds the exact file image without touching the disk: 8 bytes of version and two ints, 16 in
// all. LoadSystemBytes is its counterpart, and the other records are paired in the same way.
SaveWriter SaveData::SystemBytes() const {
    SaveWriter w;
    w.WriteDouble(SystemData::Version);
    systemData.Save(w);
    return w;
}

bool SaveData::SavePlayerData() {
    SaveWriter w = PlayerBytes();
    return WriteFile(PlayerDataName, w);
}

SaveWriter SaveData::PlayerBytes() const {
    SaveWriter w;
    w.WriteDouble(PlayerData::Version);
    playerData.Save(w);
    return w;
}

bool SaveData::SaveStageData() {
    SaveWriter w = StageBytes();
    return WriteFile(StageDataName, w);
}

SaveWriter SaveData::StageBytes() const {
    SaveWriter w;
    w.WriteDouble(StageClearInfo::Version);
    // The count comes before the records, so the stage at index i starts at byte 12 + 13 * i;
    // index 2 starts at byte 38.
    w.WriteInt(StageDataNum);
    for (const StageClearInfo& stage : ninjaStageInfo)
        stage.Save(w);
    return w;
}

bool SaveData::SaveOneClickData() {
    SaveWriter w = OneClickBytes();
    return WriteFile(OneClickDataName, w);
}

SaveWriter SaveData::OneClickBytes() const {
    SaveWriter w;
    w.WriteDouble(OneClickInfo::Version);
    oneClickData.Save(w);
    return w;
}

bool SaveData::SaveFlagsData() {
    SaveWriter w = FlagsBytes();
    return WriteFile(FlagsDataName, w);
}

SaveWriter SaveData::FlagsBytes() const {
    SaveWriter w;
    w.WriteDouble(FlagsInfo::Version);
    flagsData.Save(w);
    return w;
}

bool SaveData::Save() {
    // Every file is attempted even after one fails: the others may still have room.
    bool ok = SaveSystemData();
    // The call stands left of && on purpose: with ok first, one failure would skip the remaining
    // files.
    ok = SavePlayerData() && ok;
    ok = SaveStageData() && ok;
    ok = SaveOneClickData() && ok;
    ok = SaveFlagsData() && ok;
    // After a failure the flag keeps its value, so a rewrite that is still due is not forgotten.
    if (ok) mNeedsRewrite = false;
    return ok;
}

}  // namespace edo
