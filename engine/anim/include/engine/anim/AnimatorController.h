#pragma once
// An animation controller as read from content/anim/<Name>.json: bool parameters, layers of
// states that each play a clip, and the transitions between them. Shared, read-only, by every
// animator that uses it; the per-object state lives in the Animator.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

// FNV-1a, 32 bits: the hash of state and parameter names ("Base Layer.Run", "Run", "Jump").
constexpr uint32_t AnimatorNameHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

struct AnimatorParameter {
    std::string name;
    uint32_t hash = 0;
    bool defaultValue = false;
};

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    bool value = true;
};

struct AnimatorTransition {
    int to = 0;  // state index within the layer
    bool hasExitTime = false;
    float exitTime = 0.0f;  // normalised time of the source state
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string fullPath;  // "Base Layer.Run", or the group path "Jump.jump_01"
    uint32_t fullPathHash = 0;
    uint32_t shortNameHash = 0;  // of the part after the last '.'
    int clip = 0;                // index into the controller's clips
    float speed = 1.0f;
    bool loop = false;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> fromAnyState;  // never taken toward the playing state
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorLayer> layers;   // the first is the base layer
    std::vector<std::string> partPaths;  // every part any clip animates, relative to the object

    // Reads controller JSON; on failure `error` names the file and the element at fault.
    static bool Parse(std::string_view text, const std::string& file, AnimatorController& out,
                      std::string& error);

    int FindParameter(uint32_t hash) const;
    // A state of `layer` by full path hash, or -1.
    int FindState(int layer, uint32_t fullPathHash) const;
    // The first state of `layer` with that short name, or -1.
    int FindStateByShortName(int layer, uint32_t shortNameHash) const;
};

}  // namespace engine
