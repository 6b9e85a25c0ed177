// WAV parsing, the clip cache and AudioSource, against tiny WAV files in a temporary content root.
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include "TestSupport.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioClips;
using engine::AudioSource;
using Bytes = std::vector<uint8_t>;

// Low byte first, as RIFF stores its numbers. The casts keep one byte each, so bits above the
// sixteenth are dropped, which lets Put32 pass its upper half through here.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, so the four bytes come out little-endian: 48000 (0xBB80) is written as
// 80 BB 00 00.
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters without the terminator, so a tag must have at least four. Short
// names carry their padding themselves, as in "fmt " with its trailing space.
void PutTag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// One chunk as Riff writes it. The bytes written are always the real body; sizeAdjust changes just
// the size field, and leaving it out of the braces gives an honest chunk.
struct Chunk {
    const char* tag;
    Bytes body;
    int64_t sizeAdjust = 0;  // lies about the body's size by this much
};

// The 16-byte fmt body, with block align at offset 12 and bits per sample at 14. The byte rate and
// block align are derived: 2 channels at 48000 with 16 bits give 192000 bytes a second and 4 bytes
// a frame. Nothing is checked here, so the tests can ask for zero channels or odd bit depths.
Bytes FmtBody(int format, int channels, int rate, int bits) {
    Bytes b;
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * bits / 8);
    Put16(b, channels * bits / 8);
    Put16(b, bits);
    return b;
}

// Samples go out in the order given, so stereo callers interleave left and right. The cast to
// unsigned keeps the two's complement bits: -1000 becomes 0xFC18 and is written as 18 FC.
Bytes Pcm16(std::initializer_list<int16_t> samples) {
    Bytes b;
    for (int16_t s : samples)
        Put16(b, static_cast<uint16_t>(s));
    return b;
}

// A RIFF/WAVE file of the chunks in order, with odd chunks padded as the format asks.
Bytes Riff(const std::vector<Chunk>& chunks) {
    Bytes b;
    PutTag(b, "RIFF");
    // A placeholder, patched at the end once the total length is known.
    Put32(b, 0);
    PutTag(b, "WAVE");
    for (const Chunk& c : chunks) {
        PutTag(b, c.tag);
        // The sum is done in 64 bits before narrowing, so a large adjustment survives: a 2-byte
        // body with 0xFFFFFFF0 added declares 0xFFFFFFF2 bytes.
        Put32(b, static_cast<uint32_t>(static_cast<int64_t>(c.body.size()) + c.sizeAdjust));
        b.insert(b.end(), c.body.begin(), c.body.end());
        // The pad byte is not counted in the chunk's own size, so a reader has to skip it to find
        // the next tag.
        if (c.body.size() % 2) b.push_back(0);
    }
    // The RIFF size leaves out the tag and the size field itself, 8 bytes in all. It is taken from
    // the bytes really written, so it stays right even when a chunk lies about its size. A mono
    // Wav16 of four samples is 52 bytes long and stores 44.
    const uint32_t riffSize = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i)
        b[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    return b;
}

Bytes Wav16(int channels, int rate, std::initializer_list<int16_t> samples) {
    return Riff({{"fmt ", FmtBody(1, channels, rate, 16)}, {"data", Pcm16(samples)}});
}

// A mono 16-bit clip of the given length at 100 frames a second.
Bytes SilentWav(float seconds) {
    // Half a second gives 50 frames, or 100 bytes of data. The cast truncates, so a length that
    // isn't a multiple of 0.01 s loses its last part of a frame.
    const int frames = static_cast<int>(seconds * 100);
    return Riff({{"fmt ", FmtBody(1, 1, 100, 16)}, {"data", Bytes(frames * 2, 0)}});
}

// Takes its argument by value, so the caller's file stays whole for the next case. The header
// still declares the old length, which is what makes the result a truncated file.
Bytes Cut(Bytes b, size_t keep) {
    b.resize(keep);
    return b;
}

