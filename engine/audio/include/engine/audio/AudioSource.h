#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

template <typename T>
class TypeBuilder;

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
    bool hasVoice() const;
    int Voice();

    int mVoice = -1;
    uint64_t mVoiceSerial = 0;
    float mVolume = 1.0f;
};

// Registers AudioSource with the component registry, so scenes and prefabs can add it.
void RegisterAudioTypes();

}  // namespace engine
