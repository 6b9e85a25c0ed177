/*
 * Turns a C++ component class into a TypeInfo record that can be looked up by name or by C++ type.
 * Register obtains the record from Add, fills in its creation and cast functions, then hands it to
 * a TypeBuilder, through which the type's Reflect appends fields and messages.
 */
#pragma once
// The registry of component types. Each type registers once, at start-up, with
//   Registry::Register<MyType, BaseType>("MyType");
// which calls MyType::Reflect(TypeBuilder<MyType>&) when the type declares one.
#include <string_view>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/TypeInfo.h"

namespace engine {

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : mInfo(info) {}

    // Owner is deduced separately because the address of an inherited member has the base class's
    // type; the cast below turns it into a member of T.
    template <typename M, typename Owner>
    TypeBuilder& Field(const char* name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        mInfo.fields.push_back(MakeField<T>(name, static_cast<M T::*>(member)));
        return *this;
    }
    template <typename Owner>
    TypeBuilder& Message(const char* name, void (Owner::*fn)()) {
        return AddMessage(name,
                          [fn](Component* c, const MessageArg&) { (static_cast<T*>(c)->*fn)(); });
    }
    template <typename Owner, typename A>
    TypeBuilder& Message(const char* name, void (Owner::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        // Arg drops const and reference, so a handler taking const std::string& asks MessageArgAs
        // for a std::string.
        return AddMessage(name, [fn](Component* c, const MessageArg& a) {
            (static_cast<T*>(c)->*fn)(MessageArgAs<Arg>(a));
        });
    }
    TypeBuilder& ExecutionOrder(int order) {
        mInfo.executionOrder = order;
        return *this;
    }

private:
    TypeBuilder& AddMessage(const char* name,
                            std::function<void(Component*, const MessageArg&)> f) {
        mInfo.messages.push_back({InternMessage(name), std::move(f)});
        return *this;
    }
    TypeInfo& mInfo;
};

// A Reflect inherited from a base that takes TypeBuilder<Base>& doesn't match TypeBuilder<T>&, so
// such a type registers without fields or messages of its own.
template <typename T, typename = void>
struct HasReflect : std::false_type {};
template <typename T>
struct HasReflect<T, std::void_t<decltype(T::Reflect(std::declval<TypeBuilder<T>&>()))>>
    : std::true_type {};

class Registry {
public:
    template <typename T, typename Base = Component>
    static TypeInfo& Register(std::string_view name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = Add(name, typeid(T), typeid(Base));
        // Abstract types and those without a default constructor get no create function here.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return static_cast<Component*>(new T()); };
        // The cast is unchecked: c must really be a T, and the result may only be turned back into
        // a T*.
        info.cast = [](Component* c) { return static_cast<void*>(static_cast<T*>(c)); };
        if constexpr (HasReflect<T>::value) {
            TypeBuilder<T> b(info);
            T::Reflect(b);
        }
        return info;
    }
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& t);
    template <typename T>
    static const TypeInfo* Find() {
        return Find(typeid(T));
    }

private:
    static TypeInfo& Add(std::string_view name, const std::type_info& t,
                         const std::type_info& base);
};

}  // namespace engine
