#pragma once
// A drop-in animation: moves its object through a list of screen positions, telling a chosen
// object after each move (banners, clear-target panels and tutorial arrows use it).
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"

namespace edo {

class FallBouncingAnimation : public engine::Component {
public:
    std::vector<glm::vec2> targetPositions;
    std::vector<float> moveTimes;
    engine::EaseType easeType = engine::EaseType::linear;
    engine::LoopType loopType = engine::LoopType::none;
    engine::Ref<engine::GameObject> targetObject;
    std::string methodName;

    void StartAnimation(glm::vec2 scale);
    void StartAnimation(engine::LoopType type, glm::vec2 scale);
    void ResetPosition();
    void OnAnimationCompleted();

    int AnimCount() const { return mAnimCount; }

    void Awake() override;
    static void Reflect(engine::TypeBuilder<FallBouncingAnimation>& b);

private:
    void StartTween();
    bool UnderASprite() const;

    int mAnimCount = 0;
    glm::vec2 mPositionScale{1.0f, 1.0f};
    glm::vec3 mInitialPosition{0.0f};
};

}  // namespace edo
