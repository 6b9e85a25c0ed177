#include "engine/tween/Tween.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenPath.h"

namespace engine {
namespace {

// ---- Errors ----------------------------------------------------------------------------------

// Tweens are started from per-frame code and from loops over many objects; one line per distinct
// problem tells as much as a line per call, without burying the rest of the log.
std::unordered_set<std::string>& Reported() {
    static std::unordered_set<std::string> reported;
    return reported;
}

template <typename... A>
void ErrorOnce(fmt::format_string<A...> f, A&&... a) {
    std::string text = fmt::format(f, std::forward<A>(a)...);
    if (Reported().insert(text).second) Log::Error("{}", text);
}

// ---- Arguments -------------------------------------------------------------------------------

enum class Arg {
    From,
    To,
    Time,
    Delay,
    Speed,
    EaseType,
    LoopType,
    Name,
    OnComplete,
    OnUpdate,
    OnStart,
    OnCompleteTarget,
    OnUpdateTarget,
    OnStartTarget,
    OnCompleteParams,
    OnUpdateParams,
    OnStartParams,
    IgnoreTimeScale,
    IsLocal,
    Space,
    Position,
    Scale,
    Amount,
    Rotation,
    X,
    Y,
    Z,
    Path,
    MoveToPath,
    OrientToPath,
};

struct ArgName {
    const char* name;
    Arg arg;
};
constexpr ArgName kArgNames[] = {
    {"from", Arg::From},
    {"to", Arg::To},
    {"time", Arg::Time},
    {"delay", Arg::Delay},
    {"speed", Arg::Speed},
    {"easetype", Arg::EaseType},
    {"looptype", Arg::LoopType},
    {"name", Arg::Name},
    {"oncomplete", Arg::OnComplete},
    {"onupdate", Arg::OnUpdate},
    {"onstart", Arg::OnStart},
    {"oncompletetarget", Arg::OnCompleteTarget},
    {"onupdatetarget", Arg::OnUpdateTarget},
    {"onstarttarget", Arg::OnStartTarget},
    {"oncompleteparams", Arg::OnCompleteParams},
    {"onupdateparams", Arg::OnUpdateParams},
    {"onstartparams", Arg::OnStartParams},
    {"ignoretimescale", Arg::IgnoreTimeScale},
    {"islocal", Arg::IsLocal},
    {"space", Arg::Space},
    {"position", Arg::Position},
    {"scale", Arg::Scale},
    {"amount", Arg::Amount},
    {"rotation", Arg::Rotation},
    {"x", Arg::X},
    {"y", Arg::Y},
    {"z", Arg::Z},
    {"path", Arg::Path},
    {"movetopath", Arg::MoveToPath},
    {"orienttopath", Arg::OrientToPath},
};

// Indexed like TweenArgs::Value's alternatives.
constexpr const char* kValueKinds[] = {
    "a float",           "an int",      "a bool",   "a string",
    "a string",          "a vector",    "a colour", "a list of vectors",
    "an ease type",      "a loop type", "a space",  "an object",
    "a message argument"};
static_assert(std::size(kValueKinds) == std::variant_size_v<TweenArgs::Value>);

std::optional<float> AsFloat(const TweenArgs::Value& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return std::nullopt;
}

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
                                 std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                                 std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>) {
                return MessageArg(x);
            } else if constexpr (std::is_same_v<T, const char*>) {
                return MessageArg(std::string(x ? x : ""));
            } else if constexpr (std::is_same_v<T, GameObject*>) {
                return MessageArg(Ref<GameObject>(x));
            } else {
                return std::nullopt;
            }
        },
        v);
}

void Rejected(std::string_view name, const TweenArgs::Value& v, const char* wanted) {
    ErrorOnce("tween argument '{}' takes {}, not {}", name, wanted, kValueKinds[v.index()]);
}

// ---- Tweens ----------------------------------------------------------------------------------

