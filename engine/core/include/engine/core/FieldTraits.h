/*
 * Turns a member pointer into a FieldInfo whose read and copy callbacks work on an untyped object,
 * with FieldTraits choosing the conversion by the member's type. Reading recurses through vectors,
 * arrays and reflected structs, passing down one LoadContext that carries the current location,
 * the first error and the queued object references. Copying recurses the same way with a
 * CloneContext, which redirects references to the duplicated objects. Separately, MessageArgAs
 * converts a message's value to the type its receiver takes.
 */
#pragma once
// How each kind of field is read from scene JSON and copied when an object is duplicated.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>  // std::in_range
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Where a load is and what went wrong, so that an error names file, object, component and field.
class LoadContext {
public:
    // An object reference that has been read but not yet resolved. The location text is stored
    // with it because the context's own file, object and field will have moved on by the time
    // assign is called.
    struct PendingRef {
        std::string path;
        std::string where;
        std::function<bool(GameObject*)> assign;  // false when the object lacks the wanted type
    };

    std::string file;
    std::string object;
    std::string component;
    std::string field;
    std::string error;
    std::vector<PendingRef> refs;
    // May be empty, in which case every prefab name is refused and only null can be read. When it
    // returns null, the error text it filled in becomes the field's error.
    std::function<const PrefabAsset*(const std::string& name, std::string& error)> loadPrefab;

    std::string Where() const;
    bool Fail(const std::string& message);  // records the first error; always returns false
    bool ok() const { return error.empty(); }
};

// Maps originals to their copies while a hierarchy is duplicated, so references inside it follow.
class CloneContext {
public:
    // Pairs must be added before any reference to them is copied, since Map answers from the
    // entries present at that moment.
    void Add(const Object* original, Object* copy) { mMap.emplace_back(original, copy); }
    Object* Map(Object* o) const {
        for (auto& [from, to] : mMap)
            if (from == o) return to;
        // An object with no entry comes back unchanged, so a reference that leads out of the
        // duplicated hierarchy keeps its original target.
        return o;
    }

private:
    std::vector<std::pair<const Object*, Object*>> mMap;
};

// Declared without a body, so a field of an unsupported type fails to compile. The second
// parameter exists for the enable_if conditions of the specialisations below.
template <typename T, typename = void>
struct FieldTraits;

// Lets scenes write an enumeration by its names; specialise with a Parse(text, out) for a type.
template <typename E>
struct EnumParser {
    // A specialisation must set this to true as well as supply Parse; while it is false, an
    // enumeration accepts integers only.
    static constexpr bool defined = false;
};

// Why a JSON value cannot be held by a number of type T, or null when it can; `out` is set only
// when it can. Integers must be whole and within the type's range (a cast of anything else
// wraps or is undefined); floating-point values must be finite and within the type's range.
template <typename T>
const char* NumberFits(const nlohmann::json& j, T& out) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if (!j.is_number()) return std::is_integral_v<T> ? "expected an integer" : "expected a number";
    if constexpr (std::is_integral_v<T>) {
        constexpr const char* kRange = "the integer is out of range for this field";
        // Tested first because is_number_integer is also true for unsigned values, and reading one
        // above 2^63 - 1 as int64 would change it.
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (!std::in_range<T>(v)) return kRange;
            out = static_cast<T>(v);
        } else if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            // in_range compares by value, without the usual sign conversions: -1 is refused for an
            // unsigned T instead of turning into a huge number.
            if (!std::in_range<T>(v)) return kRange;
            out = static_cast<T>(v);
        } else {
            const double d = j.get<double>();
            // A number written with a fraction or exponent arrives as a double. 3.0 passes as 3,
            // while 2.5 is refused.
            if (!std::isfinite(d) || d != std::trunc(d)) return "expected an integer";
            // Whole doubles in [-2^63, 2^64) convert exactly to one of the 64-bit kinds.
            constexpr double kTwo63 = 9223372036854775808.0;
            // The upper bound is exclusive because 2^63 itself does not fit an int64, and a double
            // cannot hold 2^63 - 1 exactly. For example, 1e3 becomes 1000 here, which then fits an
            // int but not a uint8_t.
            if (d >= -kTwo63 && d < kTwo63) {
                const auto v = static_cast<std::int64_t>(d);
                if (!std::in_range<T>(v)) return kRange;
                out = static_cast<T>(v);
            } else if (d >= kTwo63 && d < 2.0 * kTwo63) {
                const auto v = static_cast<std::uint64_t>(d);
                if (!std::in_range<T>(v)) return kRange;
                out = static_cast<T>(v);
            } else {
                return kRange;
            }
        }
    } else {
        const double d = j.get<double>();
        // Checked before the cast, as converting a double beyond a float's range is undefined:
        // 1e39 is refused for a float. Digits a float cannot hold are rounded without an error.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return "the number is out of range for this field";
        out = static_cast<T>(d);
    }
    return nullptr;
}

