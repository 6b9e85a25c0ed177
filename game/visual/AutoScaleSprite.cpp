#include "game/visual/AutoScaleSprite.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/sprite/Sprite.h"
#include "game/visual/UICameraLookup.h"

namespace edo {
namespace {

bool AncestorHasSprite(const engine::GameObject* go) {
    for (const engine::Transform* t = go->transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<engine::Sprite>()) return true;
    return false;
}

// Visits every descendant depth first; `f` is called on those with a sprite and a scaler of
// type S that has not scaled yet.
template <typename S, typename F>
void VisitScalableChildren(engine::GameObject* go, F&& f) {
    for (engine::Transform* ch : go->transform().children()) {
        engine::GameObject* c = ch->gameObject();
        engine::Sprite* sprite = c->GetComponent<engine::Sprite>();
        S* scaler = c->GetComponent<S>();
        if (sprite && scaler && !scaler->IsScaling()) f(*c, *sprite, *scaler);
        VisitScalableChildren<S>(c, f);
    }
}

}  // namespace

void AutoScaleSprite::Scaling() {
    if (mIsScaling) return;
    engine::Sprite* sprite = gameObject()->GetComponent<engine::Sprite>();
    if (!sprite || AncestorHasSprite(gameObject())) return;
    engine::UICamera* cam = FindUICamera(viewCamera, gameObject());
    if (!cam) return;
    const glm::vec2 r = ScreenRatio(*cam);
    const float m = std::min(r.x, r.y);
    glm::vec3 p = transform().position();
    transform().SetPosition({r.x * p.x, r.y * p.y, p.z});
    sprite->scale = {m * sprite->scale.x, m * sprite->scale.y, sprite->scale.z};
    mIsScaling = true;
    mScale = r;
    VisitScalableChildren<AutoScaleSprite>(
        gameObject(), [m](engine::GameObject& c, engine::Sprite& s, AutoScaleSprite& scaler) {
            glm::vec3 lp = c.transform().localPosition();
            c.transform().SetLocalPosition({lp.x * m, lp.y * m, lp.z});
            s.scale = {s.scale.x * m, s.scale.y * m, s.scale.z};
            scaler.mIsScaling = true;
            scaler.mScale = {m, m};
        });
}

void AutoScaleSpriteXY::Scaling() {
    if (mIsScaling) return;
    engine::Sprite* sprite = gameObject()->GetComponent<engine::Sprite>();
    if (!sprite || AncestorHasSprite(gameObject())) return;
    engine::UICamera* cam = FindUICamera(viewCamera, gameObject());
    if (!cam) return;
    const glm::vec2 r = ScreenRatio(*cam);
    glm::vec3 p = transform().position();
    transform().SetPosition({r.x * p.x, r.y * p.y, p.z});
    sprite->scale = {r.x * sprite->scale.x, r.y * sprite->scale.y, sprite->scale.z};
    mIsScaling = true;
    mScale = r;
    VisitScalableChildren<AutoScaleSpriteXY>(
        gameObject(), [r](engine::GameObject& c, engine::Sprite& s, AutoScaleSpriteXY& scaler) {
            glm::vec3 lp = c.transform().localPosition();
            c.transform().SetLocalPosition({lp.x * r.x, lp.y * r.y, lp.z});
            s.scale = {s.scale.x * r.x, s.scale.y * r.y, s.scale.z};
            scaler.mIsScaling = true;
            scaler.mScale = r;
        });
}

void AutoScale3DGUI::Start() {
    engine::UICamera* cam = FindUICamera(viewCamera, gameObject());
    if (!cam) return;
    const glm::vec2 r = ScreenRatio(*cam);
    const bool threeD =
        scalingMode == ScalingMode::UseMin3D || scalingMode == ScalingMode::UseMax3D;
    const float f = threeD ? r.x : 1.125f;
    const bool global = positionScalingMode == PositionScalingMode::Global;
    glm::vec3 p = global ? transform().position() : transform().localPosition();
    p = {r.x * p.x, r.y * p.y, f * p.z};
    if (global)
        transform().SetPosition(p);
    else
        transform().SetLocalPosition(p);
    float a = 1.0f, b = 1.0f;
    switch (scalingMode) {
        case ScalingMode::UseMin:
            a = std::min(r.x, r.y), b = 1.125f;
            break;
        case ScalingMode::UseMax:
            a = std::max(r.x, r.y), b = 1.333333f;
            break;
        case ScalingMode::UseMin3D:
            a = b = std::min(r.x, r.y);
            break;
        case ScalingMode::UseMax3D:
            a = b = std::max(r.x, r.y);
            break;
    }
    glm::vec3 s = transform().localScale();
    transform().SetLocalScale({a * s.x, a * s.y, b * s.z});
}

}  // namespace edo