// What a tween drives, and how.
enum class Op : uint8_t {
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

TweenKind KindOf(Op op) {
    switch (op) {
        case Op::Value:
            return TweenKind::Value;
        case Op::MoveWorld:
        case Op::MoveLocal:
        case Op::MoveBy:
        case Op::PathWorld:
        case Op::PathLocal:
            return TweenKind::Move;
        case Op::Scale:
            return TweenKind::Scale;
        case Op::RotateWorld:
        case Op::RotateLocal:
        case Op::RotateSelf:
        case Op::RotateAboutWorld:
            break;
    }
    return TweenKind::Rotate;
}

// To the given value, from the given value to the present one, or by an amount.
enum class Mode : uint8_t { To, From, By };

// What decides the end points, kept until the motion begins: transform tweens start from
// wherever the object is then, not where it was when the tween was made.
struct Request {
    Mode mode = Mode::To;
    std::optional<glm::vec3> from;  // a To tween's own start
    glm::vec3 goal{0.0f};
    bool axis[3] = {false, false, false};  // which axes of goal were given
    float degreesPerUnit = 1.0f;           // of a rotation amount
    std::optional<float> speed;
    TweenSpace space = TweenSpace::self;
    bool moveToPath = true;
};

// A path's points as given until the motion begins, and the curve through them after.
struct PathData {
    std::vector<glm::vec3> given;
    TweenPath curve;
};

using SharedArg = std::shared_ptr<const MessageArg>;

// What every frame reads comes first and is kept small: a thousand slots must sit in a core's
// cache for the step to stay cheap.
struct Slot {
    uint64_t serial = 0;  // 0 marks a free slot
    uint64_t bornInPass = 0;
    Op op = Op::Value;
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
    // Params are shared rather than copied for each send (a string would allocate), and held by
    // the sender while it sends, so that a receiver replacing the tween cannot pull them away
    // from under the message. Null for none.
    SharedArg onUpdateParams;
    // Made for the first path tween in this slot and kept, with its room, for later ones.
    std::unique_ptr<PathData> path;

    // Read when the tween begins, ends or is picked by name.
    Request request;
    uint32_t name = 0;  // index + 1 in Pool::names, 0 for none
    MessageId onStart = 0, onComplete = 0;
    Ref<GameObject> onStartTarget, onCompleteTarget;
    SharedArg onStartParams, onCompleteParams;
};

struct Pool {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    std::vector<std::string> names;  // of tweens, so that slots hold a number
    size_t active = 0;
    uint64_t nextSerial = 1;
    uint64_t pass = 0;  // counts Update calls, so tweens made during one can sit it out
    bool updating = false;
};
Pool& P() {
    static Pool p;
    return p;
}

const MessageArg kNoArg;

// A float sum of frame times can fall a hair short of the duration; that must not cost a frame.
constexpr double kEndSlack = 1e-6;

bool Alive(size_t i, uint64_t serial) {
    Pool& p = P();
    return i < p.slots.size() && p.slots[i].serial == serial;
}

// 0 for the empty name; a new number for a name not seen before only when `add`.
std::optional<uint32_t> NameId(std::string_view name, bool add) {
    if (name.empty()) return 0u;
    std::vector<std::string>& names = P().names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<uint32_t>(i + 1);
    if (!add) return std::nullopt;
    names.emplace_back(name);
    return static_cast<uint32_t>(names.size());
}

SharedArg Share(const MessageArg& arg) {
    if (std::holds_alternative<std::monostate>(arg)) return nullptr;
    return std::make_shared<const MessageArg>(arg);
}

void Release(size_t i) {
    Pool& p = P();
    Slot& s = p.slots[i];
    s.serial = 0;
    s.owner.Reset();
    s.onUpdateParams.reset();
    s.onStartParams.reset();
    s.onCompleteParams.reset();
    p.free.push_back(static_cast<uint32_t>(i));  // capacity reserved when the slot was made
    --p.active;
}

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
    std::unique_ptr<PathData> path = std::move(s.path);
    s = Slot{};
    s.path = std::move(path);
    s.serial = p.nextSerial++;
    s.bornInPass = p.updating ? p.pass : 0;
    return s;
}

// Messages go to their own target when one was given, even if it is gone by now.
void Send(MessageId id, const Ref<GameObject>& target, const Ref<GameObject>& owner,
          const MessageArg& arg) {
    if (!id) return;
    GameObject* to = target.IsSet() ? target.Get() : owner.Get();
    if (to) to->SendMessage(id, arg);
}

