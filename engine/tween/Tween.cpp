/*
 * Runs timed changes of a number or of an object's position, scale or rotation, and reports start,
 * progress and end by message. Named arguments are gathered and type-checked by TweenArgs, then
 * Start validates them and fills a slot in one shared pool. TweenSystem::Update steps the slots
 * once a frame: a slot waits out its delay, fixes its end points from the object as it then is,
 * and applies eased values until it finishes or is stopped. Receivers may change the pool during a
 * step, so code holds an index and serial across messages, not a reference.
 */
#include "engine/tween/Tween.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// ---- Arguments -------------------------------------------------------------------------------

enum class Arg {
    From,
    To,
    Time,
    Delay,
    Speed,
    EaseType,
    LoopType,
    OnComplete,
    OnUpdate,
    OnStart,
    OnCompleteTarget,
    OnUpdateTarget,
    OnStartTarget,
    OnCompleteParams,
    OnStartParams,
    IgnoreTimeScale,
    IsLocal,
    Position,
    Scale,
    Amount,
    Rotation,
    X,
    Y,
    Z,
};

struct ArgName {
    const char* name;
    Arg arg;
};
// Names are matched exactly, in lower case. A new argument needs an entry here and a case in the
// switch of TweenArgs::Set.
constexpr ArgName kArgNames[] = {
    {"from", Arg::From},
    {"to", Arg::To},
    {"time", Arg::Time},
    {"delay", Arg::Delay},
    {"speed", Arg::Speed},
    {"easetype", Arg::EaseType},
    {"looptype", Arg::LoopType},
    {"oncomplete", Arg::OnComplete},
    {"onupdate", Arg::OnUpdate},
    {"onstart", Arg::OnStart},
    {"oncompletetarget", Arg::OnCompleteTarget},
    {"onupdatetarget", Arg::OnUpdateTarget},
    {"onstarttarget", Arg::OnStartTarget},
    {"oncompleteparams", Arg::OnCompleteParams},
    {"onstartparams", Arg::OnStartParams},
    {"ignoretimescale", Arg::IgnoreTimeScale},
    {"islocal", Arg::IsLocal},
    {"position", Arg::Position},
    {"scale", Arg::Scale},
    {"amount", Arg::Amount},
    {"rotation", Arg::Rotation},
    {"x", Arg::X},
    {"y", Arg::Y},
    {"z", Arg::Z},
};

// Indexed like TweenArgs::Value's alternatives.
constexpr const char* kValueKinds[] = {
    "float",  "int",       "bool",      "string", "string",
    "vector", "ease type", "loop type", "object", "message argument"};
// Catches a missing or surplus entry, but not a wrong order; Rejected would then log the wrong
// kind.
static_assert(std::size(kValueKinds) == std::variant_size_v<TweenArgs::Value>);

// Ints are taken as floats, so a caller may pass 1 for 1.0f; a bool is not converted.
std::optional<float> AsFloat(const TweenArgs::Value& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return std::nullopt;
}

// The view borrows the text held or pointed to by v, so it must be used while v is alive. A null C
// string counts as no text.
std::optional<std::string_view> AsText(const TweenArgs::Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return std::string_view(*s);
    if (auto* c = std::get_if<const char*>(&v)) {
        if (*c) return std::string_view(*c);
    }
    return std::nullopt;
}

std::optional<Ref<GameObject>> AsObject(const TweenArgs::Value& v) {
    if (auto* g = std::get_if<GameObject*>(&v)) {
        if (*g) return Ref<GameObject>(*g);
    }
    if (auto* m = std::get_if<MessageArg>(&v)) {
        // Tests that the reference was set, not that its object still exists; Send deals with a
        // target that has gone.
        if (auto* r = std::get_if<Ref<GameObject>>(m); r && r->IsSet()) return *r;
    }
    return std::nullopt;
}

