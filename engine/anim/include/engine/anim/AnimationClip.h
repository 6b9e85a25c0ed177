#pragma once
// A clip: keyframed local poses of named child parts over a length of time, and the named
// messages it sends at given times. Parts are rigid, so a pose is a position, a rotation and a
// scale per part.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Message.h"

namespace engine {

enum class KeyInterpolation : uint8_t { Linear, Step };

template <typename T>
struct AnimationKey {
    float time = 0.0f;
    T value{};
};

// Between two rotation keys: the angle between them and 1 / sin of it, worked out at load so
// that a sample costs two sines.
struct SlerpSpan {
    float angle = 0.0f;
    float inverseSin = 0.0f;  // 0 when the keys are too close for the division: lerp there
};

// Keys in time order (equal times allowed, for a jump). Before the first key the track holds
// the first value, after the last the last value. Rotations turn at an even rate along the
// short arc between keys; Prepare() must run once the keys are in.
template <typename T>
struct AnimationTrack {
    std::vector<AnimationKey<T>> keys;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<SlerpSpan> spans;  // rotations only: keys.size() - 1 of them

    bool empty() const { return keys.empty(); }

    void Prepare() {
        if constexpr (std::is_same_v<T, glm::quat>) {
            spans.assign(keys.empty() ? 0 : keys.size() - 1, SlerpSpan{});
            for (size_t i = 1; i < keys.size(); ++i) {
                // q and -q are the same rotation; of the two, the nearer one is the short arc.
                if (glm::dot(keys[i - 1].value, keys[i].value) < 0.0f)
                    keys[i].value = -keys[i].value;
                const float c = std::min(1.0f, glm::dot(keys[i - 1].value, keys[i].value));
                SlerpSpan& s = spans[i - 1];
                s.angle = std::acos(c);
                s.inverseSin = s.angle > 1e-4f ? 1.0f / std::sin(s.angle) : 0.0f;
            }
        }
    }

    T Sample(float t) const {
        if (t <= keys.front().time) return keys.front().value;
        if (t >= keys.back().time) return keys.back().value;
        // The first key after t; the one before it is at or before t, and strictly earlier
        // than this one, so the division below is safe.
        auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float x, const AnimationKey<T>& k) { return x < k.time; });
        const AnimationKey<T>& k1 = *next;
        const AnimationKey<T>& k0 = *(next - 1);
        if (interpolation == KeyInterpolation::Step) return k0.value;
        const float u = (t - k0.time) / (k1.time - k0.time);
        if constexpr (std::is_same_v<T, glm::quat>) {
            const SlerpSpan& s = spans[static_cast<size_t>(next - keys.begin()) - 1];
            if (s.inverseSin == 0.0f) return glm::normalize(k0.value * (1.0f - u) + k1.value * u);
            return (std::sin((1.0f - u) * s.angle) * s.inverseSin) * k0.value +
                   (std::sin(u * s.angle) * s.inverseSin) * k1.value;
        } else {
            return glm::mix(k0.value, k1.value, u);
        }
    }
};

// The tracks of one part; `part` indexes the controller's list of part paths, which every
// animator binds once.
struct PartTracks {
    int part = 0;
    AnimationTrack<glm::vec3> position;
    AnimationTrack<glm::quat> rotation;
    AnimationTrack<glm::vec3> scale;
};

struct AnimationEvent {
    float time = 0.0f;
    MessageId message = 0;
    MessageArg arg;
};

class AnimationClip {
public:
    std::string name;
    float length = 1.0f;  // seconds, > 0
    bool loop = false;
    std::vector<PartTracks> parts;
    std::vector<AnimationEvent> events;  // in time order; equal times in file order

    // The clip time shown at `time` seconds into the state: wrapped for a loop, held at the
    // end for a clip that plays once.
    double ClipTime(double time, bool looping) const;
};

}  // namespace engine
