// The null backend's exact playing state, and the SDL_mixer backend over SDL's dummy driver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"

namespace {

using engine::Audio;
using engine::AudioBackend;
using engine::AudioClip;

// Makes a silent clip of zero samples. The length is cut to whole frames before it is multiplied
// by the channels, so a stereo clip has no half frame: 5 s at 11025 Hz in two channels is 55125
// frames, or 110250 samples. Zero seconds gives a clip that exists but holds no samples. The low
// default rate keeps clips small where no sound is mixed.
std::shared_ptr<const AudioClip> Clip(float seconds, int rate = 100, int channels = 1) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "test";
    clip->sampleRate = rate;
    clip->channels = channels;
    clip->samples.assign(static_cast<size_t>(seconds * rate) * channels, 0);
    return clip;
}

// Runs on the backend whose time moves only through Update, so positions can be compared with
// exact sums.
class AudioNullBackend : public ::testing::Test {
protected:
    void SetUp() override { Audio::Init(Audio::Kind::Null); }
    void TearDown() override { Audio::Shutdown(); }
    // Asks Audio at each call and keeps no reference, because a test may call Init again in the
    // middle.
    AudioBackend& backend() { return Audio::backend(); }
};

// Drives one voice through lists of operations and checks it after each of them. Playing and
// paused are never both true in these rows, and a stopped voice reports position 0, whether it was
// stopped, ran out or never started.
TEST_F(AudioNullBackend, FollowsPlayPauseResumeStopAndTheClipsEnd) {
    enum Op { Play, PlayLooping, PlayNull, PlayEmpty, Pause, Resume, Stop, Advance };
    // The three expected values describe the voice after the operation. Operations other than
    // Advance ignore seconds.
    struct Step {
        Op op;
        float seconds;  // for Advance
        bool playing;
        bool paused;
        float position;
    };
    // Rows build on each other within a case. Looping keeps the remainder: 0.75 + 0.5 = 1.25
    // becomes 0.25, and 2 s more are two full passes, back at 0.25. Without looping, reaching the
    // end exactly, 0.75 + 0.25, already stops the voice, and Resume cannot bring it back, since it
    // acts only on a paused one.
    struct Case {
        const char* name;
        std::vector<Step> steps;  // on a one-second clip
    } cases[] = {
        {"advances while playing",
         {{Play, 0, true, false, 0},
          {Advance, 0.25f, true, false, 0.25f},
          {Advance, 0.5f, true, false, 0.75f}}},
        {"stops at the end and stays stopped",
         {{Play, 0, true, false, 0},
          {Advance, 0.75f, true, false, 0.75f},
          {Advance, 0.25f, false, false, 0},
          {Advance, 0.5f, false, false, 0},
          {Resume, 0, false, false, 0}}},
        {"overshooting the end stops too",
         {{Play, 0, true, false, 0}, {Advance, 3.0f, false, false, 0}}},
        {"looping wraps",
         {{PlayLooping, 0, true, false, 0},
          {Advance, 0.75f, true, false, 0.75f},
          {Advance, 0.5f, true, false, 0.25f},
          {Advance, 2.0f, true, false, 0.25f}}},
        {"pause holds the position",
         {{Play, 0, true, false, 0},
          {Advance, 0.25f, true, false, 0.25f},
          {Pause, 0, false, true, 0.25f},
          {Advance, 5.0f, false, true, 0.25f},
          {Pause, 0, false, true, 0.25f},
          {Resume, 0, true, false, 0.25f},
          {Advance, 0.5f, true, false, 0.75f}}},
        {"play restarts, from paused as well",
         {{Play, 0, true, false, 0},
          {Advance, 0.5f, true, false, 0.5f},
          {Play, 0, true, false, 0},
          {Advance, 0.25f, true, false, 0.25f},
          {Pause, 0, false, true, 0.25f},
          {Play, 0, true, false, 0}}},
        {"stop rewinds, resume after it does nothing",
         {{PlayLooping, 0, true, false, 0},
          {Advance, 0.5f, true, false, 0.5f},
          {Stop, 0, false, false, 0},
          {Resume, 0, false, false, 0},
          {Advance, 0.25f, false, false, 0}}},
        {"stop while paused",
         {{Play, 0, true, false, 0},
          {Pause, 0, false, true, 0},
          {Stop, 0, false, false, 0},
          {Resume, 0, false, false, 0}}},
        {"pause or resume before playing does nothing",
         {{Pause, 0, false, false, 0},
          {Resume, 0, false, false, 0},
          {Advance, 0.5f, false, false, 0}}},
        {"a null clip is silent and silences what played",
         {{PlayNull, 0, false, false, 0},
          {Advance, 0.5f, false, false, 0},
          {Play, 0, true, false, 0},
          {Advance, 0.25f, true, false, 0.25f},
          {PlayNull, 0, false, false, 0}}},
        {"an empty clip is silent", {{PlayEmpty, 0, false, false, 0}}},
        {"a negative delta does not rewind",
         {{Play, 0, true, false, 0},
          {Advance, 0.5f, true, false, 0.5f},
          {Advance, -0.25f, true, false, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture sets up once for the whole test, so each case starts the backend again to
        // keep voices from the last case out of this one.
        Audio::Init(Audio::Kind::Null);
        const int voice = backend().CreateVoice();
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // Names the step in a failure, as the same three checks serve the whole table.
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& s = c.steps[i];
            switch (s.op) {
                case Play:
                    backend().Play(voice, Clip(1.0f), false, 1.0f);
                    break;
                case PlayLooping:
                    backend().Play(voice, Clip(1.0f), true, 1.0f);
                    break;
                case PlayNull:
                    // A null clip is a valid call that also ends what the voice was playing.
                    backend().Play(voice, nullptr, false, 1.0f);
                    break;
                case PlayEmpty:
                    // Looping is on deliberately: a clip of no length has nothing to wrap around,
                    // and must leave the voice stopped instead of playing forever.
                    backend().Play(voice, Clip(0.0f), true, 1.0f);
                    break;
                case Pause:
                    backend().Pause(voice);
                    break;
                case Resume:
                    backend().Resume(voice);
                    break;
                case Stop:
                    backend().Stop(voice);
                    break;
                case Advance:
                    // Time passes for the whole backend, not for one voice. A negative value must
                    // leave the position where it is.
                    backend().Update(s.seconds);
                    break;
            }
            EXPECT_EQ(backend().IsPlaying(voice), s.playing);
            EXPECT_EQ(backend().IsPaused(voice), s.paused);
            // Compared with a small tolerance, as positions are sums of floats.
            EXPECT_NEAR(backend().Position(voice), s.position, 1e-6);
        }
    }
}

// Pausing one voice must not hold up another: after 0.5 s the first stands at 0.5 and the paused
// one at 0.
TEST_F(AudioNullBackend, VoicesAreIndependentAndReused) {
    const int a = backend().CreateVoice();
    const int b = backend().CreateVoice();
    ASSERT_NE(a, b);
    backend().Play(a, Clip(1.0f), false, 1.0f);
    backend().Play(b, Clip(1.0f), false, 0.5f);
    backend().Pause(b);
    backend().Update(0.5f);
    EXPECT_FLOAT_EQ(backend().Position(a), 0.5f);
    EXPECT_FLOAT_EQ(backend().Position(b), 0.0f);
    EXPECT_FLOAT_EQ(backend().Volume(b), 0.5f);

    backend().DestroyVoice(a);
    EXPECT_FALSE(backend().IsPlaying(a));
    const int c = backend().CreateVoice();
    // The number of a destroyed voice is given out again, so whoever destroys a voice must forget
    // its number, or later calls would reach the new owner's sound.
    EXPECT_EQ(c, a);
    EXPECT_FALSE(backend().IsPlaying(c));
    EXPECT_FLOAT_EQ(backend().Volume(c), 1.0f) << "a reused voice starts afresh";
    // Destroying and reusing the first voice leaves the second as it was.
    EXPECT_TRUE(backend().IsPaused(b));
}

TEST_F(AudioNullBackend, ClampsVolumeAndIgnoresUnknownVoices) {
    const int v = backend().CreateVoice();
    struct Case {
        // Volumes are held between 0 and 1, whether they come through SetVolume or with Play: 2
        // becomes 1 and -1 becomes 0.
        float set, got;
    } cases[] = {{0.3f, 0.3f}, {2.0f, 1.0f}, {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        backend().SetVolume(v, c.set);
        EXPECT_FLOAT_EQ(backend().Volume(v), c.got) << c.set;
        backend().Play(v, Clip(1.0f), false, c.set);
        EXPECT_FLOAT_EQ(backend().Volume(v), c.got) << c.set;
    }
    // A negative number, the one just past the last voice and one far beyond. Calls on them do
    // nothing, and queries answer as for a stopped voice.
    for (int unknown : {-1, v + 1, 1000}) {
        backend().Play(unknown, Clip(1.0f), true, 1.0f);
        backend().SetVolume(unknown, 0.5f);
        backend().DestroyVoice(unknown);
        EXPECT_FALSE(backend().IsPlaying(unknown));
        EXPECT_FLOAT_EQ(backend().Position(unknown), 0.0f);
    }
}

TEST(AudioBackendChoice, IsAlwaysUsable) {
    // Without an Init, asking for the backend still gives a working one, the null backend, so
    // callers need no check for a missing device.
    Audio::Shutdown();
    AudioBackend& fallback = Audio::backend();
    EXPECT_STREQ(fallback.name(), "null");
    const int v = fallback.CreateVoice();
    fallback.Play(v, Clip(1.0f), false, 1.0f);
    EXPECT_TRUE(fallback.IsPlaying(v));
    // Goes through Audio and not the backend, to show that time reaches the fallback too.
    Audio::Update(0.25f);
    EXPECT_FLOAT_EQ(fallback.Position(v), 0.25f);

    // Shutting down drops every voice with the backend.
    Audio::Shutdown();
    // The backend is asked for again, as the reference taken above belongs to the one that was
    // shut down.
    EXPECT_FALSE(Audio::backend().IsPlaying(v));
}

// Runs with SDL_AUDIODRIVER=dummy, so that no sound card is needed.
class AudioMixer : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::Init(Audio::Kind::Mixer);
        // A fatal failure in SetUp keeps the test body from running, so these tests cannot pass by
        // accident on the null backend.
        ASSERT_STREQ(Audio::backend().name(), "mixer");
    }
    void TearDown() override { Audio::Shutdown(); }
    AudioBackend& backend() { return Audio::backend(); }
};

// SDL plays on its own clock here, so positions are checked against bounds and against each other,
// not against exact values. The clip lasts five seconds so that it does not run out during the
// test.
TEST_F(AudioMixer, PlaysPausesAndStops) {
    const int v = backend().CreateVoice();
    backend().Play(v, Clip(5.0f, 22050, 1), false, 0.5f);
    EXPECT_TRUE(backend().IsPlaying(v));
    EXPECT_FALSE(backend().IsPaused(v));
    EXPECT_FLOAT_EQ(backend().Volume(v), 0.5f);

    backend().Pause(v);
    EXPECT_FALSE(backend().IsPlaying(v));
    EXPECT_TRUE(backend().IsPaused(v));
    const float held = backend().Position(v);
    EXPECT_GE(held, 0.0f);
    EXPECT_LE(held, 5.0f);
    // While paused, the position must stay put even when a second is reported as passed.
    backend().Update(1.0f);
    EXPECT_FLOAT_EQ(backend().Position(v), held);

    backend().Resume(v);
    EXPECT_TRUE(backend().IsPlaying(v));
    // Resuming goes on from the held position; starting over could fall below it.
    EXPECT_GE(backend().Position(v), held);

    backend().Stop(v);
    EXPECT_FALSE(backend().IsPlaying(v));
    EXPECT_FALSE(backend().IsPaused(v));
    EXPECT_FLOAT_EQ(backend().Position(v), 0.0f);

    // The voice is already stopped here, and a null clip must leave it silent without failing.
    backend().Play(v, nullptr, false, 1.0f);
    EXPECT_FALSE(backend().IsPlaying(v));
}

TEST_F(AudioMixer, ConvertsEveryClipLayout) {
    // Rates below, at and above the common 44100 and 48000 Hz, in mono and stereo, so that clips
    // need different conversions to reach the format of the open device.
    struct Case {
        int rate, channels;
    } cases[] = {{8000, 1}, {11025, 2}, {22050, 1}, {44100, 2}, {48000, 1}, {96000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        const int v = backend().CreateVoice();
        // The same clip object is used for both plays, which is what lets the second one find the
        // converted sound.
        auto clip = Clip(5.0f, c.rate, c.channels);
        backend().Play(v, clip, true, 1.0f);
        EXPECT_TRUE(backend().IsPlaying(v));
        // Played again from the cached chunk.
        backend().Play(v, clip, true, 1.0f);
        EXPECT_TRUE(backend().IsPlaying(v));
        backend().DestroyVoice(v);
        EXPECT_FALSE(backend().IsPlaying(v));
    }
}

TEST_F(AudioMixer, GrowsBeyondTheDefaultChannels) {
    auto clip = Clip(5.0f, 22050, 1);
    std::vector<int> voices;
    // SDL_mixer starts with eight channels, so forty looping voices at once make the backend
    // allocate more. Looping keeps the early ones sounding until the last is started.
    for (int i = 0; i < 40; ++i) {
        voices.push_back(backend().CreateVoice());
        backend().Play(voices.back(), clip, true, 1.0f);
    }
    for (int v : voices)
        EXPECT_TRUE(backend().IsPlaying(v)) << "voice " << v;
    // Stopping one voice after the growth shows that each voice still leads to its own channel:
    // exactly this one falls silent.
    backend().Stop(voices[3]);
    for (int v : voices)
        EXPECT_EQ(backend().IsPlaying(v), v != voices[3]) << "voice " << v;
}

// The fixture has already opened the mixer once. Closing it must leave SDL in a state from which
// it can be opened and played again in the same process.
TEST_F(AudioMixer, ReopensAfterShutdown) {
    Audio::Shutdown();
    Audio::Init(Audio::Kind::Mixer);
    ASSERT_STREQ(backend().name(), "mixer");
    const int v = backend().CreateVoice();
    backend().Play(v, Clip(5.0f, 44100, 2), false, 1.0f);
    EXPECT_TRUE(backend().IsPlaying(v));
}

// A driver that cannot open (here, one that does not exist) falls back to SDL's dummy driver.
TEST(AudioMixerFallback, OpensTheDummyDriverWhenTheNamedOneFails) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv
    // changes the variable. The optional tells a variable that was not set from one set to an
    // empty text, so that it can be put back exactly.
    const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Audio::Init(Audio::Kind::Mixer);
    // The name and the playing flag are taken before Shutdown, as the backend they come from is
    // gone afterwards.
    const std::string name = Audio::backend().name();
    const int v = Audio::backend().CreateVoice();
    Audio::backend().Play(v, Clip(5.0f, 22050, 1), false, 1.0f);
    const bool playing = Audio::backend().IsPlaying(v);
    Audio::Shutdown();
    // The environment belongs to the whole process, so it is restored before the results are
    // checked, and later tests open the driver they were started with.
    if (saved)
        ::setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    // The name shows that the mixer itself opened on another driver and that Audio did not end up
    // on the null backend.
    EXPECT_EQ(name, "mixer");
    EXPECT_TRUE(playing);
}

}  // namespace