std::optional<MessageArg> AsMessageArg(const TweenArgs::Value& v) {
    return std::visit(
        [](const auto& x) -> std::optional<MessageArg> {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, MessageArg>) {
                return x;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int> ||
                                 std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
                return MessageArg(x);
            } else if constexpr (std::is_same_v<T, const char*>) {
                return MessageArg(std::string(x ? x : ""));
            } else if constexpr (std::is_same_v<T, GameObject*>) {
                return MessageArg(Ref<GameObject>(x));
            } else {
                // Vectors, ease types and loop types have no message form and end up here.
                return std::nullopt;
            }
        },
        v);
}

void Rejected(std::string_view name, const TweenArgs::Value& v, const char* wanted) {
    Log::Error("tween argument '{}' takes {}, not a {}", name, wanted, kValueKinds[v.index()]);
}

// ---- Tweens ----------------------------------------------------------------------------------

enum class Kind : uint8_t {
    Value,
    MoveWorld,
    MoveLocal,
    MoveBy,
    Scale,
    RotateWorld,
    RotateLocal,
    RotateBy
};

// What decides the end points, kept until the motion begins: transform tweens start from
// wherever the object is then, not where it was when the tween was made.
struct Request {
    std::optional<glm::vec3> from;
    glm::vec3 goal{0.0f};
    bool axis[3] = {false, false, false};  // which axes of goal were given
    // When present, Begin works out the duration from the distance, replacing the one given as
    // time.
    std::optional<float> speed;
};

// One tween's whole state. Slots are reused, so an index alone does not identify a tween; the
// index together with the serial does.
struct Slot {
    uint64_t serial = 0;  // 0 marks a free slot
    // The pass in which it was made, or 0 if made outside Update. Passes count from 1, so 0 does
    // not match a running one.
    uint64_t bornInPass = 0;
    Kind kind = Kind::Value;
    EaseType ease = EaseType::easeOutExpo;
    LoopType loop = LoopType::none;
    bool ignoreTimeScale = false;
    bool started = false;
    Ref<GameObject> owner;
    double delayLeft = 0.0;
    double duration = 0.0;
    double elapsed = 0.0;  // seconds of motion, within one cycle for looping tweens
    Request request;
    glm::vec3 from{0.0f}, to{0.0f};
    glm::quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};  // RotateBy turns relative to this
    MessageId onStart = 0, onUpdate = 0, onComplete = 0;
    Ref<GameObject> onStartTarget, onUpdateTarget, onCompleteTarget;
    MessageArg onStartParams, onCompleteParams;
};

// Indices into slots stay put while the vector grows, but references and pointers do not. A slot
// is either live with a nonzero serial or listed once in free, and active counts the live ones.
struct Pool {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    size_t active = 0;
    uint64_t nextSerial = 1;
    uint64_t pass = 0;  // counts Update calls, so tweens made during one can sit it out
    bool updating = false;
};
Pool& P() {
    static Pool p;
    return p;
}

// A float sum of frame times can fall a hair short of the duration; that must not cost a frame.
constexpr double kEndSlack = 1e-6;

// Serials are not handed out twice, so this also turns down a new tween that has moved into the
// same slot.
bool Alive(size_t i, uint64_t serial) {
    Pool& p = P();
    return i < p.slots.size() && p.slots[i].serial == serial;
}

// Call it once per live slot; a second call would list the index twice and hand one slot to two
// tweens. The owner is cleared here, so copy it first if it is still needed.
void Release(size_t i) {
    Pool& p = P();
    Slot& s = p.slots[i];
    s.serial = 0;
    s.owner.Reset();
    p.free.push_back(static_cast<uint32_t>(i));  // capacity reserved when the slot was made
    --p.active;
}

// The returned reference holds until the next call, which may move the slots. The caller must fill
// it before anything else can create a tween.
Slot& Acquire() {
    Pool& p = P();
    uint32_t i;
    if (!p.free.empty()) {
        i = p.free.back();
        p.free.pop_back();
    } else {
        i = static_cast<uint32_t>(p.slots.size());
        p.slots.emplace_back();
        // Releasing in Update must never allocate, so the free list can always hold every slot.
        p.free.reserve(p.slots.capacity());
    }
    ++p.active;
    Slot& s = p.slots[i];
    // Wipes what the previous tween left behind, such as message ids and parameters, since Release
    // clears just the serial and the owner.
    s = Slot{};
    s.serial = p.nextSerial++;
    s.bornInPass = p.updating ? p.pass : 0;
    return s;
}

