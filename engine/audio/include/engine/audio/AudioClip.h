#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// 16-bit PCM sound loaded from a WAV file.
class AudioClip {
public:
    std::string name;
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
    float length() const;          // seconds
    int64_t frames() const;        // samples per channel

    // Parses WAV bytes (PCM 8/16-bit, mono or stereo); false with a reason otherwise.
    static bool FromWav(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error);
};

}  // namespace engine
