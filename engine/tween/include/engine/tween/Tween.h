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
// A bad argument (an unknown name, a wrong type, a missing value) is reported once per distinct
// problem (engine::Report), and the argument or the tween is left out.
#include <glm/glm.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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

// The kinds of tween, for stopping or counting one kind on an object.
enum class TweenKind : uint8_t { Value, Move, Scale, Rotate };

// The axes of a MoveBy or RotateBy: the object's own as they are when the motion begins, or the
// world's.
enum class TweenSpace : uint8_t { self, world };

// The arguments of one tween. Set() takes them by the names the game's data and scripts use and
// checks their types; C++ code may fill the members directly instead.
class TweenArgs {
public:
    using Value = std::variant<float, int, bool, std::string, const char*, glm::vec3, glm::vec4,
                               std::vector<glm::vec3>, EaseType, LoopType, TweenSpace, GameObject*,
                               MessageArg>;

    // An unknown name or a value of the wrong type is logged as an error and ignored. Ints are
    // taken where floats are expected, and any message-argument value as a params value.
    TweenArgs& Set(std::string_view argName, Value v);
    // Lets `Set("time", 0.5)` compile: a double would otherwise match no alternative.
    template <std::floating_point D>
    requires(!std::same_as<D, float>) TweenArgs& Set(std::string_view argName, D v) {
        return Set(argName, Value(static_cast<float>(v)));
    }
    // Lets `Set("path", {a, b, c})` compile.
    TweenArgs& Set(std::string_view argName, std::initializer_list<glm::vec3> points) {
        return Set(argName, Value(std::vector<glm::vec3>(points)));
    }

    // ValueTo's ends are two floats, two vectors or two colours; a transform tween takes vectors.
    // Setting one kind of "from" (or "to") clears the other kinds.
    std::optional<float> fromValue, toValue;
    std::optional<glm::vec3> fromVector, toVector;
    std::optional<glm::vec4> fromColor, toColor;
    float time = 1.0f;
    float delay = 0.0f;
    // Units per second (along the path, for a path); when set, replaces time with distance /
    // speed once the motion begins.
    std::optional<float> speed;
    EaseType easeType = EaseType::easeOutExpo;
    LoopType loopType = LoopType::none;
    // Stop and Count can pick tweens by it; several may share one, and "" picks the unnamed.
    std::string name;

    // Interned names, 0 for none. Unset targets mean the tween's own object.
    MessageId onComplete = 0, onUpdate = 0, onStart = 0;
    Ref<GameObject> onCompleteTarget, onUpdateTarget, onStartTarget;
    // onupdate of a value tween carries the value instead of onUpdateParams.
    MessageArg onCompleteParams, onStartParams, onUpdateParams;

    bool ignoreTimeScale = false;
    bool isLocal = false;
    TweenSpace space = TweenSpace::self;

    std::optional<glm::vec3> position, scale, amount, rotation;
    // Single axes: override that axis of the target (To tweens), of the start (From tweens) or
    // of the amount (By tweens).
    std::optional<float> x, y, z;

    // MoveTo along these points (world, or local with islocal) instead of to a position.
    std::vector<glm::vec3> path;
    // The curve begins where the object is when the motion begins; without it, on the first
    // point, where the object then jumps.
    bool moveToPath = true;
    // Move tweens turn the object's forward (+z) along the way it is going.
    bool orientToPath = false;
};

class Tween {
public:
    // "from" → "to": two floats, two vectors (glm::vec3) or two colours (glm::vec4); onupdate
    // carries the current value in that type. The transform tweens below send onupdateparams
    // with onupdate, and begin from the object's pose when their delay ends.
    static void ValueTo(GameObject* target, const TweenArgs& args);

    // "position" (world, or local with islocal) or x/y/z; or "path", a smooth curve through the
    // points (TweenPath) that ends exactly on the last one, eased over its whole length.
    static void MoveTo(GameObject* target, const TweenArgs& args);
    // From "position" (or x/y/z, the other axes where the object is) to where the object is.
    static void MoveFrom(GameObject* target, const TweenArgs& args);
    // "amount" in world units along the object's own axes, or the world's with space "world".
    static void MoveBy(GameObject* target, const TweenArgs& args);

    // "scale": the local scale.
    static void ScaleTo(GameObject* target, const TweenArgs& args);
    // From "scale" to the scale the object has.
    static void ScaleFrom(GameObject* target, const TweenArgs& args);
    // The local scale times "amount" (x/y/z alone leave the other axes as they are).
    static void ScaleBy(GameObject* target, const TweenArgs& args);

    // "rotation": Euler degrees (world, or local with islocal), each axis the shortest way.
    static void RotateTo(GameObject* target, const TweenArgs& args);
    // From "rotation" to the rotation the object has, each axis the shortest way.
    static void RotateFrom(GameObject* target, const TweenArgs& args);
    // "amount": whole turns (×360°) about the object's own axes, or the world's with space
    // "world"; all the way round, not the shortest way.
    static void RotateBy(GameObject* target, const TweenArgs& args);
    // Like RotateBy with "amount" in degrees.
    static void RotateAdd(GameObject* target, const TweenArgs& args);

    // Stops every tween on the object (only those of that name, or of that kind); nothing more
    // is sent for them.
    static void Stop(GameObject* target);
    static void Stop(GameObject* target, std::string_view name);
    static void Stop(GameObject* target, TweenKind kind);
    static int Count(GameObject* target);
    static int Count(GameObject* target, std::string_view name);
    static int Count(GameObject* target, TweenKind kind);
};

class TweenSystem {
public:
    // Steps every tween once; the frame driver calls it in the tween phase. Tweens started by a
    // message sent from in here take their first step in the next frame.
    static void Update();
    // Drops every tween without messages (engine start and teardown).
    static void Clear();
    static size_t activeCount();
};

}  // namespace engine