float WrapHalfTurn(float deg) {
    deg = std::fmod(deg + 180.0f, 360.0f);
    if (deg < 0.0f) deg += 360.0f;
    return deg - 180.0f;
}

bool IsWorld(Op op) {
    return op == Op::MoveWorld || op == Op::PathWorld;
}

// Fixes the end points (and the duration, for a speed) from the object as it is now.
void Begin(Slot& s, GameObject* go) {
    Transform& tr = go->transform();
    const Request& r = s.request;
    glm::vec3 from(0.0f), to(0.0f);
    auto ends = [&](const glm::vec3& current) {
        if (r.mode == Mode::From) {
            for (int k = 0; k < 3; ++k)
                from[k] = r.axis[k] ? r.goal[k] : current[k];
            to = current;
        } else {
            from = r.from.value_or(current);
            for (int k = 0; k < 3; ++k)
                to[k] = r.axis[k] ? r.goal[k] : from[k];
        }
    };
    float distance = -1.0f;  // below 0: the distance between the end points
    switch (s.op) {
        case Op::Value:
            from = glm::vec3(s.from);
            to = glm::vec3(s.to);
            break;
        case Op::MoveWorld:
            ends(tr.position());
            break;
        case Op::MoveLocal:
            ends(tr.localPosition());
            break;
        case Op::Scale:
            if (r.mode == Mode::By) {
                from = tr.localScale();
                to = from * r.goal;
            } else {
                ends(tr.localScale());
            }
            break;
        case Op::MoveBy: {
            const glm::vec3 worldFrom = tr.position();
            const glm::vec3 step = r.space == TweenSpace::world ? r.goal : tr.rotation() * r.goal;
            const glm::vec3 worldTo = worldFrom + step;
            from = tr.localPosition();
            Transform* parent = tr.parent();
            to = parent ? parent->InverseTransformPoint(worldTo) : worldTo;
            distance = glm::length(step);
            break;
        }
        case Op::PathWorld:
        case Op::PathLocal:
            s.path->curve.Clear();
            if (r.moveToPath)
                s.path->curve.Add(s.op == Op::PathWorld ? tr.position() : tr.localPosition());
            for (const glm::vec3& p : s.path->given)
                s.path->curve.Add(p);
            s.path->curve.Build();
            distance = s.path->curve.length();
            break;
        case Op::RotateWorld:
        case Op::RotateLocal:
            ends(s.op == Op::RotateWorld ? tr.eulerAngles() : tr.localEulerAngles());
            for (int k = 0; k < 3; ++k)
                to[k] = from[k] + WrapHalfTurn(to[k] - from[k]);
            break;
        case Op::RotateSelf:
        case Op::RotateAboutWorld:
            s.base = s.op == Op::RotateSelf ? tr.localRotation() : tr.rotation();
            to = r.goal * r.degreesPerUnit;
            break;
    }
    if (s.op != Op::Value) {
        s.from = glm::vec4(from, 0.0f);
        s.to = glm::vec4(to, 0.0f);
    }
    if (distance < 0.0f) distance = glm::length(s.to - s.from);
    if (r.speed) s.duration = distance / *r.speed;
}

// Written out rather than as a loop over the components, and made in place: filling a vector by
// index, or returning one in two registers, and reading it whole stalls the store forwarding,
// which cost a third of the step of a float tween.
MessageArg EasedValue(const Slot& s, float t, bool back) {
    const glm::vec4& a = back ? s.to : s.from;
    const glm::vec4& b = back ? s.from : s.to;
    const float x = Ease(s.ease, a.x, b.x, t);
    if (s.width == 1) return MessageArg(x);
    const float y = Ease(s.ease, a.y, b.y, t);
    const float z = Ease(s.ease, a.z, b.z, t);
    if (s.width == 3) return MessageArg(glm::vec3(x, y, z));
    return MessageArg(glm::vec4(x, y, z, Ease(s.ease, a.w, b.w, t)));
}

