/*
 * Keeps one TypeInfo per C++ type, found by name or by type_index, and links it to its base so
 * that field and message lookups can walk up the hierarchy. A base has to be added before the
 * types derived from it, because the link is made once, at registration. LoadContext tracks the
 * place being read in a file and turns the first failure into the load's error.
 */
#include "engine/core/Registry.h"

#include <deque>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Types {
    std::deque<TypeInfo> infos;  // stable addresses
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
Types& All() {
    static Types t;
    return t;
}
}  // namespace

TypeInfo& Registry::Add(std::string_view name, const std::type_info& t,
                        const std::type_info& base) {
    Types& all = All();
    auto it = all.byType.find(std::type_index(t));
    if (it != all.byType.end()) {
        // Registering twice (several test fixtures, say) refreshes the entry in place.
        TypeInfo& info = *it->second;
        // The name, base and execution order stay as they were, and pointers to the entry remain
        // valid.
        info.fields.clear();
        info.messages.clear();
        return info;
    }
    TypeInfo& info = all.infos.emplace_back();
    info.name = std::string(name);
    info.type = std::type_index(t);
    auto b = all.byType.find(std::type_index(base));
    // With an unregistered base the link is null, and lookups from this type end here.
    info.base = b != all.byType.end() ? b->second : nullptr;
    if (info.base) info.executionOrder = info.base->executionOrder;
    all.byName[info.name] = &info;
    all.byType[info.type] = &info;
    return info;
}

const TypeInfo* Registry::Find(std::string_view name) {
    Types& all = All();
    auto it = all.byName.find(std::string(name));
    return it == all.byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(const std::type_info& t) {
    Types& all = All();
    auto it = all.byType.find(std::type_index(t));
    return it == all.byType.end() ? nullptr : it->second;
}

const TypeInfo* FindTypeInfo(const std::type_info& t) {
    return Registry::Find(t);
}

// Searches the nearest type first, so a derived field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MessageInfo* TypeInfo::FindMessage(MessageId id) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MessageInfo& m : t->messages)
            if (m.id == id) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == other) return true;
    return false;
}

// The component goes through the cast of the type that declares the field, which may be a base of
// this one.
bool TypeInfo::ReadField(Component* c, std::string_view field, const nlohmann::json& v,
                         LoadContext& ctx) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return f.read(t->cast(c), v, ctx);
    return ctx.Fail("unknown field");
}

// Unlike the lookups, this also copies base fields that a derived field of the same name hides.
void TypeInfo::CopyFields(Component* dst, const Component* src, CloneContext& ctx) const {
    Component* s = const_cast<Component*>(src);
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            f.copy(t->cast(dst), t->cast(s), ctx);
}

// Empty parts are left out, giving for example: a.json: object 'Car/Wheel', field 'mass'.
std::string LoadContext::Where() const {
    std::string w = file.empty() ? std::string("<memory>") : file;
    if (!object.empty()) w += ": object '" + object + "'";
    if (!component.empty()) w += ", component '" + component + "'";
    if (!field.empty()) w += ", field '" + field + "'";
    return w;
}

bool LoadContext::Fail(const std::string& message) {
    // Only the first failure is kept, as later ones may just follow from it.
    if (error.empty()) error = Where() + ": " + message;
    return false;
}

}  // namespace engine