// Messages go to their own target when one was given, even if it is gone by now.
void Send(MessageId id, const Ref<GameObject>& target, const Ref<GameObject>& owner,
          const MessageArg& arg) {
    // An id of 0 means that no message was asked for.
    if (!id) return;
    GameObject* to = target.IsSet() ? target.Get() : owner.Get();
    if (to) to->SendMessage(id, arg);
}

// Brings an angle into the range from -180 up to but not including 180. For 350, the sum 530
// leaves 170 after fmod, and the result is -10. The added 360 is needed because fmod keeps the
// sign of its input.
float WrapHalfTurn(float deg) {
    deg = std::fmod(deg + 180.0f, 360.0f);
    if (deg < 0.0f) deg += 360.0f;
    return deg - 180.0f;
}

// Fixes the end points (and the duration, for a speed) from the object as it is now.
void Begin(Slot& s, GameObject* go) {
    Transform& tr = go->transform();
    const Request& r = s.request;
    // An axis that was not given stays at its starting value: with x set to 5 and a start of (1,
    // 2, 3), the goal is (5, 2, 3).
    auto goalFrom = [&](const glm::vec3& current) {
        s.from = r.from.value_or(current);
        for (int k = 0; k < 3; ++k)
            s.to[k] = r.axis[k] ? r.goal[k] : s.from[k];
    };
    float distance = 0.0f;
    switch (s.kind) {
        case Kind::Value:
            // The end points of a value tween were already set by Start; the distance matters just
            // for a speed.
            distance = std::abs(s.to.x - s.from.x);
            break;
        case Kind::MoveWorld:
            goalFrom(tr.position());
            break;
        case Kind::MoveLocal:
            goalFrom(tr.localPosition());
            break;
        case Kind::Scale:
            goalFrom(tr.localScale());
            break;
        case Kind::MoveBy: {
            glm::vec3 worldFrom = tr.position();
            // The amount is turned by the object's rotation, so it runs along the object's own
            // axes but is not scaled.
            glm::vec3 worldTo = worldFrom + tr.rotation() * r.goal;
            s.from = tr.localPosition();
            // Moves in the parent's space, so a moving parent carries the motion along.
            Transform* parent = tr.parent();
            s.to = parent ? parent->InverseTransformPoint(worldTo) : worldTo;
            // Measured in world space, so a speed means world units per second even under a scaled
            // parent.
            distance = glm::length(worldTo - worldFrom);
            break;
        }
        case Kind::RotateWorld:
        case Kind::RotateLocal: {
            goalFrom(s.kind == Kind::RotateWorld ? tr.eulerAngles() : tr.localEulerAngles());
            for (int k = 0; k < 3; ++k)
                s.to[k] = s.from[k] + WrapHalfTurn(s.to[k] - s.from[k]);
            break;
        }
        case Kind::RotateBy:
            s.baseRotation = tr.localRotation();
            s.from = glm::vec3(0.0f);
            // The amount is given in full turns: 0.25 becomes 90 degrees. It is not wrapped, so 2
            // really turns twice.
            s.to = r.goal * 360.0f;
            break;
    }
    if (s.kind != Kind::Value && s.kind != Kind::MoveBy) distance = glm::length(s.to - s.from);
    // A distance of 10 at speed 4 lasts 2.5 seconds. Start has dropped speeds that are not above
    // 0, so the division holds; a zero distance gives a zero duration, which Step handles apart.
    // For rotations the distance is in degrees.
    if (r.speed) s.duration = distance / *r.speed;
}