// Reads a number into `out`, or records why it cannot (see NumberFits).
template <typename T>
bool ReadNumber(T& out, const nlohmann::json& j, LoadContext& ctx) {
    // Fail always returns false, so one statement both records the reason and reports the failure.
    if (const char* why = NumberFits(j, out)) return ctx.Fail(why);
    return true;
}

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
    static bool Read(T& out, const nlohmann::json& j, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return ctx.Fail("expected true or false");
            out = j.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            if (j.is_string()) {
                if constexpr (EnumParser<T>::defined) {
                    if (EnumParser<T>::Parse(j.get<std::string>(), out)) return true;
                    return ctx.Fail("unknown value '" + j.get<std::string>() + "'");
                } else {
                    return ctx.Fail("expected an integer");
                }
            }
            // The range check covers the underlying type, not the named values, so an integer that
            // matches no enumerator is still accepted.
            std::underlying_type_t<T> v{};
            if (!ReadNumber(v, j, ctx)) return false;
            out = static_cast<T>(v);
        } else {
            return ReadNumber(out, j, ctx);
        }
        return true;
    }
    static void Copy(T& d, const T& s, CloneContext&) { d = s; }
};

template <>
struct FieldTraits<std::string> {
    static bool Read(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
        // Null is read as an empty string, while null for a number or a boolean is an error.
        if (j.is_null()) {
            out.clear();
            return true;
        }
        if (!j.is_string()) return ctx.Fail("expected a string");
        out = j.get<std::string>();
        return true;
    }
    static void Copy(std::string& d, const std::string& s, CloneContext&) { d = s; }
};

// Writes straight into out, so a bad third number leaves the first two already replaced.
template <int N>
bool ReadFloats(float* out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N)
        return ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        // Checked here so that the message speaks of an array; ReadNumber would only say that a
        // number was expected.
        if (!j[i].is_number()) return ctx.Fail("expected an array of numbers");
        if (!ReadNumber(out[i], j[i], ctx)) return false;
    }
    return true;
}

