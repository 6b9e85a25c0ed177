#pragma once
// Fitting interface elements laid out at the design resolution to the screen, once: sprite
// hierarchies (keeping their aspect, or stretched in x and y) and 3D objects in the interface.
#include "engine/core/Registry.h"
#include "engine/sprite/UICamera.h"

namespace edo {

// What both sprite scalers share: the camera, the once-only guard and the factors applied.
class SpriteScaler : public engine::Component {
public:
    engine::Ref<engine::UICamera> viewCamera;

    // Scales the element now (it also runs before its first frame); a second call does nothing.
    void Scaling();
    glm::vec2 Scale() const { return mScale; }
    bool IsScaling() const { return mIsScaling; }

    void Start() override { Scaling(); }

protected:
    // Sizes are multiplied by this, given target/native of the screen in x and y.
    virtual glm::vec2 SizeFactor(glm::vec2 ratio) const = 0;
    // The object's scaler of this same kind, which this one's visit takes along; null if none.
    virtual SpriteScaler* SameKindOn(const engine::GameObject& go) const = 0;
    // Whether a sprite that meets an edge of the design screen is stretched on through the
    // device's insets to the window's edge: backdrops and dims do, buttons and panels do not.
    virtual bool Bleeds() const { return false; }

private:
    bool mIsScaling = false;
    glm::vec2 mScale{0.0f};
};

// Keeps the aspect: positions follow the screen in x and y, sizes the smaller of the two ratios.
class AutoScaleSprite : public SpriteScaler {
public:
    static void Reflect(engine::TypeBuilder<AutoScaleSprite>& b) {
        b.Field("viewCamera", &AutoScaleSprite::viewCamera);
    }

protected:
    glm::vec2 SizeFactor(glm::vec2 r) const override;
    SpriteScaler* SameKindOn(const engine::GameObject& go) const override;
};

// Stretches x and y each by their own ratio.
class AutoScaleSpriteXY : public SpriteScaler {
public:
    static void Reflect(engine::TypeBuilder<AutoScaleSpriteXY>& b) {
        b.Field("viewCamera", &AutoScaleSpriteXY::viewCamera);
    }

protected:
    glm::vec2 SizeFactor(glm::vec2 r) const override { return r; }
    SpriteScaler* SameKindOn(const engine::GameObject& go) const override;
    bool Bleeds() const override { return true; }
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