glm::vec3 EasedVector(const Slot& s, float t, bool back) {
    const glm::vec4& a = back ? s.to : s.from;
    const glm::vec4& b = back ? s.from : s.to;
    return glm::vec3(Ease(s.ease, a.x, b.x, t), Ease(s.ease, a.y, b.y, t),
                     Ease(s.ease, a.z, b.z, t));
}

// Turns the object's forward along a direction of travel (world, or in the parent's space).
void Face(Transform& tr, const glm::vec3& direction, bool world) {
    if (glm::dot(direction, direction) < 1e-12f) return;
    const glm::quat q = Transform::LookRotation(direction);
    if (world)
        tr.SetRotation(q);
    else
        tr.SetLocalRotation(q);
}

// Sets the pose at progress t of the current leg.
void Apply(const Slot& s, GameObject* go, float t, bool back) {
    Transform& tr = go->transform();
    const bool world = IsWorld(s.op);
    if (s.op == Op::PathWorld || s.op == Op::PathLocal) {
        const float f = back ? Ease(s.ease, 1.0f, 0.0f, t) : Ease(s.ease, 0.0f, 1.0f, t);
        const TweenPath::Sample at = s.path->curve.SampleAt(f);
        if (world)
            tr.SetPosition(at.point);
        else
            tr.SetLocalPosition(at.point);
        if (s.orient) Face(tr, back ? -at.direction : at.direction, world);
        return;
    }
    const glm::vec3 v = EasedVector(s, t, back);
    switch (s.op) {
        case Op::Value:  // not a pose
        case Op::PathWorld:
        case Op::PathLocal:
            break;
        case Op::MoveWorld:
        case Op::MoveLocal:
        case Op::MoveBy:
            if (world)
                tr.SetPosition(v);
            else
                tr.SetLocalPosition(v);
            if (s.orient) Face(tr, glm::vec3(back ? s.from - s.to : s.to - s.from), world);
            break;
        case Op::Scale:
            tr.SetLocalScale(v);
            break;
        case Op::RotateWorld:
            tr.SetEulerAngles(v);
            break;
        case Op::RotateLocal:
            tr.SetLocalEulerAngles(v);
            break;
        case Op::RotateSelf:
            tr.SetLocalRotation(s.base * Transform::EulerToQuat(v));
            break;
        case Op::RotateAboutWorld:
            tr.SetRotation(Transform::EulerToQuat(v) * s.base);
            break;
    }
}

// One frame of one tween. Every message may create, stop or destroy anything, the pool may grow
// under it, so the slot is looked up again after each one and checked to be the same tween.
void Step(size_t i) {
    Pool& p = P();
    const uint64_t serial = p.slots[i].serial;
    GameObject* go = p.slots[i].owner.Get();
    if (!go || go->isDestroying()) {
        Release(i);
        return;
    }
    if (!go->activeInHierarchy()) return;
    Slot* s = &p.slots[i];
    const double dt = s->ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (!(dt > 0.0)) return;

    double motion = dt;
    if (!s->started) {
        if (s->delayLeft > dt) {
            s->delayLeft -= dt;
            return;
        }
        motion = dt - s->delayLeft;
        s->delayLeft = 0.0;
        s->started = true;
        if (s->onStart) {
            const SharedArg params = s->onStartParams;
            Send(s->onStart, s->onStartTarget, s->owner, params ? *params : kNoArg);
            if (!Alive(i, serial)) return;
            s = &p.slots[i];
            go = s->owner.Get();
            if (!go || go->isDestroying()) {
                Release(i);
                return;
            }
        }
        Begin(*s, go);
    }

    s->elapsed += motion;
    const double d = s->duration;
    bool finished = false;
    bool back = false;
    float t = 1.0f;
    if (d <= 0.0) {
        finished = s->loop == LoopType::none;
    } else if (s->loop == LoopType::none) {
        finished = s->elapsed >= d - kEndSlack;
        if (!finished) t = static_cast<float>(s->elapsed / d);
    } else {
        // Kept within one cycle so that long-running loops keep their precision.
        const double cycle = s->loop == LoopType::pingPong ? 2.0 * d : d;
        if (s->elapsed >= cycle) s->elapsed = std::fmod(s->elapsed, cycle);
        double into = s->elapsed;
        if (into >= d) {
            back = true;
            into -= d;
        }
        t = static_cast<float>(into / d);
    }

    // Read now: once the message is out, s may point into storage the pool has let go.
    const bool sends = s->onUpdate != 0;
    if (s->op == Op::Value) {
        const MessageArg value = EasedValue(*s, t, back);
        if (sends) Send(s->onUpdate, s->onUpdateTarget, s->owner, value);
    } else {
        Apply(*s, go, t, back);
        if (sends) {
            const SharedArg params = s->onUpdateParams;
            Send(s->onUpdate, s->onUpdateTarget, s->owner, params ? *params : kNoArg);
        }
    }
    if (sends) {
        if (!Alive(i, serial)) return;
        s = &p.slots[i];
    }
    if (!finished) return;

    // Released before the message, so that a receiver sees the tween gone and may start another.
    const MessageId onComplete = s->onComplete;
    const Ref<GameObject> target = s->onCompleteTarget, owner = s->owner;
    const SharedArg params = s->onCompleteParams;
    Release(i);
    Send(onComplete, target, owner, params ? *params : kNoArg);
}