template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(V& out, const nlohmann::json& j, LoadContext& ctx) {
        return ReadFloats<N>(&out[0], j, ctx);
    }
    static void Copy(V& d, const V& s, CloneContext&) { d = s; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<glm::quat> {
    // The angles go into a temporary, so a failed read leaves the old rotation in place.
    static bool Read(glm::quat& out, const nlohmann::json& j, LoadContext& ctx) {
        glm::vec3 e;
        if (!ReadFloats<3>(&e[0], j, ctx)) return false;
        out = Transform::EulerToQuat(e);
        return true;
    }
    static void Copy(glm::quat& d, const glm::quat& s, CloneContext&) { d = s; }
};

template <typename T>
struct FieldTraits<std::vector<T>> {
    static bool Read(std::vector<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Fail("expected an array");
        // Elements start from their defaults, not from the old contents, so a struct element that
        // omits a field gets the default for it. The old vector survives if any element fails.
        std::vector<T> v(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldTraits<T>::Read(v[i], j[i], ctx)) return false;
        // This must stay a move. It hands over the buffer with the elements at the same addresses,
        // and queued references inside them hold pointers to those addresses; a copy would leave
        // the pointers dangling.
        out = std::move(v);
        return true;
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, CloneContext& ctx) {
        // Copied element by element, not by plain assignment, so that references inside the
        // elements go through the CloneContext.
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            FieldTraits<T>::Copy(d[i], s[i], ctx);
    }
};

template <typename T, size_t N>
struct FieldTraits<std::array<T, N>> {
    static bool Read(std::array<T, N>& out, const nlohmann::json& j, LoadContext& ctx) {
        // A shorter array is allowed: two values for a four-element field set the first two and
        // leave the others as they were.
        if (!j.is_array() || j.size() > N)
            return ctx.Fail("expected an array of at most " + std::to_string(N) + " elements");
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldTraits<T>::Read(out[i], j[i], ctx)) return false;
        return true;
    }
    static void Copy(std::array<T, N>& d, const std::array<T, N>& s, CloneContext& ctx) {
        for (size_t i = 0; i < N; ++i)
            FieldTraits<T>::Copy(d[i], s[i], ctx);
    }
};

// A reference to a game object, or to a component of a type on it, written as the object's
// name (or a '/' path from a root) within the same scene or prefab file; null clears it.
template <typename T>
struct FieldTraits<Ref<T>> {
    static bool Read(Ref<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        if (!j.is_string()) return ctx.Fail("expected an object name");
        // The queued callback writes through this address, so the object that holds the field must
        // not move or be destroyed before the references are resolved.
        Ref<T>* slot = &out;
        ctx.refs.push_back({j.get<std::string>(), ctx.Where(), [slot](GameObject* go) {
                                if constexpr (std::is_same_v<T, GameObject>) {
                                    *slot = Ref<T>(go);
                                    return true;
                                } else {
                                    // Here go must not be null. If the object lacks the component,
                                    // the reference is cleared and the false result tells the
                                    // resolver of the mismatch.
                                    T* c = go->GetComponent<T>();
                                    *slot = Ref<T>(c);
                                    return c != nullptr;
                                }
                            }});
        return true;
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, CloneContext& ctx) {
        // The downcast relies on a copy having the same type as its original.
        d = Ref<T>(static_cast<T*>(ctx.Map(s.Get())));
    }
};

template <>
struct FieldTraits<PrefabRef> {
    static bool Read(PrefabRef& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out = {};
            return true;
        }
        if (!j.is_string()) return ctx.Fail("expected a prefab name");
        if (!ctx.loadPrefab) return ctx.Fail("prefabs cannot be referenced here");
        std::string err;
        const PrefabAsset* a = ctx.loadPrefab(j.get<std::string>(), err);
        if (!a) return ctx.Fail(err);
        out = PrefabRef(a);
        return true;
    }
    static void Copy(PrefabRef& d, const PrefabRef& s, CloneContext&) { d = s; }
};

// Plain records that list their fields with a static Reflect(builder) read from a JSON object;
// fields the JSON leaves out keep their values.
template <typename S>
class StructBuilder {
public:
    template <typename M, typename Owner>
    StructBuilder& Field(const char* name, M Owner::*member) {
        // The cast lets a struct list members inherited from a base: a pointer to a member of the
        // base becomes one of S, so the callbacks can treat the untyped object as an S.
        fields.push_back(MakeStructField<S>(name, static_cast<M S::*>(member)));
        return *this;
    }
    std::vector<FieldInfo> fields;

private:
    template <typename X, typename M>
    static FieldInfo MakeStructField(const char* name, M X::*member);
};

template <typename S>
const std::vector<FieldInfo>& StructFields() {
    // Reflect runs once for each S, at first use, and every later read and copy shares the list.
    static const std::vector<FieldInfo> fields = [] {
        StructBuilder<S> b;
        S::Reflect(b);
        return b.fields;
    }();
    return fields;
}