// Sets the value at progress t of the current leg; returns it for value tweens.
float Apply(const Slot& s, GameObject* go, float t, bool back) {
    // The return leg swaps the ends while t still runs from 0 to 1, so the ease is applied afresh
    // on the way back and not played in reverse.
    const glm::vec3& a = back ? s.to : s.from;
    const glm::vec3& b = back ? s.from : s.to;
    if (s.kind == Kind::Value) return Ease(s.ease, a.x, b.x, t);
    glm::vec3 v(Ease(s.ease, a.x, b.x, t), Ease(s.ease, a.y, b.y, t), Ease(s.ease, a.z, b.z, t));
    Transform& tr = go->transform();
    switch (s.kind) {
        case Kind::Value:
            break;
        case Kind::MoveWorld:
            tr.SetPosition(v);
            break;
        case Kind::MoveLocal:
        case Kind::MoveBy:
            tr.SetLocalPosition(v);
            break;
        case Kind::Scale:
            tr.SetLocalScale(v);
            break;
        case Kind::RotateWorld:
            tr.SetEulerAngles(v);
            break;
        case Kind::RotateLocal:
            tr.SetLocalEulerAngles(v);
            break;
        case Kind::RotateBy:
            // Built from the stored base each time instead of adding to the current rotation, so
            // rounding does not pile up over the frames.
            tr.SetLocalRotation(s.baseRotation * Transform::EulerToQuat(v));
            break;
    }
    return 0.0f;
}

// One frame of one tween. Every message may create, stop or destroy anything, the pool may grow
// under it, so the slot is looked up again after each one and checked to be the same tween.
void Step(size_t i) {
    Pool& p = P();
    const uint64_t serial = p.slots[i].serial;
    GameObject* go = p.slots[i].owner.Get();
    // A tween whose owner is gone ends silently, without its completion message.
    if (!go || go->isDestroying()) {
        Release(i);
        return;
    }
    // An inactive owner pauses the tween, delay included; it carries on from the same point later.
    if (!go->activeInHierarchy()) return;
    Slot* s = &p.slots[i];
    const double dt = s->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    // A frame without time, as when the time scale is 0, changes nothing and sends no messages.
    // The negated test also stops a NaN.
    if (!(dt > 0.0)) return;

    double motion = dt;
    if (!s->started) {
        if (s->delayLeft > dt) {
            s->delayLeft -= dt;
            return;
        }
        // Time left over from the delay goes into the motion: with 0.010 s of delay left and a
        // frame of 0.016 s, the motion starts with 0.006 s.
        motion = dt - s->delayLeft;
        s->delayLeft = 0.0;
        s->started = true;
        if (s->onStart) {
            // Send takes the argument by reference, and a receiver that creates tweens could move
            // the slot under it, hence the copy. The target and owner are looked up before the
            // message leaves.
            MessageArg params = s->onStartParams;
            Send(s->onStart, s->onStartTarget, s->owner, params);
            if (!Alive(i, serial)) return;
            s = &p.slots[i];
            go = s->owner.Get();
            if (!go || go->isDestroying()) {
                Release(i);
                return;
            }
        }
        // Runs after the start message, so if the receiver moves the object, the motion begins
        // from the new place.
        Begin(*s, go);
    }

    s->elapsed += motion;
    const double d = s->duration;
    bool finished = false;
    bool back = false;
    float t = 1.0f;
    // With no duration, t stays 1 and the end value is applied at once. A looping tween of this
    // kind does not finish; it holds the end value until it is stopped or its owner goes.
    if (d <= 0.0) {
        finished = s->loop == LoopType::none;
    } else if (s->loop == LoopType::none) {
        // On finishing, t keeps its initial 1, so the last step lands on the end of the ease and
        // does not overshoot.
        finished = s->elapsed >= d - kEndSlack;
        if (!finished) t = static_cast<float>(s->elapsed / d);
    } else {
        // Kept within one cycle so that long-running loops keep their precision.
        const double cycle = s->loop == LoopType::pingPong ? 2.0 * d : d;
        if (s->elapsed >= cycle) s->elapsed = std::fmod(s->elapsed, cycle);
        double into = s->elapsed;
        // For pingPong with d = 2 the cycle is 4: at 3 seconds it is on the way back with t = 0.5,
        // and 5 seconds wraps to 1, forward again. A plain loop has a cycle of d, so the wrapped
        // time stays below d and this branch is not taken.
        if (into >= d) {
            back = true;
            into -= d;
        }
        t = static_cast<float>(into / d);
    }

    // The last step also sends its update message, ahead of the completion message.
    const float value = Apply(*s, go, t, back);
    if (s->onUpdate) {
        MessageArg arg = s->kind == Kind::Value ? MessageArg(value) : MessageArg();
        Send(s->onUpdate, s->onUpdateTarget, s->owner, arg);
        // The receiver may have stopped this tween; going on would release the slot a second time
        // or complete someone else's tween.
        if (!Alive(i, serial)) return;
        s = &p.slots[i];
    }
    if (!finished) return;

    // Released before the message, so that a receiver sees the tween gone and may start another.
    const MessageId onComplete = s->onComplete;
    // Copied out because Release clears the owner, and the receiver may start a tween that reuses
    // this slot.
    const Ref<GameObject> target = s->onCompleteTarget, owner = s->owner;
    MessageArg params = onComplete ? s->onCompleteParams : MessageArg();
    Release(i);
    Send(onComplete, target, owner, params);
}

