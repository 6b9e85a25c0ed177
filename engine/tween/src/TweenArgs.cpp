// The names tween arguments go by in the game's data and scripts, and the checks of their values.
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "TweenError.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Ties a name in kArgNames to its case in TweenArgs::Set. A new argument needs an entry here, a
// row in the table and a case in the switch; the order is free because nothing indexes by it.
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
// Names are compared exactly, so an argument spelled with capitals is unknown.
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
// Catches an alternative added without a description, but not two in the wrong order, which would
// only make the reports name the wrong kind.
static_assert(std::size(kValueKinds) == std::variant_size_v<TweenArgs::Value>);

// Whole numbers are welcome where a float is wanted, so 2 becomes 2.0; beyond 16777216 an int may
// be rounded. A bool is an alternative of its own and is not converted.
std::optional<float> AsFloat(const TweenArgs::Value& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return std::nullopt;
}

// The view points into v or at the caller's characters, so it must be used while those live. A
// null character pointer counts as no text, since a string_view cannot be built from one.
std::optional<std::string_view> AsText(const TweenArgs::Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return std::string_view(*s);
    if (auto* c = std::get_if<const char*>(&v)) {
        if (*c) return std::string_view(*c);
    }
    return std::nullopt;
}

// Takes a plain pointer, or a message argument that holds an object. A null pointer and an unset
// reference both give nothing; setTarget tells the null pointer apart for its report.
std::optional<Ref<GameObject>> AsObject(const TweenArgs::Value& v) {
    if (auto* g = std::get_if<GameObject*>(&v)) {
        if (*g) return Ref<GameObject>(*g);
    }
    if (auto* m = std::get_if<MessageArg>(&v)) {
        if (auto* r = std::get_if<Ref<GameObject>>(m); r && r->isSet()) return *r;
    }
    return std::nullopt;
}

// Widens a value into what a message can carry. Lists of vectors, ease types, loop types and
// spaces have no such form and give nothing.
std::optional<MessageArg> AsMessageArg(const TweenArgs::Value& v) {
    return std::visit(
        [](const auto& x) -> std::optional<MessageArg> {
            using T = std::decay_t<decltype(x)>;
            // Passed through even when it holds monostate, which Share later turns into no params.
            if constexpr (std::is_same_v<T, MessageArg>) {
                return x;
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int> ||
                                 std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
                                 std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>) {
                return MessageArg(x);
            } else if constexpr (std::is_same_v<T, const char*>) {
                // Copies the characters, so the argument does not depend on the caller's buffer
                // after the call. The null check is needed because std::string must not be built
                // from a null pointer.
                return MessageArg(std::string(x ? x : ""));
            } else if constexpr (std::is_same_v<T, GameObject*>) {
                return MessageArg(Ref<GameObject>(x));
            } else {
                return std::nullopt;
            }
        },
        v);
}

// Names both the wanted and the given kind, as in "tween argument 'time' takes a float, not a
// string". It only reports; the callers leave the field as it was.
void Rejected(std::string_view argName, const TweenArgs::Value& v, const char* wanted) {
    TweenError("tween argument '{}' takes {}, not {}", argName, wanted, kValueKinds[v.index()]);
}

}  // namespace

