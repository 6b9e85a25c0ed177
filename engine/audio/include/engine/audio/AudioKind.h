#pragma once

namespace engine {

// Which sound output Audio::Init opens.
enum class AudioKind { Null, Mixer };

}  // namespace engine
