#pragma once
// Marks a tool pickup spot. The course builders find the spots by the group's name
// ("MoveItem"), not by this component; it only labels the group for whoever reads the scene.
#include "engine/core/Registry.h"

namespace edo {

class MoveItem : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<MoveItem>&) {}
};

}  // namespace edo
