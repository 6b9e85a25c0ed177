#pragma once
// Fits an interface sprite hierarchy laid out at the design resolution to the screen, keeping its
// aspect: positions follow the screen in x and y, sizes the smaller of the two ratios.
#include "engine/reflect/Registry.h"
#include "engine/sprite/UICamera.h"

namespace edo {

class AutoScaleSprite : public engine::Component {
public:
    engine::Ref<engine::UICamera> viewCamera;

    void Scaling();
    glm::vec2 Scale() const { return mScale; }
    bool IsScaling() const { return mIsScaling; }

    void Start() override { Scaling(); }
    static void Reflect(engine::TypeBuilder<AutoScaleSprite>& b) {
        b.Field("viewCamera", &AutoScaleSprite::viewCamera);
    }

private:
    bool mIsScaling = false;
    glm::vec2 mScale{0.0f};
};

// The same, stretching x and y each by their own ratio.
class AutoScaleSpriteXY : public engine::Component {
public:
    engine::Ref<engine::UICamera> viewCamera;

    void Scaling();
    glm::vec2 Scale() const { return mScale; }
    bool IsScaling() const { return mIsScaling; }

    void Start() override { Scaling(); }
    static void Reflect(engine::TypeBuilder<AutoScaleSpriteXY>& b) {
        b.Field("viewCamera", &AutoScaleSpriteXY::viewCamera);
    }

private:
    bool mIsScaling = false;
    glm::vec2 mScale{0.0f};
};

// Fits a 3D object placed in the interface to the screen, once, before its first frame.
class AutoScale3DGUI : public engine::Component {
public:
    enum class ScalingMode { UseMin = 0, UseMax = 1, UseMin3D = 2, UseMax3D = 3 };
    enum class PositionScalingMode { Global = 0, Local = 1 };

    engine::Ref<engine::UICamera> viewCamera;
    ScalingMode scalingMode = ScalingMode::UseMin;
    PositionScalingMode positionScalingMode = PositionScalingMode::Global;

    void Start() override;
    static void Reflect(engine::TypeBuilder<AutoScale3DGUI>& b) {
        b.Field("viewCamera", &AutoScale3DGUI::viewCamera)
            .Field("scalingMode", &AutoScale3DGUI::scalingMode)
            .Field("positionScalingMode", &AutoScale3DGUI::positionScalingMode);
    }
};

}  // namespace edo
