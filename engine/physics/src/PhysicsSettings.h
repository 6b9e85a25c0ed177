#pragma once
// Scene-set physics options: layer pairs that never make contacts, applied when it awakes, e.g.
//   {"type": "PhysicsSettings", "ignore": [[13, 14], [9, 9]]}
#include <array>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

template <typename T>
class TypeBuilder;

class PhysicsSettings : public Component {
public:
    std::vector<std::array<int, 2>> ignore;

    void Awake() override;
    static void Reflect(TypeBuilder<PhysicsSettings>& b);
};

}  // namespace engine
