#pragma once
// Marks a food pickup spot. The course builders find the spots by the group's name
// ("RecoverItem"), not by this component; it only labels the group for whoever reads the scene.
#include "engine/core/Registry.h"

namespace edo {

class RecoverItem : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<RecoverItem>&) {}
};

}  // namespace edo
