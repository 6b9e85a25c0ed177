#pragma once
// A grow animation: scales its object to a final x and y scale, then tells a chosen object (the
// game-start and other banners use it).
#include <glm/glm.hpp>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace edo {

class ScaleBouncingAnimation : public engine::Component {
public:
    glm::vec2 lastScale{1.0f, 1.0f};
    float scalingTime = 0.5f;
    engine::Ref<engine::GameObject> targetObject;
    std::string methodName;

    void StartAnimation();
    void OnAnimationCompleted();

    static void Reflect(engine::TypeBuilder<ScaleBouncingAnimation>& b);
};

}  // namespace edo
