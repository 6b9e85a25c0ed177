#pragma once
// Tweens: values, positions, rotations and scales animated over time with named arguments.
//
//   engine::Tween::MoveTo(go, engine::TweenArgs()
//                                 .Set("position", glm::vec3(0, 2, 0))
//                                 .Set("time", 0.5f)
//                                 .Set("easetype", "easeInOutSine")
//                                 .Set("oncomplete", "OnLanded"));
//
// A tween lives on its object and steps in the frame's tween phase, after Update and sequences.
// Messages reach components through GameObject::SendMessage; targets are held by handle, so a
// tween whose object or message target has been destroyed goes quiet instead of crashing.
#include <glm/glm.hpp>

#include <concepts>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Message.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

enum class EaseType {
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch,
};
inline constexpr int kEaseTypeCount = static_cast<int>(EaseType::punch) + 1;

enum class LoopType { none, loop, pingPong };

// The enumerator names, exactly as written above; false (and `out` untouched) otherwise.
bool ParseEaseType(std::string_view name, EaseType& out);
bool ParseLoopType(std::string_view name, LoopType& out);
const char* EaseTypeName(EaseType type);
const char* LoopTypeName(LoopType type);

// The eased value between start and end at t in [0,1]: exactly start at 0 and exactly end at 1,
// except punch, which kicks toward end and settles back on start.
float Ease(EaseType type, float start, float end, float t);

// The arguments of one tween. Set() takes them by the names the game's data and scripts use and
// checks their types; C++ code may fill the members directly instead.
class TweenArgs {
public:
    using Value = std::variant<float, int, bool, std::string, const char*, glm::vec3, EaseType,
                               LoopType, GameObject*, MessageArg>;

    // An unknown name or a value of the wrong type is logged as an error and ignored. Ints are
    // taken where floats are expected, and any message-argument value as a params value.
    TweenArgs& Set(std::string_view name, Value v);
    // Lets `Set("time", 0.5)` compile: a double would otherwise match no alternative.
    template <std::floating_point D>
    requires(!std::same_as<D, float>) TweenArgs& Set(std::string_view name, D v) {
        return Set(name, Value(static_cast<float>(v)));
    }

    // A float (ValueTo) or a vector (the start or end of a transform tween).
    std::optional<float> fromValue, toValue;
    std::optional<glm::vec3> fromVector, toVector;
    float time = 1.0f;
    float delay = 0.0f;
    // Units per second; when set, replaces time with distance / speed once the motion begins.
    std::optional<float> speed;
    EaseType easeType = EaseType::easeOutExpo;
    LoopType loopType = LoopType::none;

    // Interned names, 0 for none. Unset targets mean the tween's own object.
    MessageId onComplete = 0, onUpdate = 0, onStart = 0;
    Ref<GameObject> onCompleteTarget, onUpdateTarget, onStartTarget;
    MessageArg onCompleteParams, onStartParams;

    bool ignoreTimeScale = false;
    bool isLocal = false;

    std::optional<glm::vec3> position, scale, amount, rotation;
    // Single axes: override that axis of the target (To tweens) or of the amount (By tweens).
    std::optional<float> x, y, z;
};

class Tween {
public:
    // "from" → "to" floats; onupdate carries the current value. The transform tweens below send
    // onupdate without an argument, and begin from the object's pose when their delay ends.
    static void ValueTo(GameObject* target, const TweenArgs& args);
    // "position" (world, or local with islocal) or x/y/z.
    static void MoveTo(GameObject* target, const TweenArgs& args);
    // "amount" along the object's own axes as they are when the motion begins, in world units.
    static void MoveBy(GameObject* target, const TweenArgs& args);
    // "scale": the local scale.
    static void ScaleTo(GameObject* target, const TweenArgs& args);
    // "rotation": Euler degrees (world, or local with islocal), each axis the shortest way.
    static void RotateTo(GameObject* target, const TweenArgs& args);
    // "amount": whole turns (×360°) about the object's own axes.
    static void RotateBy(GameObject* target, const TweenArgs& args);

    // Stops every tween on the object; nothing more is sent for them.
    static void Stop(GameObject* target);
    static int Count(GameObject* target);
};

class TweenSystem {
public:
    // Steps every tween once; the frame driver calls it in the tween phase. Tweens started by a
    // message sent from in here take their first step in the next frame.
    static void Update();
    // Drops every tween without messages (engine teardown).
    static void Clear();
    static size_t ActiveCount();
};

}  // namespace engine
