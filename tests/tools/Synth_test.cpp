#include "tools/synth/Synth.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using edo::synth::ClipInfo;
using edo::synth::ClipKind;
namespace fs = std::filesystem;

constexpr double kFullScale = 32767.0;
constexpr int kRate = edo::synth::kSampleRate;

int samplesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

double dbfs(double level) {
    return 20.0 * std::log10(std::max(level, 1e-9) / kFullScale);
}

int peakOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

double rmsOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Mean squared step between neighbouring samples over `width` samples centred on `at`, treating
// the clip as a loop.
double roughnessAround(const std::vector<std::int16_t>& s, std::size_t at, std::size_t width) {
    const std::size_t n = s.size();
    double sum = 0.0;
    for (std::size_t k = 0; k < width; ++k) {
        const std::size_t i = (at + n - width / 2 + k) % n;
        const double step = static_cast<double>(s[i]) - s[(i + n - 1) % n];
        sum += step * step;
    }
    return sum / static_cast<double>(width);
}

// Longest clip each kind may be, in seconds; the two end-of-run jingles may run longer.
double longestAllowed(const ClipInfo& clip) {
    if (clip.kind == ClipKind::Music) return 32.0;
    if (clip.name == "GameClear" || clip.name == "GameOver") return 2.5;
    return 1.5;
}

std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh, empty folder for one test; removed again when the test ends.
// A folder of its own per test, so that test runs of several builds at once never meet.
using ScratchDir = edo::test::TempDir;

TEST(SynthClips, ListHoldsExactlyTheGameClipsOnce) {
    const std::map<std::string, ClipKind> expected = {
        {"TitleBGM", ClipKind::Music},  {"GameBGM", ClipKind::Music},
        {"Decide", ClipKind::Effect},   {"Jump", ClipKind::Effect},
        {"Move", ClipKind::Effect},     {"Swing", ClipKind::Effect},
        {"Landing", ClipKind::Effect},  {"Furoshiki", ClipKind::Effect},
        {"Mizugumo", ClipKind::Effect}, {"Kaginawa", ClipKind::Effect},
        {"Water", ClipKind::Effect},    {"Fall", ClipKind::Effect},
        {"Bump", ClipKind::Effect},     {"Damage", ClipKind::Effect},
        {"GetItem", ClipKind::Effect},  {"Slash", ClipKind::Effect},
        {"Clash", ClipKind::Effect},    {"GameClear", ClipKind::Effect},
        {"GameOver", ClipKind::Effect}, {"Coin", ClipKind::Effect},
        {"Bomb", ClipKind::Effect},     {"FlipDart", ClipKind::Effect},
        {"FlipPot", ClipKind::Effect},  {"FlipOke", ClipKind::Effect},
    };
    std::map<std::string, ClipKind> listed;
    for (const ClipInfo& clip : edo::synth::clipList()) {
        EXPECT_TRUE(listed.emplace(std::string(clip.name), clip.kind).second)
            << "listed twice: " << clip.name;
        const ClipInfo* found = edo::synth::findClip(clip.name);
        ASSERT_NE(found, nullptr) << clip.name;
        EXPECT_EQ(found->name, clip.name);
    }
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(edo::synth::findClip("NoSuchClip"), nullptr);
    EXPECT_THROW(edo::synth::renderClip("NoSuchClip"), std::invalid_argument);
}

class EveryClip : public testing::TestWithParam<ClipInfo> {};

TEST_P(EveryClip, RendersCleanAudio) {
    const ClipInfo clip = GetParam();
    const std::vector<std::int16_t> s = edo::synth::renderClip(clip.name);
    ASSERT_FALSE(s.empty());
    const double seconds = static_cast<double>(s.size()) / kRate;
    EXPECT_GE(seconds, clip.kind == ClipKind::Music ? 16.0 : 0.1);
    EXPECT_LE(seconds, longestAllowed(clip));

    // Peak-normalised near -1 dBFS, never touching full scale, and clearly audible.
    const int peak = peakOf(s, 0, s.size());
    EXPECT_NEAR(dbfs(peak), -1.0, 0.5);
    EXPECT_EQ(
        std::count_if(s.begin(), s.end(), [](std::int16_t v) { return v <= -32767 || v >= 32767; }),
        0);
    EXPECT_GT(dbfs(rmsOf(s, 0, s.size())), -35.0);

    if (clip.kind == ClipKind::Effect) {
        // Starts without a click and fades out to silence.
        EXPECT_LE(std::abs(s.front()), 0.01 * kFullScale);
        const std::size_t tail = s.size() - static_cast<std::size_t>(samplesFor(0.005));
        EXPECT_LE(peakOf(s, tail, s.size()), 0.01 * kFullScale) << "last 5 ms not quiet";
        EXPECT_LE(std::abs(s.back()), 2);
    } else {
        // Seamless loop: stepping from the last sample back to the first is no bigger than the
        // steps the music typically takes between neighbouring samples...
        std::vector<int> steps;
        steps.reserve(s.size());
        for (std::size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::abs(s[i] - s[i - 1]));
        const auto p90 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 9 / 10);
        std::nth_element(steps.begin(), p90, steps.end());
        EXPECT_LE(std::abs(s.front() - s.back()), *p90);
        // ...nor does the seam land on a hit: the few milliseconds round it are no rougher than
        // most of the loop.
        const std::size_t width = static_cast<std::size_t>(samplesFor(0.002));
        std::vector<double> roughness;
        for (std::size_t at = width; at + width < s.size(); at += width) {
            roughness.push_back(roughnessAround(s, at, width));
        }
        const auto median = roughness.begin() + static_cast<std::ptrdiff_t>(roughness.size() / 2);
        std::nth_element(roughness.begin(), median, roughness.end());
        EXPECT_LE(roughnessAround(s, 0, width), 4.0 * *median);
        // ...and it is not hidden by fading both ends out.
        const auto edge = static_cast<std::size_t>(samplesFor(0.1));
        EXPECT_GT(dbfs(rmsOf(s, 0, edge)), -40.0);
        EXPECT_GT(dbfs(rmsOf(s, s.size() - edge, s.size())), -40.0);
    }

    EXPECT_EQ(edo::synth::renderClip(clip.name), s) << "rendering is not repeatable";
}

