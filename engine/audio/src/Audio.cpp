/*
 * Owns the one running sound backend. Every replacement, even by nothing, raises the serial, which
 * turns earlier voice ids stale.
 */
#include "engine/audio/Audio.h"

#include "Backends.h"

namespace engine {
namespace {
std::unique_ptr<AudioBackend> gBackend;
uint64_t gBackendSerial = 0;

void Replace(std::unique_ptr<AudioBackend> backend) {
    gBackend.reset();
    gBackend = std::move(backend);
    ++gBackendSerial;
}
}  // namespace

void Audio::Init(Kind kind) {
    // A running device is closed before another one opens.
    Replace(nullptr);
    std::unique_ptr<AudioBackend> backend;
    if (kind == Kind::Mixer) backend = audio_backends::OpenMixer();
    Replace(backend ? std::move(backend) : audio_backends::MakeNull());
}

void Audio::Shutdown() {
    Replace(nullptr);
}

AudioBackend& Audio::backend() {
    // This can raise the serial, so code that records backendSerial() for a new voice must call
    // backend() first.
    if (!gBackend) Replace(audio_backends::MakeNull());
    return *gBackend;
}

void Audio::Update(float realDelta) {
    backend().Update(realDelta);
}

uint64_t Audio::backendSerial() {
    return gBackendSerial;
}

}  // namespace engine
