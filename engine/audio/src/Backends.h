#pragma once
// The backends Audio::Init chooses between; only the audio module makes them.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine::audio_backends {

std::unique_ptr<AudioBackend> MakeNull();
// Null when no device opens, not even SDL's dummy one.
std::unique_ptr<AudioBackend> OpenMixer();

}  // namespace engine::audio_backends