INSTANTIATE_TEST_SUITE_P(Synth, EveryClip,
                         testing::ValuesIn(edo::synth::clipList().begin(),
                                           edo::synth::clipList().end()),
                         [](const testing::TestParamInfo<ClipInfo>& p) {
                             return std::string(p.param.name);
                         });

TEST(SynthWav, EncodesStandardPcmHeaderAndLittleEndianSamples) {
    const std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768};
    const std::vector<std::uint8_t> wav = edo::synth::encodeWav(samples);
    const std::vector<std::uint8_t> expected = {
        'R',  'I',  'F', 'F', 46,   0,    0,    0,    // chunk size: 36 + data bytes
        'W',  'A',  'V', 'E', 'f',  'm',  't',  ' ',  //
        16,   0,    0,   0,                           // fmt chunk size
        1,    0,    1,   0,                           // PCM, mono
        0x22, 0x56, 0,   0,                           // 22050 frames per second
        0x44, 0xAC, 0,   0,                           // 44100 bytes per second
        2,    0,    16,  0,                           // 2 bytes per frame, 16 bits
        'd',  'a',  't', 'a', 10,   0,    0,    0,    // data chunk of 10 bytes
        0,    0,    1,   0,   0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80,
    };
    EXPECT_EQ(wav, expected);
    EXPECT_EQ(edo::synth::encodeWav({}).size(), 44u);
}

TEST(SynthFiles, WritesEveryClipAsDistinctWavFiles) {
    ScratchDir scratch;
    const fs::path out = scratch.path() / "nested" / "Sound";
    const auto error = edo::synth::writeAllClips(out);
    ASSERT_FALSE(error.has_value()) << error.value_or("");

    // Hashes, not the byte vectors themselves: GCC 12 warns falsely on ordering vectors at -O2.
    std::set<std::size_t> contents;
    for (const ClipInfo& clip : edo::synth::clipList()) {
        const std::vector<std::uint8_t> bytes = readFile(out / (std::string(clip.name) + ".wav"));
        ASSERT_GT(bytes.size(), 44u) << clip.name;
        EXPECT_EQ(bytes, edo::synth::encodeWav(edo::synth::renderClip(clip.name))) << clip.name;
        const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        EXPECT_TRUE(contents.insert(std::hash<std::string_view>{}(view)).second)
            << clip.name << " sounds exactly like another clip";
    }
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        EXPECT_EQ(entry.path().extension(), ".wav") << entry.path();
        ++files;
    }
    EXPECT_EQ(files, edo::synth::clipList().size());
}

TEST(SynthFiles, ReportsFoldersAndFilesItCannotWrite) {
    ScratchDir scratch;
    fs::create_directories(scratch.path());

    const fs::path notAFolder = scratch.path() / "plain-file";
    std::ofstream(notAFolder) << "x";
    const auto folderError = edo::synth::writeAllClips(notAFolder / "Sound");
    ASSERT_TRUE(folderError.has_value());
    EXPECT_NE(folderError->find("plain-file"), std::string::npos) << *folderError;

    // A folder squatting on a clip's file name makes that file impossible to write.
    const fs::path out = scratch.path() / "Sound";
    fs::create_directories(out / "Jump.wav");
    const auto fileError = edo::synth::writeAllClips(out);
    ASSERT_TRUE(fileError.has_value());
    EXPECT_NE(fileError->find("Jump.wav"), std::string::npos) << *fileError;
    EXPECT_FALSE(fs::exists(out / "Jump.wav.part"));
}

}  // namespace
