#pragma once
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// Clips by path under the content root without extension ("Sound/Jump" → Sound/Jump.wav), loaded
// once and kept; a missing clip is logged once and gives null.
class AudioClips {
public:
    static std::shared_ptr<const AudioClip> Load(std::string_view path);
    static void Clear();
};

}  // namespace engine