void Start(const char* what, Op op, Mode mode, GameObject* target, const TweenArgs& a,
           float degreesPerUnit = 1.0f) {
    if (!target) {
        ErrorOnce("Tween.{}: no target object", what);
        return;
    }
    Request r;
    r.mode = mode;
    r.speed = a.speed;
    r.space = a.space;
    r.moveToPath = a.moveToPath;
    r.degreesPerUnit = degreesPerUnit;
    if (r.speed && !(*r.speed > 0.0f)) {
        ErrorOnce("Tween.{} on {}: speed must be above 0, not {}", what, target->name(), *r.speed);
        r.speed.reset();
    }
    glm::vec4 from(0.0f), to(0.0f);
    uint8_t width = 3;
    if (op == Op::Value) {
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
            ErrorOnce("Tween.{} on {}: needs 'from' and 'to', two floats, vectors or colours", what,
                      target->name());
            return;
        }
    } else if (op != Op::PathWorld && op != Op::PathLocal) {
        const std::optional<glm::vec3>* main = nullptr;
        const char* mainName = "";
        switch (op) {
            case Op::MoveWorld:
            case Op::MoveLocal:
                main = &a.position, mainName = "position";
                break;
            case Op::Scale:
                if (mode == Mode::By)
                    main = &a.amount, mainName = "amount";
                else
                    main = &a.scale, mainName = "scale";
                break;
            case Op::RotateWorld:
            case Op::RotateLocal:
                main = &a.rotation, mainName = "rotation";
                break;
            case Op::MoveBy:
            case Op::RotateSelf:
            case Op::RotateAboutWorld:
                main = &a.amount, mainName = "amount";
                break;
            case Op::Value:
            case Op::PathWorld:
            case Op::PathLocal:
                break;
        }
        std::optional<glm::vec3> goal = *main;
        if (!goal && mode == Mode::To) goal = a.toVector;
        if (!goal && mode == Mode::From) goal = a.fromVector;
        // An axis left out of a scale factor keeps its scale.
        if (op == Op::Scale && mode == Mode::By) r.goal = glm::vec3(1.0f);
        if (goal) {
            r.goal = *goal;
            r.axis[0] = r.axis[1] = r.axis[2] = true;
        }
        const std::optional<float>* axes[3] = {&a.x, &a.y, &a.z};
        for (int k = 0; k < 3; ++k)
            if (*axes[k]) {
                r.goal[k] = **axes[k];
                r.axis[k] = true;
            }
        if (!r.axis[0] && !r.axis[1] && !r.axis[2]) {
            ErrorOnce("Tween.{} on {}: needs '{}' or one of 'x', 'y', 'z'", what, target->name(),
                      mainName);
            return;
        }
        if (mode == Mode::To) r.from = a.fromVector;
    }

    Slot& s = Acquire();
    s.op = op;
    s.width = width;
    s.ease = a.easeType;
    s.loop = a.loopType;
    s.ignoreTimeScale = a.ignoreTimeScale;
    s.orient = a.orientToPath;
    s.owner = target;
    s.delayLeft = std::max(0.0f, a.delay);
    s.duration = std::max(0.0f, a.time);
    s.request = r;
    s.from = from;
    s.to = to;
    if (op == Op::PathWorld || op == Op::PathLocal) {
        // All the room the path will need, taken now rather than in a frame.
        if (!s.path) s.path = std::make_unique<PathData>();
        s.path->given = a.path;
        s.path->curve.Reserve(a.path.size() + 1);
    }
    s.name = *NameId(a.name, true);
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
    Pool& p = P();
    const ObjectHandle h = target->Handle();
    for (size_t i = 0; i < p.slots.size(); ++i) {
        const Slot& s = p.slots[i];
        if (s.serial && s.owner.Handle() == h && match(s)) Release(i);
    }
}

