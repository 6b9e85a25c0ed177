/*
 * Maps a state's running time into its clip: held at the end, or wrapped when looping.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>

namespace engine {

double AnimationClip::ClipTime(double time, bool looping) const {
    if (time <= 0.0) return 0.0;
    if (!looping) return std::min(time, static_cast<double>(length));
    return std::fmod(time, static_cast<double>(length));
}

}  // namespace engine
