/*
 * Turns the table of named recipes into 16-bit WAV files. Looking up a name yields the recipe that
 * renders float samples; these are scaled to a common peak, rounded, wrapped in a WAV header and
 * written under a temporary name that is then renamed. The name, kind and recipe of a clip sit in
 * one constant table, so the public list, the lookup and the batch writer share its order and
 * names. File errors come back as messages, while an unknown clip name throws.
 */
#include "tools/synth/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "tools/synth/Clips.h"
#include "tools/synth/Dsp.h"

namespace edo::synth {

namespace {

using Recipe = std::vector<float> (*)();

struct Entry {
    ClipInfo info;
    Recipe recipe;
};

// Names must be unique: lookups stop at the first match, and the name also becomes the file name.
// Keep the array size in step with the rows, since a size too large would compile and leave a
// trailing entry with an empty name and a null recipe.
constexpr std::array<Entry, 24> kClips = {{
    {{"TitleBGM", ClipKind::Music}, clips::titleBgm},
    {{"GameBGM", ClipKind::Music}, clips::gameBgm},
    {{"Decide", ClipKind::Effect}, clips::decide},
    {{"Jump", ClipKind::Effect}, clips::jump},
    {{"Move", ClipKind::Effect}, clips::move},
    {{"Swing", ClipKind::Effect}, clips::swing},
    {{"Landing", ClipKind::Effect}, clips::landing},
    {{"Furoshiki", ClipKind::Effect}, clips::furoshiki},
    {{"Mizugumo", ClipKind::Effect}, clips::mizugumo},
    {{"Kaginawa", ClipKind::Effect}, clips::kaginawa},
    {{"Water", ClipKind::Effect}, clips::water},
    {{"Fall", ClipKind::Effect}, clips::fall},
    {{"Bump", ClipKind::Effect}, clips::bump},
    {{"Damage", ClipKind::Effect}, clips::damage},
    {{"GetItem", ClipKind::Effect}, clips::getItem},
    {{"Slash", ClipKind::Effect}, clips::slash},
    {{"Clash", ClipKind::Effect}, clips::clash},
    {{"GameClear", ClipKind::Effect}, clips::gameClear},
    {{"GameOver", ClipKind::Effect}, clips::gameOver},
    {{"Coin", ClipKind::Effect}, clips::coin},
    {{"Bomb", ClipKind::Effect}, clips::bomb},
    {{"FlipDart", ClipKind::Effect}, clips::flipDart},
    {{"FlipPot", ClipKind::Effect}, clips::flipPot},
    {{"FlipOke", ClipKind::Effect}, clips::flipOke},
}};

// clipList() hands out a span of ClipInfo, which needs the infos side by side in memory, so they
// are copied out of the entries at compile time.
constexpr std::array<ClipInfo, kClips.size()> kInfos = [] {
    std::array<ClipInfo, kClips.size()> infos{};
    for (std::size_t i = 0; i < kClips.size(); ++i)
        infos[i] = kClips[i].info;
    return infos;
}();

// Scales the loudest sample to kPeakDbfs and rounds to 16 bits.
std::vector<std::int16_t> toPcm(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float x : samples)
        peak = std::max(peak, std::fabs(x));
    // With a peak of 0.5 and a target of -1 dBFS (gain about 0.891), the scale is about 58407, so
    // the loudest sample lands near 29204. Silent or empty input gets scale 0 instead of a
    // division by zero.
    const float scale = peak > 0.0f ? dsp::dbToGain(kPeakDbfs) * 32767.0f / peak : 0.0f;
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const long v = std::lround(samples[i] * scale);
        // The clamp runs on the wider long, before the narrowing cast, so an out-of-range value
        // would saturate rather than wrap.
        pcm[i] = static_cast<std::int16_t>(std::clamp(v, -32767L, 32767L));
    }
    return pcm;
}

void putU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFFu));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFFu));
}

// Low half first, so 0x12345678 is stored as 78 56 34 12.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    putU16(out, v & 0xFFFFu);
    putU16(out, v >> 16);
}

// The array type accepts four characters plus the terminator, so a literal of another length does
// not compile; the terminator is not written.
void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::optional<std::string> writeFile(const std::filesystem::path& path,
                                     const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path partial = path;
    // The temporary file sits beside its target, which keeps the rename within one folder.
    partial += ".part";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file) return "cannot open " + partial.string() + " for writing";
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // Flushing brings buffered write errors to light before the check below; the enclosing
        // block then closes the stream ahead of the rename.
        file.flush();
        if (!file) {
            file.close();
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return "cannot write " + partial.string();
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        // A separate error code keeps the rename failure in ec intact for the message.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return "cannot rename " + partial.string() + " to " + path.string() + ": " + ec.message();
    }
    return std::nullopt;
}

}  // namespace

std::span<const ClipInfo> clipList() {
    return kInfos;
}

const ClipInfo* findClip(std::string_view name) {
    for (const ClipInfo& info : kInfos) {
        // Points into a constant table, so the pointer stays valid for the whole run.
        if (info.name == name) return &info;
    }
    return nullptr;
}

std::vector<std::int16_t> renderClip(std::string_view name) {
    for (const Entry& entry : kClips) {
        if (entry.info.name != name) continue;
        std::vector<float> samples = entry.recipe();
        // Music skips this step and only gets the uniform gain of toPcm, which leaves the join
        // between loop end and start as the recipe made it.
        if (entry.info.kind == ClipKind::Effect) dsp::finishEffect(samples);
        return toPcm(samples);
    }
    throw std::invalid_argument("unknown sound clip: " + std::string(name));
}

std::vector<std::uint8_t> encodeWav(std::span<const std::int16_t> samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts all bytes after this field: the 44-byte header less its first 8, plus the data. One
    // second at 22050 Hz has 44100 data bytes, giving 44136 here and a file of 44144.
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);        // fmt chunk size
    putU16(out, 1);         // PCM
    putU16(out, 1);         // mono
    putU32(out, rate);      // frames per second
    putU32(out, rate * 2);  // bytes per second
    putU16(out, 2);         // bytes per frame
    putU16(out, 16);        // bits per sample
    putTag(out, "data");
    putU32(out, dataBytes);
    // The unsigned cast keeps the two's complement bits, so -2 becomes 0xFFFE and is stored as FE
    // FF.
    for (std::int16_t s : samples)
        putU16(out, static_cast<std::uint16_t>(s));
    return out;
}

std::optional<std::string> writeAllClips(const std::filesystem::path& outDir) {
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    // A folder that already exists is not an error for create_directories, so repeated runs pass.
    if (ec || !std::filesystem::is_directory(outDir)) {
        return "cannot create folder " + outDir.string() + (ec ? ": " + ec.message() : "");
    }
    // Clips are rendered and written one at a time; a failure stops the loop and leaves the files
    // already finished in place.
    for (const ClipInfo& info : kInfos) {
        const std::vector<std::uint8_t> bytes = encodeWav(renderClip(info.name));
        if (auto error = writeFile(outDir / (std::string(info.name) + ".wav"), bytes)) {
            return error;
        }
    }
    return std::nullopt;
}

}  // namespace edo::synth