template <typename Match>
int CountWhere(GameObject* target, Match match) {
    if (!target) return 0;
    const Pool& p = P();
    const ObjectHandle h = target->Handle();
    int n = 0;
    for (const Slot& s : p.slots)
        if (s.serial && s.owner.Handle() == h && match(s)) ++n;
    return n;
}

}  // namespace

TweenArgs& TweenArgs::Set(std::string_view name, Value v) {
    const ArgName* found = nullptr;
    for (const ArgName& n : kArgNames)
        if (name == n.name) found = &n;
    if (!found) {
        ErrorOnce("unknown tween argument '{}'", name);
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
        if (auto r = AsObject(v))
            out = *r;
        else if (std::holds_alternative<GameObject*>(v))
            ErrorOnce("tween argument '{}' is a null object", name);
        else
            Rejected(name, v, "an object");
    };
    auto setParams = [&](MessageArg& out) {
        if (auto m = AsMessageArg(v))
            out = std::move(*m);
        else
            Rejected(name, v, "a message argument");
    };
    auto setFromTo = [&](std::optional<float>& value, std::optional<glm::vec3>& vector,
                         std::optional<glm::vec4>& color) {
        if (auto f = AsFloat(v)) {
            value = *f;
            vector.reset();
            color.reset();
        } else if (auto* p = std::get_if<glm::vec3>(&v)) {
            vector = *p;
            value.reset();
            color.reset();
        } else if (auto* c = std::get_if<glm::vec4>(&v)) {
            color = *c;
            value.reset();
            vector.reset();
        } else {
            Rejected(name, v, "a float, a vector or a colour");
        }
    };

    std::optional<float> number;
    switch (found->arg) {
        case Arg::From:
            setFromTo(fromValue, fromVector, fromColor);
            break;
        case Arg::To:
            setFromTo(toValue, toVector, toColor);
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
                    ErrorOnce("tween argument '{}': unknown ease type '{}'", name, *text);
            } else {
                Rejected(name, v, "an ease type");
            }
            break;
        case Arg::LoopType:
            if (auto* l = std::get_if<engine::LoopType>(&v)) {
                loopType = *l;
            } else if (auto text = AsText(v)) {
                if (!ParseLoopType(*text, loopType))
                    ErrorOnce("tween argument '{}': unknown loop type '{}'", name, *text);
            } else {
                Rejected(name, v, "a loop type");
            }
            break;
        case Arg::Name:
            if (auto text = AsText(v))
                this->name = *text;
            else
                Rejected(name, v, "a string");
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
        case Arg::OnUpdateParams:
            setParams(onUpdateParams);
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
        case Arg::Space:
            if (auto* e = std::get_if<TweenSpace>(&v)) {
                space = *e;
            } else if (auto text = AsText(v)) {
                if (*text == "self")
                    space = TweenSpace::self;
                else if (*text == "world")
                    space = TweenSpace::world;
                else
                    ErrorOnce("tween argument '{}': unknown space '{}' (self or world)", name,
                              *text);
            } else {
                Rejected(name, v, "a space");
            }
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
        case Arg::Path:
            if (auto* points = std::get_if<std::vector<glm::vec3>>(&v))
                path = std::move(*points);
            else
                Rejected(name, v, "a list of vectors");
            break;
        case Arg::MoveToPath:
            setBool(moveToPath);
            break;
        case Arg::OrientToPath:
            setBool(orientToPath);
            break;
    }
    return *this;
}

