#pragma once
// Sound output: clips loaded from content, sources that play them, and the backend that mixes
// (SDL_mixer on devices, or a null backend that only keeps the playing state, for headless runs).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

template <typename T>
class TypeBuilder;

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

// Clips by path under the content root without extension ("Sound/Jump" → Sound/Jump.wav), loaded
// once and kept; a missing clip is logged once and gives null.
class AudioClips {
public:
    static std::shared_ptr<const AudioClip> Load(std::string_view path);
    static void Clear();
};

// Voices are small integer ids handed out by CreateVoice; calls with an id the backend did not
// hand out (or already took back) do nothing and read as a silent voice.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    // Starts from the beginning; a null or empty clip leaves the voice stopped.
    virtual void Play(int voice, std::shared_ptr<const AudioClip> clip, bool loop,
                      float volume) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;  // clamped to 0..1
    virtual bool IsPlaying(int voice) const = 0;          // false while paused
    virtual bool IsPaused(int voice) const = 0;
    virtual float Position(int voice) const = 0;  // seconds into the clip; 0 once stopped
    virtual float Volume(int voice) const = 0;
    virtual void Update(float realDelta) = 0;
};

class Audio {
public:
    enum class Kind { Null, Mixer };
    // Mixer falls back to SDL's dummy driver, and then to the null backend, when no device opens.
    // Calling it again replaces the running backend.
    static void Init(Kind kind);
    static void Shutdown();
    static AudioBackend& Backend();  // a null backend when Init was not called
    static void Update(float realDelta);
    // Changes whenever the backend is replaced, so a voice id taken from an earlier backend is
    // known to be stale rather than naming some other source's voice.
    static uint64_t BackendSerial();
};

// Plays one clip at a time on its own voice.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;  // read when playback starts
    bool playOnAwake = false;

    float volume() const { return mVolume; }
    void SetVolume(float v);
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const;
    bool isPaused() const;
    float time() const;

    void Awake() override;
    // Scene fields: "clip" (a content path such as "Sound/Jump"), "loop", "volume",
    // "playOnAwake".
    static void Reflect(TypeBuilder<AudioSource>& b);

private:
    bool HasVoice() const;
    int Voice();

    int mVoice = -1;
    uint64_t mVoiceSerial = 0;
    float mVolume = 1.0f;
};

// Registers AudioSource with the component registry, so scenes and prefabs can add it.
void RegisterAudioTypes();

}  // namespace engine
