#pragma once
// Named messages: operations that buttons, tweens, fades and animation events call by name.
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// Names are interned once so that a message sent every frame costs no string work.
using MessageId = uint32_t;
MessageId InternMessage(std::string_view name);
const std::string& MessageName(MessageId id);

using MessageArg = std::variant<std::monostate, float, int, bool, std::string, Ref<GameObject>,
                                glm::vec3, glm::vec4>;

}  // namespace engine