void Tween::ValueTo(GameObject* target, const TweenArgs& args) {
    Start("ValueTo", Op::Value, Mode::To, target, args);
}

void Tween::MoveTo(GameObject* target, const TweenArgs& args) {
    const Op op = args.path.empty() ? (args.isLocal ? Op::MoveLocal : Op::MoveWorld)
                                    : (args.isLocal ? Op::PathLocal : Op::PathWorld);
    Start("MoveTo", op, Mode::To, target, args);
}
void Tween::MoveFrom(GameObject* target, const TweenArgs& args) {
    Start("MoveFrom", args.isLocal ? Op::MoveLocal : Op::MoveWorld, Mode::From, target, args);
}
void Tween::MoveBy(GameObject* target, const TweenArgs& args) {
    Start("MoveBy", Op::MoveBy, Mode::By, target, args);
}

void Tween::ScaleTo(GameObject* target, const TweenArgs& args) {
    Start("ScaleTo", Op::Scale, Mode::To, target, args);
}
void Tween::ScaleFrom(GameObject* target, const TweenArgs& args) {
    Start("ScaleFrom", Op::Scale, Mode::From, target, args);
}
void Tween::ScaleBy(GameObject* target, const TweenArgs& args) {
    Start("ScaleBy", Op::Scale, Mode::By, target, args);
}

void Tween::RotateTo(GameObject* target, const TweenArgs& args) {
    Start("RotateTo", args.isLocal ? Op::RotateLocal : Op::RotateWorld, Mode::To, target, args);
}
void Tween::RotateFrom(GameObject* target, const TweenArgs& args) {
    Start("RotateFrom", args.isLocal ? Op::RotateLocal : Op::RotateWorld, Mode::From, target, args);
}
void Tween::RotateBy(GameObject* target, const TweenArgs& args) {
    const Op op = args.space == TweenSpace::world ? Op::RotateAboutWorld : Op::RotateSelf;
    Start("RotateBy", op, Mode::By, target, args, 360.0f);
}
void Tween::RotateAdd(GameObject* target, const TweenArgs& args) {
    const Op op = args.space == TweenSpace::world ? Op::RotateAboutWorld : Op::RotateSelf;
    Start("RotateAdd", op, Mode::By, target, args);
}

void Tween::Stop(GameObject* target) {
    StopWhere(target, [](const Slot&) { return true; });
}
void Tween::Stop(GameObject* target, std::string_view name) {
    const std::optional<uint32_t> id = NameId(name, false);
    if (id) StopWhere(target, [id](const Slot& s) { return s.name == *id; });
}
void Tween::Stop(GameObject* target, TweenKind kind) {
    StopWhere(target, [kind](const Slot& s) { return KindOf(s.op) == kind; });
}

int Tween::Count(GameObject* target) {
    return CountWhere(target, [](const Slot&) { return true; });
}
int Tween::Count(GameObject* target, std::string_view name) {
    const std::optional<uint32_t> id = NameId(name, false);
    return id ? CountWhere(target, [id](const Slot& s) { return s.name == *id; }) : 0;
}
int Tween::Count(GameObject* target, TweenKind kind) {
    return CountWhere(target, [kind](const Slot& s) { return KindOf(s.op) == kind; });
}

void TweenSystem::Update() {
    Pool& p = P();
    if (p.updating) return;  // a receiver driving frames itself must not step tweens twice
    p.updating = true;
    ++p.pass;
    // Tweens made during this pass land past `n` or in a freed slot marked with the pass; both
    // wait for the next frame, wherever they landed.
    const size_t n = p.slots.size();
    for (size_t i = 0; i < n && i < p.slots.size(); ++i) {
        const Slot& s = p.slots[i];
        if (s.serial == 0 || s.bornInPass == p.pass) continue;
        Step(i);
    }
    p.updating = false;
}

void TweenSystem::Clear() {
    Pool& p = P();
    p.slots.clear();
    p.free.clear();
    p.names.clear();
    p.active = 0;
    Reported().clear();
}

size_t TweenSystem::ActiveCount() {
    return P().active;
}

}  // namespace engine