// Stores one named argument after checking its type. Problems are reported, not thrown, and the
// object is returned either way, so a chain of calls goes on past a bad argument with the earlier
// value or default still in place. Taking v by value gives the function its own copy to move from.
TweenArgs& TweenArgs::Set(std::string_view argName, Value v) {
    const ArgName* found = nullptr;
    // The table holds each name once, so running on after a match changes nothing.
    for (const ArgName& n : kArgNames)
        if (argName == n.name) found = &n;
    if (!found) {
        TweenError("unknown tween argument '{}'", argName);
        return *this;
    }
    // Writes only on success, so a rejected value does not wipe out one set before.
    auto setFloat = [&](std::optional<float>& out) {
        if (auto f = AsFloat(v))
            out = *f;
        else
            Rejected(argName, v, "a float");
    };
    auto setVector = [&](std::optional<glm::vec3>& out) {
        if (auto* p = std::get_if<glm::vec3>(&v))
            out = *p;
        else
            Rejected(argName, v, "a vector");
    };
    // Strict about type: the int 1 or the text "true" is rejected.
    auto setBool = [&](bool& out) {
        if (auto* b = std::get_if<bool>(&v))
            out = *b;
        else
            Rejected(argName, v, "a bool");
    };
    // Interned here, so that the tween carries a message id rather than text.
    auto setMessage = [&](MessageId& out) {
        if (auto text = AsText(v))
            out = InternMessage(*text);
        else
            Rejected(argName, v, "a message name");
    };
    auto setTarget = [&](Ref<GameObject>& out) {
        if (auto r = AsObject(v))
            out = *r;
        else if (std::holds_alternative<GameObject*>(v))
            TweenError("tween argument '{}' is a null object", argName);
        else
            Rejected(argName, v, "an object");
    };
    auto setParams = [&](MessageArg& out) {
        if (auto m = AsMessageArg(v))
            out = std::move(*m);
        else
            Rejected(argName, v, "a message argument");
    };
    // Keeps at most one of the three kinds set, the latest winning. Start tries floats before
    // vectors and vectors before colours, so without the resets a float left from an earlier call
    // could override a newer vector.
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
            Rejected(argName, v, "a float, a vector or a colour");
        }
    };

    // Time and delay are plain floats while setFloat writes an optional, so they pass through
    // this; it stays empty on a rejected value and the field is left alone.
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
            // Negative values are stored as given; Start raises them to 0.
            if (number) time = *number;
            break;
        case Arg::Delay:
            setFloat(number);
            if (number) delay = *number;
            break;
        case Arg::Speed:
            // Only the type is checked here. The range is checked in Start, where the report can
            // name the call and the object.
            setFloat(speed);
            break;
        case Arg::EaseType:
            // Accepts the enum from code or its name from data; a name that does not parse gets a
            // report quoting the text.
            if (auto* e = std::get_if<engine::EaseType>(&v)) {
                easeType = *e;
            } else if (auto text = AsText(v)) {
                if (!ParseEaseType(*text, easeType))
                    TweenError("tween argument '{}': unknown ease type '{}'", argName, *text);
            } else {
                Rejected(argName, v, "an ease type");
            }
            break;
        case Arg::LoopType:
            // Follows the same two forms as the ease type.
            if (auto* l = std::get_if<engine::LoopType>(&v)) {
                loopType = *l;
            } else if (auto text = AsText(v)) {
                if (!ParseLoopType(*text, loopType))
                    TweenError("tween argument '{}': unknown loop type '{}'", argName, *text);
            } else {
                Rejected(argName, v, "a loop type");
            }
            break;
        case Arg::Name:
            if (auto text = AsText(v))
                name = *text;
            else
                Rejected(argName, v, "a string");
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
            // Picks the local or world operation in MoveTo, MoveFrom, RotateTo and RotateFrom;
            // RotateBy and RotateAdd go by 'space' instead.
            setBool(isLocal);
            break;
        case Arg::Space:
            if (auto* e = std::get_if<TweenSpace>(&v)) {
                space = *e;
            } else if (auto text = AsText(v)) {
                // Matches the lower-case words exactly; any other text is reported and leaves the
                // space unchanged.
                if (*text == "self")
                    space = TweenSpace::self;
                else if (*text == "world")
                    space = TweenSpace::world;
                else
                    TweenError("tween argument '{}': unknown space '{}' (self or world)", argName,
                               *text);
            } else {
                Rejected(argName, v, "a space");
            }
            break;
        case Arg::Position:
            setVector(position);
            break;
        case Arg::Scale:
            // Needs a full vector: a single number is rejected, not spread over the three axes.
            setVector(scale);
            break;
        case Arg::Amount:
            setVector(amount);
            break;
        case Arg::Rotation:
            setVector(rotation);
            break;
        case Arg::X:
            // Single axes are kept apart from the vectors and merged in Start, so setting 'x'
            // before or after 'position' gives the same goal.
            setFloat(x);
            break;
        case Arg::Y:
            setFloat(y);
            break;
        case Arg::Z:
            setFloat(z);
            break;
        case Arg::Path:
            // The points are moved out of v, which is not read again on this route. An empty list
            // is accepted, and MoveTo then treats the tween as having no path.
            if (auto* points = std::get_if<std::vector<glm::vec3>>(&v))
                path = std::move(*points);
            else
                Rejected(argName, v, "a list of vectors");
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

}  // namespace engine