// Each file is built in memory and parsed directly, without the cache or an engine. The 8-bit
// expectations follow (value - 128) * 256: 0 gives -32768, 129 gives 256 and 255 gives 32512, so
// full positive scale is not reached.
TEST(AudioWav, ParsesPcmLayouts) {
    Bytes extensible = FmtBody(0xFFFE, 2, 48000, 16);
    // 16 bytes of plain fmt, 2 for the extension's size and 22 of extension make 40. Fields not
    // set below stay zero.
    extensible.resize(40, 0);
    extensible[16] = 22;  // the size of the extension that follows
    extensible[24] = 1;   // the PCM sub-format GUID begins 01 00
    struct Case {
        const char* name;
        Bytes file;
        int channels;
        int rate;
        std::vector<int16_t> samples;
    } cases[] = {
        {"16-bit mono",
         Wav16(1, 22050, {0, 1000, -1000, 32767, -32768}),
         1,
         22050,
         {0, 1000, -1000, 32767, -32768}},
        {"16-bit stereo", Wav16(2, 44100, {1, -1, 2, -2}), 2, 44100, {1, -1, 2, -2}},
        {"8-bit mono is centred on 128",
         Riff({{"fmt ", FmtBody(1, 1, 8000, 8)}, {"data", {0, 128, 255}}}),
         1,
         8000,
         {-32768, 0, 32512}},
        {"8-bit stereo",
         Riff({{"fmt ", FmtBody(1, 2, 11025, 8)}, {"data", {128, 0, 255, 129}}}),
         2,
         11025,
         {0, -32768, 32512, 256}},
        {"unknown chunks around and between, one of odd size",
         Riff({{"LIST", {'I', 'N', 'F', 'O'}},
               {"fmt ", FmtBody(1, 1, 16000, 16)},
               {"junk", {1, 2, 3}},
               {"data", Pcm16({7, -7})},
               {"cue ", {9, 9}}}),
         1,
         16000,
         {7, -7}},
        {"data before fmt",
         Riff({{"data", Pcm16({5})}, {"fmt ", FmtBody(1, 1, 8000, 16)}}),
         1,
         8000,
         {5}},
        {"extensible PCM", Riff({{"fmt ", extensible}, {"data", Pcm16({3, 4})}}), 2, 48000, {3, 4}},
        {"no samples", Wav16(1, 8000, {}), 1, 8000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClip clip;
        std::string error;
        // A failed ASSERT leaves the whole test, so later cases don't run; the trace above names
        // the one that failed.
        ASSERT_TRUE(AudioClip::FromWav(c.file, clip, error)) << error;
        EXPECT_EQ(clip.channels, c.channels);
        EXPECT_EQ(clip.sampleRate, c.rate);
        EXPECT_EQ(clip.samples, c.samples);
        // Samples are counted across channels, so they are divided down to frames first: four
        // stereo samples are 2 frames, and at 44100 a second that is the length expected.
        const double frames = static_cast<double>(c.samples.size()) / c.channels;
        EXPECT_FLOAT_EQ(clip.length(), static_cast<float>(frames / c.rate));
    }
}

// Each case spoils one thing and checks for a phrase of the error, so a file refused for the wrong
// reason fails too. The cut files are shorter than their RIFF size says, while the sizeAdjust
// cases have a correct RIFF size and a chunk that overruns it; the two are expected to be reported
// differently.
TEST(AudioWav, RejectsBrokenAndUnsupportedFiles) {
    const Bytes good = Wav16(1, 8000, {1, 2, 3, 4});
    Bytes notWave = good;
    // Bytes 8 to 11 hold the "WAVE" tag, after "RIFF" and the size.
    notWave[8] = 'X';
    Bytes badAlign = good;
    // The index skips the 12-byte file header, then the chunk's tag and size (8), then goes 12
    // bytes into the fmt body.
    badAlign[12 + 8 + 12] = 4;  // block align of a mono 16-bit file is 2
    struct Case {
        const char* name;
        Bytes file;
        const char* reason;  // part of the error
    } cases[] = {
        {"empty", {}, "truncated"},
        {"cut inside the header", Cut(good, 10), "truncated"},
        {"cut inside the fmt chunk", Cut(good, 20), "truncated"},
        {"cut inside the samples", Cut(good, good.size() - 3), "truncated"},
        {"not RIFF", Bytes(44, 'x'), "not a RIFF/WAVE"},
        {"RIFF but not WAVE", notWave, "not a RIFF/WAVE"},
        {"data chunk longer than the file",
         Riff({{"fmt ", FmtBody(1, 1, 8000, 16)}, {"data", Pcm16({1, 2}), 1000}}),
         "runs past the end"},
        {"chunk size near 4 GB",
         Riff({{"fmt ", FmtBody(1, 1, 8000, 16)}, {"data", Pcm16({1}), 0xFFFFFFF0ll}}),
         "runs past the end"},
        {"float samples", Riff({{"fmt ", FmtBody(3, 1, 8000, 32)}, {"data", Bytes(8, 0)}}),
         "unsupported format 3"},
        {"ADPCM", Riff({{"fmt ", FmtBody(2, 1, 8000, 4)}, {"data", Bytes(8, 0)}}),
         "unsupported format 2"},
        {"zero channels", Riff({{"fmt ", FmtBody(1, 0, 8000, 16)}, {"data", Bytes(4, 0)}}),
         "zero channels"},
        {"surround", Riff({{"fmt ", FmtBody(1, 6, 8000, 16)}, {"data", Bytes(12, 0)}}),
         "mono or stereo"},
        {"24-bit", Riff({{"fmt ", FmtBody(1, 1, 8000, 24)}, {"data", Bytes(6, 0)}}), "8 or 16"},
        {"zero sample rate", Riff({{"fmt ", FmtBody(1, 1, 0, 16)}, {"data", Bytes(4, 0)}}),
         "sample rate"},
        {"block align off", badAlign, "block align"},
        {"half a frame", Riff({{"fmt ", FmtBody(1, 2, 8000, 16)}, {"data", Bytes(6, 0)}}),
         "whole number of frames"},
        {"short fmt", Riff({{"fmt ", Bytes(12, 0)}, {"data", Bytes(4, 0)}}), "too short"},
        {"no fmt", Riff({{"data", Bytes(4, 0)}}), "no 'fmt '"},
        {"no data", Riff({{"fmt ", FmtBody(1, 1, 8000, 16)}}), "no 'data'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClip clip;
        // A rate that no case's file carries, so a parser that filled in the clip before finding
        // the error would show.
        clip.sampleRate = 1234;
        std::string error;
        EXPECT_FALSE(AudioClip::FromWav(c.file, clip, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(clip.sampleRate, 1234) << "a failed parse must leave the clip untouched";
    }
}

// An engine over a temporary content root, removed afterwards.
class AudioContent : public ::testing::Test {
protected:
    void SetUp() override {
        // Opening a file for writing doesn't create its folder, so Write needs this one to exist
        // already.
        fs::create_directories(root / "Sound");
        eng = std::make_unique<engine::Engine>(engine::Engine::Options{.contentRoot = root});
    }
    // Ends the engine while the temporary folder and the other members still exist.
    void TearDown() override { eng.reset(); }
    edo::test::TempDir temp;
    // Initialised from temp, so it must stay declared after it.
    fs::path root = temp.path();
    // Replaces a file that is already there. The stream closes on return, so a Load right after
    // the call sees the bytes. The ASSERT leaves this helper only; the calling test carries on
    // with the failure recorded.
    void Write(const std::string& relative, const Bytes& bytes) {
        std::ofstream out(root / relative, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << relative;
    }
    // Returns a source that has not been started. The pointer is not the caller's to delete: tests
    // that remove the source do so through World::Destroy on its object.
    AudioSource* NewSource(std::shared_ptr<const AudioClip> clip, bool loop = false) {
        auto* source =
            engine::World::Get().CreateGameObject("Speaker")->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        source->loop = loop;
        return source;
    }

    std::unique_ptr<engine::Engine> eng;
};

using AudioClipCache = AudioContent;

TEST_F(AudioClipCache, ReadsEachFileOnceUntilCleared) {
    Write("Sound/Jump.wav", Wav16(2, 8000, {1, 2, 3, 4}));
    auto first = AudioClips::Load("Sound/Jump");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "Sound/Jump");
    EXPECT_EQ(first->samples, (std::vector<int16_t>{1, 2, 3, 4}));

    // With the file gone, a second Load can succeed only from the cache. Comparing the shared
    // pointers checks that it is the same clip, not an equal copy.
    fs::remove(root / "Sound/Jump.wav");
    EXPECT_EQ(AudioClips::Load("Sound/Jump"), first);
    EXPECT_EQ(engine::ContentFailures::count(), 0);

    // Clearing forgets the cached clip, so the next Load goes back to the disk, finds nothing and
    // counts one failure. The test's own pointer keeps the old clip alive.
    AudioClips::Clear();
    EXPECT_EQ(AudioClips::Load("Sound/Jump"), nullptr);
    EXPECT_EQ(engine::ContentFailures::count(), 1);
}

TEST_F(AudioClipCache, ReportsEachFailedPathOnceWithItsReason) {
    Write("Sound/Broken.wav", Bytes(64, 'x'));
    struct Case {
        const char* path;
        const char* reason;
    } cases[] = {
        {"Sound/Absent", "not found"},
        {"Sound/Broken", "not a RIFF/WAVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::LogCapture log;
        // The count carries over from one case to the next, so each compares with its own starting
        // point.
        const int before = engine::ContentFailures::count();
        EXPECT_EQ(AudioClips::Load(c.path), nullptr);
        // A good file showing up later is not seen: the failure is remembered, not retried.
        Write(std::string(c.path) + ".wav", Wav16(1, 8000, {1}));
        EXPECT_EQ(AudioClips::Load(c.path), nullptr);
        EXPECT_EQ(engine::ContentFailures::count(), before + 1);
        ASSERT_EQ(log.CountAtLevel(engine::LogLevel::Error), 1);
        // Takes the first captured line, so the error has to come before any other message as well
        // as being the only error.
        const std::string line = log.lines().front().text;
        EXPECT_NE(line.find(c.path), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
}

using AudioSourceInEngine = AudioContent;

TEST_F(AudioSourceInEngine, PlaysForTheClipsLengthThenStops) {
    Write("Sound/Bell.wav", SilentWav(0.5f));
    AudioSource* source = NewSource(AudioClips::Load("Sound/Bell"));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);

    eng->Tick(0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);

    // The second tick brings the time to exactly 0.5, the clip's length. Reaching the end already
    // counts as finished, and time goes back to 0 instead of staying at the end.
    eng->Tick(0.25f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceInEngine, PauseHoldsTimeAndLoopingWraps) {
    Write("Sound/Drum.wav", SilentWav(0.5f));
    AudioSource* source = NewSource(AudioClips::Load("Sound/Drum"), true);
    source->Play();
    eng->Tick(0.25f);
    source->Pause();
    EXPECT_TRUE(source->isPaused());
    EXPECT_FALSE(source->isPlaying());
    eng->Run(4, 0.25f);
    EXPECT_FLOAT_EQ(source->time(), 0.25f);

    source->UnPause();
    // Half a second more takes the time from 0.25 to 0.75, which wraps round the 0.5 second clip
    // to 0.25.
    eng->Run(2, 0.25f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25f);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
}

// Play on a source with a null clip is expected to do nothing: it neither starts nor moves its
// time.
TEST_F(AudioSourceInEngine, WithoutAClipStaysSilent) {
    AudioSource* source = NewSource(nullptr);
    source->Play();
    eng->Tick(0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

// 100 mono frames at 100 a second, built without a file or the cache. Each call makes a separate
// clip.
std::shared_ptr<const AudioClip> OneSecond() {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 100;
    clip->channels = 1;
    clip->samples.assign(100, 0);
    return clip;
}

TEST_F(AudioSourceInEngine, GivesItsVoiceBackWhenDestroyed) {
    AudioSource* source = NewSource(OneSecond(), true);
    // Must come before CreateVoice below: the last check relies on the source holding the lower
    // id.
    source->Play();
    engine::AudioBackend& backend = engine::Audio::backend();
    const int other = backend.CreateVoice();
    // A second looping voice as a control: destroying the source must silence its own voice and
    // leave this one playing.
    backend.Play(other, OneSecond(), true, 1.0f);

    engine::World::Get().Destroy(source->gameObject());
    eng->Tick(0.1f);
    // The source doesn't tell its voice id, so the ids up to one past `other` are all checked, and
    // `other` alone may be playing.
    for (int voice = 0; voice <= other + 1; ++voice)
        EXPECT_EQ(backend.IsPlaying(voice), voice == other) << "voice " << voice;
    // The source took its voice before `other`, so a freed one comes back below it.
    EXPECT_LT(backend.CreateVoice(), other);
}

TEST_F(AudioSourceInEngine, SurvivesTheBackendBeingReplaced) {
    AudioSource* source = NewSource(OneSecond(), true);
    source->Play();

    // Replaces the backend under a source that is playing. The reference below is fetched after
    // this, so it refers to the new one.
    engine::Audio::Init(engine::Audio::Kind::Null);
    EXPECT_FALSE(source->isPlaying());
    // The new backend may hand the source's old voice id to someone else; the source must not
    // steer or free that voice.
    engine::AudioBackend& backend = engine::Audio::backend();
    const int other = backend.CreateVoice();
    backend.Play(other, OneSecond(), true, 1.0f);
    // Neither call may reach `other`: its volume stays at 1.0 rather than 0.5, and it goes on
    // playing.
    source->SetVolume(0.5f);
    source->Pause();
    EXPECT_TRUE(backend.IsPlaying(other));
    EXPECT_FLOAT_EQ(backend.Volume(other), 1.0f);

    // Playing again has to work on the new backend, and destroying the source afterwards must
    // still leave `other` alone.
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    engine::World::Get().Destroy(source->gameObject());
    eng->Tick(0.1f);
    EXPECT_TRUE(backend.IsPlaying(other));
}

// Covers defaults and limits as well as plain values: no volume gives 1, and a volume of 3 is
// brought down to 1. A clip that can't be found doesn't fail the scene; the source is created
// without one and a single content failure is counted.
TEST_F(AudioSourceInEngine, LoadsFromSceneFields) {
    // Comes before parsing, so that the scene's "AudioSource" type is known.
    engine::RegisterAudioTypes();
    Write("Sound/River.wav", SilentWav(1.0f));
    struct Case {
        const char* name;
        const char* fields;
        bool playing;  // right after the scene goes live
        float volume;
        bool clip;
        int failures;
    } cases[] = {
        {"music", R"("clip": "Sound/River", "loop": true, "playOnAwake": true, "volume": 0.25)",
         true, 0.25f, true, 0},
        {"waits to be played", R"("clip": "Sound/River")", false, 1.0f, true, 0},
        {"loud", R"("clip": "Sound/River", "volume": 3)", false, 1.0f, true, 0},
        {"missing clip", R"("clip": "Sound/Nowhere", "playOnAwake": true)", false, 1.0f, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int failuresBefore = engine::ContentFailures::count();
        // The case's fields are spliced into the one component; the closing text ends the
        // component, its list, the object, the object list and the scene, in that order.
        const std::string scene = std::string(R"({"objects": [{"name": "Speaker", "components": [)"
                                              R"({"type": "AudioSource", )") +
                                  c.fields + "}]}]}";
        std::vector<engine::GameObject*> roots;
        std::string error;
        ASSERT_TRUE(engine::SceneLoader::ParseScene(scene, "test.json", roots, error)) << error;
        // Takes the parsed objects into the running world. playOnAwake has to act here, since the
        // checks below run without a tick.
        engine::World::Get().Adopt(roots, engine::World::Get().activeScene());
        auto* source = roots.at(0)->GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->isPlaying(), c.playing);
        EXPECT_FLOAT_EQ(source->volume(), c.volume);
        EXPECT_EQ(source->clip != nullptr, c.clip);
        EXPECT_EQ(engine::ContentFailures::count() - failuresBefore, c.failures);
        // Removes this case's speaker before the next one; the zero-length tick lets the world
        // process that without time passing.
        engine::World::Get().Destroy(roots[0]);
        eng->Tick(0.0f);
    }
}

// Unlike a path with no file behind it, a clip value of the wrong type fails the whole parse, and
// the error must name the field.
TEST_F(AudioSourceInEngine, SceneRejectsAClipThatIsNotAPath) {
    engine::RegisterAudioTypes();
    std::vector<engine::GameObject*> roots;
    std::string error;
    EXPECT_FALSE(engine::SceneLoader::ParseScene(
        R"({"objects": [{"components": [{"type": "AudioSource", "clip": 7}]}]})", "test.json",
        roots, error));
    EXPECT_NE(error.find("clip"), std::string::npos) << error;
}

}  // namespace
