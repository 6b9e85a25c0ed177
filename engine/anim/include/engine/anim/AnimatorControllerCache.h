#pragma once
// Controllers by name from content/anim/<Name>.json, each read once and shared by every animator
// that names it.
#include <memory>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorControllerCache {
public:
    // Null when the file is missing or bad; that is reported once as a content failure naming
    // the file and the element at fault, and the name is not read again.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);
    static void Clear();
};

}  // namespace engine
