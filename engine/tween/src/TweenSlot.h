#pragma once
// One running tween as the pool keeps it: what it drives, its timing, its ends and its messages.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace engine {

// What a tween drives, and how.
enum class TweenOp : uint8_t {
    Value,
    MoveWorld,
    MoveLocal,
    MoveBy,  // in the parent's space, so that a moving parent carries the motion along
    PathWorld,
    PathLocal,
    Scale,
    RotateWorld,  // Euler angles
    RotateLocal,
    RotateSelf,  // by an amount about the object's own axes
    RotateAboutWorld,
};

inline TweenKind KindOf(TweenOp op) {
    switch (op) {
        case TweenOp::Value:
            return TweenKind::Value;
        case TweenOp::MoveWorld:
        case TweenOp::MoveLocal:
        case TweenOp::MoveBy:
        case TweenOp::PathWorld:
        case TweenOp::PathLocal:
            return TweenKind::Move;
        case TweenOp::Scale:
            return TweenKind::Scale;
        case TweenOp::RotateWorld:
        case TweenOp::RotateLocal:
        case TweenOp::RotateSelf:
        case TweenOp::RotateAboutWorld:
            break;
    }
    return TweenKind::Rotate;
}

inline bool IsPath(TweenOp op) {
    return op == TweenOp::PathWorld || op == TweenOp::PathLocal;
}

// To the given value, from the given value to the present one, or by an amount.
enum class TweenMode : uint8_t { To, From, By };

// What decides the end points, kept until the motion begins: transform tweens start from
// wherever the object is then, not where it was when the tween was made.
struct TweenRequest {
    TweenMode mode = TweenMode::To;
    std::optional<glm::vec3> from;  // a To tween's own start
    glm::vec3 goal{0.0f};
    bool axis[3] = {false, false, false};  // which axes of goal were given
    float degreesPerUnit = 1.0f;           // of a rotation amount
    std::optional<float> speed;
    TweenSpace space = TweenSpace::self;
    bool moveToPath = true;
};

// A path's points as given until the motion begins, and the curve through them after.
struct TweenPathData {
    std::vector<glm::vec3> given;
    TweenPath curve;
};

// Params are shared rather than copied for each send (a string would allocate), and held by the
// sender while it sends, so that a receiver replacing the tween cannot pull them away from under
// the message. Null for none.
using SharedArg = std::shared_ptr<const MessageArg>;

// What every frame reads comes first and is kept small: a thousand slots must sit in a core's
// cache for the step to stay cheap.
struct TweenSlot {
    uint64_t bornInPass = 0;  // the pass it was made in, 0 when made outside one
    TweenOp op = TweenOp::Value;
    uint8_t width = 1;  // components eased: 1, 3 or 4 for a value, 3 for a transform
    bool ignoreTimeScale = false;
    bool started = false;
    bool orient = false;
    EaseType ease = EaseType::easeOutExpo;
    LoopType loop = LoopType::none;
    MessageId onUpdate = 0;
    Ref<GameObject> owner;
    double delayLeft = 0.0;
    double duration = 0.0;
    double elapsed = 0.0;  // seconds of motion, within one cycle for looping tweens
    glm::vec4 from{0.0f}, to{0.0f};
    glm::quat base{1.0f, 0.0f, 0.0f, 0.0f};  // rotations by an amount turn relative to this
    Ref<GameObject> onUpdateTarget;
    SharedArg onUpdateParams;
    // Made for the first path tween in this slot and kept, with its room, for later ones.
    std::unique_ptr<TweenPathData> path;

    // Read when the tween begins, ends or is picked by name.
    TweenRequest request;
    uint32_t name = 0;  // from TweenPool::NameId, 0 for none
    MessageId onStart = 0, onComplete = 0;
    Ref<GameObject> onStartTarget, onCompleteTarget;
    SharedArg onStartParams, onCompleteParams;
};

}  // namespace engine
