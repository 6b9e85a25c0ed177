/*
 * Turns calls to move, scale, rotate or ease a value into slots of the shared TweenPool, and stops
 * or counts the tweens an object owns. The public starters pick an operation and a mode and hand
 * them to Start, which checks the arguments, works out the goal and copies the settings into a
 * slot. A value tween gets its end points there and then; a transform tween only stores a request,
 * because its ends depend on where the object is when motion begins. Stop and Count walk the same
 * pool, matching slots by owner and then by name or kind.
 */
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

#include "TweenError.h"
#include "TweenPool.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Makes one shared copy of a message's params for the slot to hold. No params gives null, which is
// how a slot marks that there are none.
SharedArg Share(const MessageArg& arg) {
    if (std::holds_alternative<std::monostate>(arg)) return nullptr;
    return std::make_shared<const MessageArg>(arg);
}

// Checks that the call has what its kind of tween needs, then fills a slot; a call that lacks it
// is reported and starts nothing.
void Start(const char* what, TweenOp op, TweenMode mode, GameObject* target, const TweenArgs& a,
           float degreesPerUnit = 1.0f) {
    // Comes first because the later reports call target->name().
    if (!target) {
        TweenError("Tween.{}: no target object", what);
        return;
    }
    TweenRequest r;
    r.mode = mode;
    r.speed = a.speed;
    r.space = a.space;
    r.moveToPath = a.moveToPath;
    r.degreesPerUnit = degreesPerUnit;
    // Written as a negated test so that NaN is caught along with zero and negatives. A bad speed
    // is reported but does not end the call: the tween starts with no speed set and keeps the
    // duration taken from time.
    if (r.speed && !(*r.speed > 0.0f)) {
        TweenError("Tween.{} on {}: speed must be above 0, not {}", what, target->name(), *r.speed);
        r.speed.reset();
    }
    glm::vec4 from(0.0f), to(0.0f);
    // Three components suit vectors and transforms; floats and colours change it below.
    uint8_t width = 3;
    if (op == TweenOp::Value) {
        // Both ends must be of one kind, so a float 'from' with a vector 'to' matches no branch
        // and is reported. If several pairs are set, floats win over vectors and vectors over
        // colours.
        if (a.fromValue && a.toValue) {
            width = 1;
            from.x = *a.fromValue;
            to.x = *a.toValue;
        } else if (a.fromVector && a.toVector) {
            from = glm::vec4(*a.fromVector, 0.0f);
            to = glm::vec4(*a.toVector, 0.0f);
        } else if (a.fromColor && a.toColor) {
            width = 4;
            from = *a.fromColor;
            to = *a.toColor;
        } else {
            TweenError("Tween.{} on {}: needs 'from' and 'to', two floats, vectors or colours",
                       what, target->name());
            return;
        }
    } else if (!IsPath(op)) {
        // Set by each operation that can reach the switch; value and path tweens took other
        // branches, so the dereference below never meets null.
        const std::optional<glm::vec3>* main = nullptr;
        const char* mainName = "";
        switch (op) {
            case TweenOp::MoveWorld:
            case TweenOp::MoveLocal:
                main = &a.position, mainName = "position";
                break;
            case TweenOp::Scale:
                // Scaling by an amount reads factors from 'amount', while the other two modes read
                // a size from 'scale'.
                if (mode == TweenMode::By)
                    main = &a.amount, mainName = "amount";
                else
                    main = &a.scale, mainName = "scale";
                break;
            case TweenOp::RotateWorld:
            case TweenOp::RotateLocal:
                main = &a.rotation, mainName = "rotation";
                break;
            case TweenOp::MoveBy:
            case TweenOp::RotateSelf:
            case TweenOp::RotateAboutWorld:
                main = &a.amount, mainName = "amount";
                break;
            case TweenOp::Value:
            case TweenOp::PathWorld:
            case TweenOp::PathLocal:
                break;
        }
        std::optional<glm::vec3> goal = *main;
        // The general 'to' or 'from' stands in when the specific argument is absent. By tweens
        // have no such fallback.
        if (!goal && mode == TweenMode::To) goal = a.toVector;
        if (!goal && mode == TweenMode::From) goal = a.fromVector;
        // An axis left out of a scale factor keeps its scale.
        if (op == TweenOp::Scale && mode == TweenMode::By) r.goal = glm::vec3(1.0f);
        if (goal) {
            r.goal = *goal;
            r.axis[0] = r.axis[1] = r.axis[2] = true;
        }
        // Single axes are laid over the vector: position (1, 2, 3) with y = 5 gives (1, 5, 3).
        // With x = 4 alone the goal is (4, 0, 0) and only axis[0] is set, which tells a zero that
        // was given from an axis that was not.
        const std::optional<float>* axes[3] = {&a.x, &a.y, &a.z};
        for (int k = 0; k < 3; ++k)
            if (*axes[k]) {
                r.goal[k] = **axes[k];
                r.axis[k] = true;
            }
        if (!r.axis[0] && !r.axis[1] && !r.axis[2]) {
            TweenError("Tween.{} on {}: needs '{}' or one of 'x', 'y', 'z'", what, target->name(),
                       mainName);
            return;
        }
        if (mode == TweenMode::To) r.from = a.fromVector;
    }

    TweenPool& pool = TweenPool::Get();
    // Taken only after the last check that can refuse the call, so a refused tween never occupies
    // a slot.
    TweenSlot& s = pool.Acquire();
    s.op = op;
    s.width = width;
    s.ease = a.easeType;
    s.loop = a.loopType;
    s.ignoreTimeScale = a.ignoreTimeScale;
    s.orient = a.orientToPath;
    s.owner = target;
    // The order of the operands matters: std::max returns its first one when the comparison fails,
    // so NaN becomes 0 just as a negative delay does. The duration below relies on the same.
    s.delayLeft = std::max(0.0f, a.delay);
    s.duration = std::max(0.0f, a.time);
    s.request = r;
    s.from = from;
    s.to = to;
    if (IsPath(op)) {
        // All the room the path will need, taken now rather than in a frame.
        if (!s.path) s.path = std::make_unique<TweenPathData>();
        // The slot may carry path data from an earlier tween; assigning the whole list replaces
        // those points and can reuse their memory.
        s.path->given = a.path;
        s.path->curve.Reserve(a.path.size() + 1);
    }
    // With add set, NameId always returns a number, so the dereference holds.
    s.name = *pool.NameId(a.name, true);
    s.onStart = a.onStart;
    s.onUpdate = a.onUpdate;
    s.onComplete = a.onComplete;
    s.onStartTarget = a.onStartTarget;
    s.onUpdateTarget = a.onUpdateTarget;
    s.onCompleteTarget = a.onCompleteTarget;
    s.onStartParams = Share(a.onStartParams);
    s.onCompleteParams = Share(a.onCompleteParams);
    s.onUpdateParams = Share(a.onUpdateParams);
}