// Checks the arguments and queues the tween; the object is not touched until TweenSystem::Update
// steps it. Faulty input is logged, and the tween is dropped if it has no target or no goal.
void Start(const char* what, Kind kind, GameObject* target, const TweenArgs& a) {
    if (!target) {
        Log::Error("Tween.{}: no target object", what);
        return;
    }
    Request r;
    r.speed = a.speed;
    // Written as a negation so that NaN is refused too. The tween still runs, timed by its time
    // argument.
    if (r.speed && !(*r.speed > 0.0f)) {
        Log::Error("Tween.{} on {}: speed must be above 0, not {}", what, target->name(), *r.speed);
        r.speed.reset();
    }
    glm::vec3 from(0.0f), to(0.0f);
    if (kind == Kind::Value) {
        if (!a.fromValue || !a.toValue) {
            Log::Error("Tween.{} on {}: needs float 'from' and 'to'", what, target->name());
            return;
        }
        from.x = *a.fromValue;
        to.x = *a.toValue;
    } else {
        const std::optional<glm::vec3>* main = nullptr;
        const char* mainName = "";
        switch (kind) {
            case Kind::MoveWorld:
            case Kind::MoveLocal:
                main = &a.position, mainName = "position";
                break;
            case Kind::Scale:
                main = &a.scale, mainName = "scale";
                break;
            case Kind::RotateWorld:
            case Kind::RotateLocal:
                main = &a.rotation, mainName = "rotation";
                break;
            case Kind::MoveBy:
            case Kind::RotateBy:
                main = &a.amount, mainName = "amount";
                break;
            case Kind::Value:
                break;
        }
        const bool isBy = kind == Kind::MoveBy || kind == Kind::RotateBy;
        std::optional<glm::vec3> goal = *main;
        // The general 'to' vector stands in when the specific argument is absent. The By kinds
        // take no 'to', since they need an amount and not a destination.
        if (!goal && !isBy) goal = a.toVector;
        if (goal) {
            r.goal = *goal;
            r.axis[0] = r.axis[1] = r.axis[2] = true;
        }
        const std::optional<float>* axes[3] = {&a.x, &a.y, &a.z};
        // Single axes override the vector: position (1, 2, 3) with y = 7 gives (1, 7, 3). Without
        // a vector, just the named axes move.
        for (int k = 0; k < 3; ++k)
            if (*axes[k]) {
                r.goal[k] = **axes[k];
                r.axis[k] = true;
            }
        if (!r.axis[0] && !r.axis[1] && !r.axis[2]) {
            Log::Error("Tween.{} on {}: needs '{}' or one of 'x', 'y', 'z'", what, target->name(),
                       mainName);
            return;
        }
        // A By tween starts from where the object is, so a 'from' given to it has no effect.
        if (!isBy) r.from = a.fromVector;
    }

    // Comes after the last early return, so a refused request does not leave a half-filled live
    // slot.
    Slot& s = Acquire();
    s.kind = kind;
    s.ease = a.easeType;
    s.loop = a.loopType;
    s.ignoreTimeScale = a.ignoreTimeScale;
    s.owner = target;
    s.delayLeft = std::max(0.0f, a.delay);
    // Negative times count as 0. Begin overwrites this when a speed was given.
    s.duration = std::max(0.0f, a.time);
    s.request = r;
    s.from = from;
    s.to = to;
    s.onStart = a.onStart;
    s.onUpdate = a.onUpdate;
    s.onComplete = a.onComplete;
    s.onStartTarget = a.onStartTarget;
    s.onUpdateTarget = a.onUpdateTarget;
    s.onCompleteTarget = a.onCompleteTarget;
    s.onStartParams = a.onStartParams;
    s.onCompleteParams = a.onCompleteParams;
}

}  // namespace

