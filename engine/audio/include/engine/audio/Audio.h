#pragma once
// Sound output: the backend that mixes (SDL_mixer on devices, or a null backend that only keeps
// the playing state, for headless runs), chosen once when the engine starts.
#include <cstdint>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioKind.h"

namespace engine {

class Audio {
public:
    using Kind = AudioKind;
    // Mixer falls back to SDL's dummy driver, and then to the null backend, when no device opens.
    // Calling it again replaces the running backend.
    static void Init(Kind kind);
    static void Shutdown();
    static AudioBackend& backend();  // a null backend when Init was not called
    static void Update(float realDelta);
    // Changes whenever the backend is replaced, so a voice id taken from an earlier backend is
    // known to be stale rather than naming some other source's voice.
    static uint64_t backendSerial();
};

}  // namespace engine