template <typename Match>
void StopWhere(GameObject* target, Match match) {
    if (!target) return;
    TweenPool& p = TweenPool::Get();
    const ObjectHandle h = target->handle();
    for (uint32_t i = 0; i < p.size(); ++i)
        if (p.IsLive(i) && p[i].owner.handle() == h && match(p[i])) p.Release(i);
}

template <typename Match>
int CountWhere(GameObject* target, Match match) {
    if (!target) return 0;
    const TweenPool& p = TweenPool::Get();
    const ObjectHandle h = target->handle();
    int n = 0;
    for (uint32_t i = 0; i < p.size(); ++i)
        if (p.IsLive(i) && p[i].owner.handle() == h && match(p[i])) ++n;
    return n;
}

}  // namespace

void Tween::ValueTo(GameObject* target, const TweenArgs& args) {
    Start("ValueTo", TweenOp::Value, TweenMode::To, target, args);
}

void Tween::MoveTo(GameObject* target, const TweenArgs& args) {
    // A path that has points wins over 'position' and the single axes, which Start does not read
    // for path operations.
    const TweenOp op = args.path.empty() ? (args.isLocal ? TweenOp::MoveLocal : TweenOp::MoveWorld)
                                         : (args.isLocal ? TweenOp::PathLocal : TweenOp::PathWorld);
    Start("MoveTo", op, TweenMode::To, target, args);
}
void Tween::MoveFrom(GameObject* target, const TweenArgs& args) {
    // Any path in the arguments is ignored here.
    Start("MoveFrom", args.isLocal ? TweenOp::MoveLocal : TweenOp::MoveWorld, TweenMode::From,
          target, args);
}
void Tween::MoveBy(GameObject* target, const TweenArgs& args) {
    Start("MoveBy", TweenOp::MoveBy, TweenMode::By, target, args);
}

