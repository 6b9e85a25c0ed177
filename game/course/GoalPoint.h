#pragma once
// Marks the stage's goal: registers its transform with the stage flow controller.
#include "engine/core/Component.h"

namespace edo {

class GoalPoint : public engine::Component {
public:
    void Start() override;
};

}  // namespace edo