template <typename S, typename = void>
struct IsReflectedStruct : std::false_type {};
// Matches types whose static Reflect accepts a StructBuilder. Components are left out even when
// they match, so they are not read as plain records held by value.
template <typename S>
struct IsReflectedStruct<S, std::void_t<decltype(S::Reflect(std::declval<StructBuilder<S>&>()))>>
    : std::integral_constant<bool, !std::is_base_of_v<Component, S>> {};

template <typename S>
struct FieldTraits<S, std::enable_if_t<IsReflectedStruct<S>::value>> {
    static bool Read(S& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_object()) return ctx.Fail("expected an object with fields");
        // Nested names build up from here: key "delay" inside field "spawn" is reported as
        // "spawn.delay". The name is set before the lookup, so an unknown key also appears in its
        // own error.
        const std::string outer = ctx.field;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* f = nullptr;
            for (const FieldInfo& fi : StructFields<S>())
                if (fi.name == it.key()) f = &fi;
            ctx.field = outer + "." + it.key();
            if (!f) return ctx.Fail("unknown field");
            if (!f->read(&out, it.value(), ctx)) return false;
        }
        ctx.field = outer;
        return true;
    }
    static void Copy(S& d, const S& s, CloneContext& ctx) {
        // Only the listed fields are copied; a member missing from Reflect keeps the destination's
        // value.
        for (const FieldInfo& f : StructFields<S>())
            f.copy(&d, &s, ctx);
    }
};

// Hides the types X and M behind void pointers, so fields of different types can share one list.
// The pointers passed to the callbacks must really point to an X, because the casts check nothing.
template <typename X, typename M>
FieldInfo MakeField(const char* name, M X::*member) {
    FieldInfo f;
    f.name = name;
    f.read = [member](void* self, const nlohmann::json& j, LoadContext& ctx) {
        return FieldTraits<M>::Read(static_cast<X*>(self)->*member, j, ctx);
    };
    f.copy = [member](void* dst, const void* src, CloneContext& ctx) {
        FieldTraits<M>::Copy(static_cast<X*>(dst)->*member, static_cast<const X*>(src)->*member,
                             ctx);
    };
    return f;
}

template <typename S>
template <typename X, typename M>
FieldInfo StructBuilder<S>::MakeStructField(const char* name, M X::*member) {
    return MakeField<X>(name, member);
}

// Converts a message argument to what the receiving operation takes.
template <typename A>
A MessageArgAs(const MessageArg& a) {
    // An int counts as true unless it is 0; every other kind of argument, a float included, gives
    // false.
    if constexpr (std::is_same_v<A, bool>) {
        if (auto* b = std::get_if<bool>(&a)) return *b;
        if (auto* i = std::get_if<int>(&a)) return *i != 0;
        return false;
    } else if constexpr (std::is_arithmetic_v<A>) {
        // Numbers convert with a plain cast: 2.9 sent to an int arrives as 2, and true arrives as
        // 1. An argument that holds no number gives zero.
        if (auto* f = std::get_if<float>(&a)) return static_cast<A>(*f);
        if (auto* i = std::get_if<int>(&a)) return static_cast<A>(*i);
        if (auto* b = std::get_if<bool>(&a)) return static_cast<A>(*b);
        return A{};
    } else if constexpr (std::is_same_v<A, std::string>) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return {};
    } else if constexpr (std::is_same_v<A, GameObject*>) {
        if (auto* r = std::get_if<Ref<GameObject>>(&a)) return r->Get();
        return nullptr;
    } else if constexpr (std::is_same_v<A, glm::vec3> || std::is_same_v<A, glm::vec4>) {
        // The vector sizes do not convert into each other: a vec3 sent where a vec4 is wanted
        // gives all zeros.
        if (auto* v = std::get_if<A>(&a)) return *v;
        return A(0.0f);
    } else {
        // Any other receiving type stops the build here; a receiver that takes MessageArg gets the
        // argument as it is.
        static_assert(std::is_same_v<A, MessageArg>, "unsupported message argument type");
        return a;
    }
}

}  // namespace engine