void Tween::ScaleTo(GameObject* target, const TweenArgs& args) {
    Start("ScaleTo", TweenOp::Scale, TweenMode::To, target, args);
}
void Tween::ScaleFrom(GameObject* target, const TweenArgs& args) {
    Start("ScaleFrom", TweenOp::Scale, TweenMode::From, target, args);
}
void Tween::ScaleBy(GameObject* target, const TweenArgs& args) {
    Start("ScaleBy", TweenOp::Scale, TweenMode::By, target, args);
}

void Tween::RotateTo(GameObject* target, const TweenArgs& args) {
    Start("RotateTo", args.isLocal ? TweenOp::RotateLocal : TweenOp::RotateWorld, TweenMode::To,
          target, args);
}
void Tween::RotateFrom(GameObject* target, const TweenArgs& args) {
    Start("RotateFrom", args.isLocal ? TweenOp::RotateLocal : TweenOp::RotateWorld, TweenMode::From,
          target, args);
}
void Tween::RotateBy(GameObject* target, const TweenArgs& args) {
    const TweenOp op =
        args.space == TweenSpace::world ? TweenOp::RotateAboutWorld : TweenOp::RotateSelf;
    // The amount is in full turns: 0.25 times 360 is 90 degrees.
    Start("RotateBy", op, TweenMode::By, target, args, 360.0f);
}
void Tween::RotateAdd(GameObject* target, const TweenArgs& args) {
    const TweenOp op =
        args.space == TweenSpace::world ? TweenOp::RotateAboutWorld : TweenOp::RotateSelf;
    // Leaves degreesPerUnit at 1, so the amount is in degrees, unlike RotateBy.
    Start("RotateAdd", op, TweenMode::By, target, args);
}

void Tween::Stop(GameObject* target) {
    StopWhere(target, [](const TweenSlot&) { return true; });
}
void Tween::Stop(GameObject* target, std::string_view name) {
    // Looks the name up without adding it; a name the pool does not know cannot belong to a tween,
    // so there is nothing to walk. The empty name maps to 0 and picks this object's unnamed
    // tweens.
    const std::optional<uint32_t> id = TweenPool::Get().NameId(name, false);
    if (id) StopWhere(target, [id](const TweenSlot& s) { return s.name == *id; });
}
void Tween::Stop(GameObject* target, TweenKind kind) {
    // Kinds are coarser than operations: stopping Move ends world, local, relative and path moves
    // alike.
    StopWhere(target, [kind](const TweenSlot& s) { return KindOf(s.op) == kind; });
}

int Tween::Count(GameObject* target) {
    return CountWhere(target, [](const TweenSlot&) { return true; });
}
int Tween::Count(GameObject* target, std::string_view name) {
    const std::optional<uint32_t> id = TweenPool::Get().NameId(name, false);
    // An unknown name counts as 0 and is not added to the pool's names.
    return id ? CountWhere(target, [id](const TweenSlot& s) { return s.name == *id; }) : 0;
}
int Tween::Count(GameObject* target, TweenKind kind) {
    return CountWhere(target, [kind](const TweenSlot& s) { return KindOf(s.op) == kind; });
}

}  // namespace engine
