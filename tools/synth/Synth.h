#pragma once

// Build-time sound synthesiser: every clip the game plays is rendered here from oscillators,
// plucked-string models and filtered noise, so the repository carries no recorded audio.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace edo::synth {

inline constexpr int kSampleRate = 22050;
// Every clip is scaled so its loudest sample sits at this level.
inline constexpr float kPeakDbfs = -1.0f;

enum class ClipKind { Music, Effect };

struct ClipInfo {
    std::string_view name;
    ClipKind kind;
};

// Every clip the game plays, in a fixed order. Music clips are seamless loops.
std::span<const ClipInfo> clipList();

// Looks a clip up by name; nullptr when there is none.
const ClipInfo* findClip(std::string_view name);

// Renders one clip as mono 16-bit samples at kSampleRate. The result is the same on every call.
// Throws std::invalid_argument for a name that is not in clipList().
std::vector<std::int16_t> renderClip(std::string_view name);

// RIFF/WAVE file bytes: PCM, 16-bit signed little-endian, mono, with the standard 44-byte header.
std::vector<std::uint8_t> encodeWav(std::span<const std::int16_t> samples,
                                    int sampleRate = kSampleRate);

// Writes <outDir>/<Name>.wav for every clip, creating outDir when missing. Each file is written
// under a temporary name and then renamed, so a reader never sees a half-written file.
// Returns a message describing the first failure, or nothing on success.
std::optional<std::string> writeAllClips(const std::filesystem::path& outDir);

}  // namespace edo::synth
