#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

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

}  // namespace engine