// Stores one named argument and returns itself for chaining. An unknown name or a value of the
// wrong kind is logged and leaves the arguments as they were, so one bad entry does not stop the
// rest.
TweenArgs& TweenArgs::Set(std::string_view name, Value v) {
    const ArgName* found = nullptr;
    for (const ArgName& n : kArgNames)
        if (name == n.name) found = &n;
    if (!found) {
        Log::Error("unknown tween argument '{}'", name);
        return *this;
    }
    auto setFloat = [&](std::optional<float>& out) {
        if (auto f = AsFloat(v))
            out = *f;
        else
            Rejected(name, v, "a float");
    };
    auto setVector = [&](std::optional<glm::vec3>& out) {
        if (auto* p = std::get_if<glm::vec3>(&v))
            out = *p;
        else
            Rejected(name, v, "a vector");
    };
    auto setBool = [&](bool& out) {
        if (auto* b = std::get_if<bool>(&v))
            out = *b;
        else
            Rejected(name, v, "a bool");
    };
    auto setMessage = [&](MessageId& out) {
        if (auto text = AsText(v))
            out = InternMessage(*text);
        else
            Rejected(name, v, "a message name");
    };
    auto setTarget = [&](Ref<GameObject>& out) {
        // A null object is reported separately from a wrong kind. If no target was set earlier,
        // the message then goes to the tween's owner.
        if (auto r = AsObject(v))
            out = *r;
        else if (std::holds_alternative<GameObject*>(v))
            Log::Error("tween argument '{}' is a null object", name);
        else
            Rejected(name, v, "an object");
    };
    auto setParams = [&](MessageArg& out) {
        if (auto m = AsMessageArg(v))
            out = std::move(*m);
        else
            Rejected(name, v, "a message argument");
    };
    // Number and vector exclude each other and the last call wins: setting 'from' to a vector and
    // then to 2 leaves just the 2.
    auto setFromTo = [&](std::optional<float>& value, std::optional<glm::vec3>& vector) {
        if (auto f = AsFloat(v)) {
            value = *f;
            vector.reset();
        } else if (auto* p = std::get_if<glm::vec3>(&v)) {
            vector = *p;
            value.reset();
        } else {
            Rejected(name, v, "a float or a vector");
        }
    };

    // Time and delay are plain floats, so they go through this optional and keep their old value
    // when the input is rejected.
    std::optional<float> number;
    switch (found->arg) {
        case Arg::From:
            setFromTo(fromValue, fromVector);
            break;
        case Arg::To:
            setFromTo(toValue, toVector);
            break;
        case Arg::Time:
            setFloat(number);
            if (number) time = *number;
            break;
        case Arg::Delay:
            setFloat(number);
            if (number) delay = *number;
            break;
        case Arg::Speed:
            setFloat(speed);
            break;
        case Arg::EaseType:
            if (auto* e = std::get_if<engine::EaseType>(&v)) {
                easeType = *e;
            } else if (auto text = AsText(v)) {
                if (!ParseEaseType(*text, easeType))
                    Log::Error("tween argument '{}': unknown ease type '{}'", name, *text);
            } else {
                Rejected(name, v, "an ease type");
            }
            break;
        case Arg::LoopType:
            if (auto* l = std::get_if<engine::LoopType>(&v)) {
                loopType = *l;
            } else if (auto text = AsText(v)) {
                if (!ParseLoopType(*text, loopType))
                    Log::Error("tween argument '{}': unknown loop type '{}'", name, *text);
            } else {
                Rejected(name, v, "a loop type");
            }
            break;
        case Arg::OnComplete:
            setMessage(onComplete);
            break;
        case Arg::OnUpdate:
            setMessage(onUpdate);
            break;
        case Arg::OnStart:
            setMessage(onStart);
            break;
        case Arg::OnCompleteTarget:
            setTarget(onCompleteTarget);
            break;
        case Arg::OnUpdateTarget:
            setTarget(onUpdateTarget);
            break;
        case Arg::OnStartTarget:
            setTarget(onStartTarget);
            break;
        case Arg::OnCompleteParams:
            setParams(onCompleteParams);
            break;
        case Arg::OnStartParams:
            setParams(onStartParams);
            break;
        case Arg::IgnoreTimeScale:
            setBool(ignoreTimeScale);
            break;
        case Arg::IsLocal:
            setBool(isLocal);
            break;
        case Arg::Position:
            setVector(position);
            break;
        case Arg::Scale:
            setVector(scale);
            break;
        case Arg::Amount:
            setVector(amount);
            break;
        case Arg::Rotation:
            setVector(rotation);
            break;
        case Arg::X:
            setFloat(x);
            break;
        case Arg::Y:
            setFloat(y);
            break;
        case Arg::Z:
            setFloat(z);
            break;
    }
    return *this;
}

