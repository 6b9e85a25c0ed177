#pragma once
// What the engine knows of a component type: its name, how to make one, its fields by their code
// names (for scene and prefab loading and for copies), its named messages and its execution order.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Message.h"

namespace engine {

class Component;
class GameObject;
class LoadContext;
class CloneContext;

struct FieldInfo {
    std::string name;
    // Reads the field of the object at `self` (a pointer to the declaring type) from JSON.
    std::function<bool(void* self, const nlohmann::json& value, LoadContext& ctx)> read;
    std::function<void(void* dst, const void* src, CloneContext& ctx)> copy;
};

struct MessageInfo {
    MessageId id = 0;
    std::function<void(Component*, const MessageArg&)> call;
};

class TypeInfo {
public:
    std::string name;
    std::type_index type{typeid(void)};
    const TypeInfo* base = nullptr;
    std::function<Component*()> create;  // empty for abstract types
    std::function<void*(Component*)> cast;
    std::vector<FieldInfo> fields;
    std::vector<MessageInfo> messages;
    int executionOrder = 0;

    const FieldInfo* FindField(std::string_view field) const;
    const MessageInfo* FindMessage(MessageId id) const;
    bool IsA(const TypeInfo* other) const;
    // Reads one field, looking through the base types as well.
    bool ReadField(Component* c, std::string_view field, const nlohmann::json& v,
                   LoadContext& ctx) const;
    // Copies every registered field of this type and its bases.
    void CopyFields(Component* dst, const Component* src, CloneContext& ctx) const;
};

}  // namespace engine
