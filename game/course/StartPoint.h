#pragma once
// Marks the stage's start: registers its transform with the stage flow controller.
#include "engine/core/Component.h"

namespace edo {

class StartPoint : public engine::Component {
public:
    void Start() override;
};

}  // namespace edo
