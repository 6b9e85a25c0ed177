/*
 * Decodes WAV bytes into 16-bit samples and caches the resulting clips by path. FromWav walks the
 * chunks to locate the format and the sample data, checks the format, and converts last, so a
 * failure leaves the output clip untouched. Load reads a file, passes it through FromWav and
 * stores the outcome, null on failure, until Clear empties the map.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"

#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Content.h"

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian; building them from single bytes works on any host byte order and
// alignment. Bytes 0x44 0xAC give 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    // Widening to unsigned before the shift keeps a top byte of 0x80 or more out of an int's sign
    // bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
bool IsTag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

// The result is always false, so a check can set its reason and leave in one statement.
bool Fail(std::string& error, std::string reason) {
    error = std::move(reason);
    return false;
}

// Borrows from the byte vector given to FromWav, so it must not outlive that call.
struct Chunk {
    const uint8_t* data;
    size_t size;
};

}  // namespace

int64_t AudioClip::frames() const {
    // 88200 samples in 2 channels are 44100 frames; a default clip has 0 channels and gives 0
    // instead of dividing by zero.
    return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
}

float AudioClip::length() const {
    return sampleRate > 0 ? static_cast<float>(static_cast<double>(frames()) / sampleRate) : 0.0f;
}

bool AudioClip::FromWav(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error) {
    const size_t size = bytes.size();
    const uint8_t* b = bytes.data();
    if (size < 12) return Fail(error, "truncated: no RIFF header");
    if (!IsTag(b, "RIFF") || !IsTag(b + 8, "WAVE")) return Fail(error, "not a RIFF/WAVE file");
    // The RIFF size covers everything after its own 8 bytes; a file cut short shows up here
    // even when the cut happens to fall between chunks.
    const uint64_t riffEnd = 8ull + U32(b + 4);
    if (riffEnd > size)
        return Fail(error, "truncated: the RIFF header gives " + std::to_string(riffEnd) +
                               " bytes, the file has " + std::to_string(size));
    // Bytes past the RIFF end are ignored, even if the file goes on.
    const size_t end = static_cast<size_t>(riffEnd);

    std::optional<Chunk> fmt, data;
    size_t at = 12;
    // The padding step can leave the position one past the end, which is why this test is "less
    // than" and comes before the subtraction.
    while (at < end) {
        if (end - at < 8)
            return Fail(error, "truncated chunk header at byte " + std::to_string(at));
        const uint8_t* header = b + at;
        const size_t chunkSize = U32(header + 4);
        at += 8;
        const std::string tag(reinterpret_cast<const char*>(header), 4);
        // Compared with the bytes left, because adding a huge chunk size to the position could
        // wrap where size_t is 32 bits.
        if (chunkSize > end - at)
            return Fail(error, "chunk '" + tag + "' of " + std::to_string(chunkSize) +
                                   " bytes runs past the end of the file");
        // Tags are four bytes, hence the trailing space. The first chunk of each kind wins, and
        // other tags are skipped.
        if (tag == "fmt " && !fmt) fmt = Chunk{b + at, chunkSize};
        if (tag == "data" && !data) data = Chunk{b + at, chunkSize};
        // Chunks start on even offsets; the pad byte after an odd-sized last chunk may be absent.
        at += chunkSize + (chunkSize & 1);
    }
    if (!fmt) return Fail(error, "no 'fmt ' chunk");
    if (!data) return Fail(error, "no 'data' chunk");
    if (fmt->size < 16) return Fail(error, "'fmt ' chunk too short");

    const uint8_t* f = fmt->data;
    uint16_t format = U16(f);
    const int channels = U16(f + 2);
    const uint32_t rate = U32(f + 4);
    const int blockAlign = U16(f + 12);
    const int bits = U16(f + 14);
    if (format == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (fmt->size < 40) return Fail(error, "extensible 'fmt ' chunk too short");
        format = U16(f + 24);
    }
    if (format != kFormatPcm)
        return Fail(error, "unsupported format " + std::to_string(format) + " (PCM only)");
    if (channels == 0) return Fail(error, "zero channels");
    if (channels > 2)
        return Fail(error, std::to_string(channels) + " channels (mono or stereo only)");
    if (bits != 8 && bits != 16)
        return Fail(error, std::to_string(bits) + "-bit samples (8 or 16 only)");
    // The upper limit also guarantees that the rate fits the int it is cast to below.
    if (rate == 0 || rate > 1'000'000)
        return Fail(error, "sample rate " + std::to_string(rate) + " out of range");
    // Stereo 16-bit gives 2 * 16 / 8 = 4. The checks above allow only 1, 2 or 4 here, so the
    // modulo below never divides by zero.
    const int frameBytes = channels * bits / 8;
    if (blockAlign != frameBytes)
        return Fail(error, "block align " + std::to_string(blockAlign) + " does not match " +
                               std::to_string(channels) + " channels of " + std::to_string(bits) +
                               " bits");
    if (data->size % frameBytes != 0)
        return Fail(error,
                    "data size " + std::to_string(data->size) + " is not a whole number of frames");

    AudioClip clip;
    // The final assignment replaces the whole clip, so the name Load set beforehand is carried
    // over.
    clip.name = out.name;
    clip.sampleRate = static_cast<int>(rate);
    clip.channels = channels;
    // Counts samples over all channels, not frames: 400 bytes of 16-bit stereo are 200 samples, or
    // 100 frames.
    const size_t count = data->size / (bits / 8);
    clip.samples.resize(count);
    const uint8_t* d = data->data;
    if (bits == 8) {
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        for (size_t i = 0; i < count; ++i)
            clip.samples[i] = static_cast<int16_t>((static_cast<int>(d[i]) - 128) * 256);
    } else {
        for (size_t i = 0; i < count; ++i)
            clip.samples[i] = static_cast<int16_t>(U16(d + 2 * i));
    }
    out = std::move(clip);
    return true;
}

namespace {
// Failed paths stay in the map as null, so they are reported once and never read again.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClips::Load(std::string_view path) {
    auto& cache = Cache();
    // The map's std::less<> lets a string_view be looked up directly, so a hit builds no string.
    if (auto it = cache.find(path); it != cache.end()) return it->second;

    const std::string rel = std::string(path) + ".wav";
    std::shared_ptr<const AudioClip> result;
    std::vector<uint8_t> bytes;
    const ContentRead read = Content::ReadBytes(rel, bytes);
    const std::string file = Content::Path(rel);
    if (read.missing()) {
        ContentFailures::Report("sound '" + std::string(path) + "': " + file + " not found");
    } else if (!read.ok()) {
        ContentFailures::Report("sound '" + std::string(path) + "': cannot read " + file + ": " +
                                read.error);
    } else {
        auto clip = std::make_shared<AudioClip>();
        clip->name = std::string(path);
        std::string error;
        if (AudioClip::FromWav(bytes, *clip, error))
            result = std::move(clip);
        else
            ContentFailures::Report("sound '" + std::string(path) + "': " + file + ": " + error);
    }
    cache.emplace(std::string(path), result);
    return result;
}

// Sources that hold a clip keep it alive; the next Load of its path reads the file again.
void AudioClips::Clear() {
    Cache().clear();
}

}  // namespace engine
