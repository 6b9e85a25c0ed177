/*
 * Plays a clip through a backend voice that is created on the first Play, and loads the clip field
 * from scene data. A voice id counts only together with the serial recorded beside it. Once the
 * backend is replaced, the source reads as stopped, its controls do nothing, and the next Play
 * takes a fresh voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Registry.h"

namespace engine {

// A clip field is written as its content path; a clip that fails to load is reported by the
// clip cache and leaves the field null rather than failing the whole scene.
template <>
struct FieldTraits<std::shared_ptr<const AudioClip>> {
    static bool Read(std::shared_ptr<const AudioClip>& out, const nlohmann::json& j,
                     LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) return ctx.Fail("expected a sound path such as \"Sound/Jump\"");
        out = AudioClips::Load(j.get<std::string>());
        return true;
    }
    static void Copy(std::shared_ptr<const AudioClip>& d, const std::shared_ptr<const AudioClip>& s,
                     CloneContext&) {
        // The clone shares the same read-only clip; no samples are copied.
        d = s;
    }
};

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
    // A stale id is left alone, since in the new backend it may belong to another source.
    if (hasVoice()) Audio::backend().DestroyVoice(mVoice);
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& b) {
    b.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::mVolume)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Message("Play", &AudioSource::Play)
        .Message("Stop", &AudioSource::Stop);
}

void AudioSource::Awake() {
    // Scene files may hold any number here.
    mVolume = std::clamp(mVolume, 0.0f, 1.0f);
    // Comes after the clamp, so that playback starts with a volume in range.
    if (playOnAwake && clip) Play();
}

bool AudioSource::hasVoice() const {
    return mVoice >= 0 && mVoiceSerial == Audio::backendSerial();
}

int AudioSource::Voice() {
    if (!hasVoice()) {
        // Fetched before the serial is read, because this call may itself install a null backend
        // and raise the serial; the other order would record a number that is already stale.
        AudioBackend& backend = Audio::backend();
        mVoice = backend.CreateVoice();
        mVoiceSerial = Audio::backendSerial();
        backend.SetVolume(mVoice, mVolume);
    }
    return mVoice;
}

void AudioSource::SetVolume(float v) {
    // Kept here even without a voice; Voice() and Play() pass it on later.
    mVolume = std::clamp(v, 0.0f, 1.0f);
    if (hasVoice()) Audio::backend().SetVolume(mVoice, mVolume);
}

void AudioSource::Play() {
    Audio::backend().Play(Voice(), clip, loop, mVolume);
}

void AudioSource::Pause() {
    if (hasVoice()) Audio::backend().Pause(mVoice);
}

void AudioSource::UnPause() {
    if (hasVoice()) Audio::backend().Resume(mVoice);
}

// The voice is kept after stopping, so the next Play reuses it.
void AudioSource::Stop() {
    if (hasVoice()) Audio::backend().Stop(mVoice);
}

bool AudioSource::isPlaying() const {
    return hasVoice() && Audio::backend().IsPlaying(mVoice);
}

bool AudioSource::isPaused() const {
    return hasVoice() && Audio::backend().IsPaused(mVoice);
}

float AudioSource::time() const {
    return hasVoice() ? Audio::backend().Position(mVoice) : 0.0f;
}

void RegisterAudioTypes() {
    Registry::Register<AudioSource>("AudioSource");
}

}  // namespace engine