void Tween::ValueTo(GameObject* target, const TweenArgs& args) {
    Start("ValueTo", Kind::Value, target, args);
}
void Tween::MoveTo(GameObject* target, const TweenArgs& args) {
    // isLocal is read once, here; changing the arguments later does not affect the running tween.
    Start("MoveTo", args.isLocal ? Kind::MoveLocal : Kind::MoveWorld, target, args);
}
void Tween::MoveBy(GameObject* target, const TweenArgs& args) {
    Start("MoveBy", Kind::MoveBy, target, args);
}
void Tween::ScaleTo(GameObject* target, const TweenArgs& args) {
    Start("ScaleTo", Kind::Scale, target, args);
}
void Tween::RotateTo(GameObject* target, const TweenArgs& args) {
    Start("RotateTo", args.isLocal ? Kind::RotateLocal : Kind::RotateWorld, target, args);
}
void Tween::RotateBy(GameObject* target, const TweenArgs& args) {
    Start("RotateBy", Kind::RotateBy, target, args);
}

// Ends the object's tweens where they stand, without completion messages. Receivers may call it
// during an update: the slots are freed but not moved, and Step notices through Alive.
void Tween::Stop(GameObject* target) {
    if (!target) return;
    Pool& p = P();
    const ObjectHandle h = target->Handle();
    for (size_t i = 0; i < p.slots.size(); ++i)
        if (p.slots[i].serial && p.slots[i].owner.Handle() == h) Release(i);
}

// Includes tweens that are still waiting out their delay.
int Tween::Count(GameObject* target) {
    if (!target) return 0;
    const Pool& p = P();
    const ObjectHandle h = target->Handle();
    int n = 0;
    for (const Slot& s : p.slots)
        if (s.serial && s.owner.Handle() == h) ++n;
    return n;
}

void TweenSystem::Update() {
    Pool& p = P();
    if (p.updating) return;  // a receiver driving frames itself must not step tweens twice
    p.updating = true;
    ++p.pass;
    // Tweens made during this pass land past `n` or in a freed slot marked with the pass; both
    // wait for the next frame, wherever they landed.
    const size_t n = p.slots.size();
    // The size is checked again on each turn because a receiver may call Clear and empty the
    // vector in the middle of the pass.
    for (size_t i = 0; i < n && i < p.slots.size(); ++i) {
        const Slot& s = p.slots[i];
        if (s.serial == 0 || s.bornInPass == p.pass) continue;
        Step(i);
    }
    p.updating = false;
}

// Drops the tweens without sending messages. The serial and pass counters run on, so a Step in
// progress cannot take a tween made afterwards for its own, and one made in this pass still waits
// for the next.
void TweenSystem::Clear() {
    Pool& p = P();
    p.slots.clear();
    p.free.clear();
    p.active = 0;
}

size_t TweenSystem::ActiveCount() {
    return P().active;
}

}  // namespace engine
