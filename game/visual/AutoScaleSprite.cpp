/*
 * Multiplies positions and sizes by the screen ratio of a UI camera. For sprites, the topmost one
 * in a hierarchy scales itself and then the descendants with the same kind of scaler, marking each
 * as done so that its own Start returns at once; SizeFactor and SameKindOn are where the two kinds
 * differ. AutoScale3DGUI works alone, changing only its own transform in Start.
 */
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

}  // namespace

void SpriteScaler::Scaling() {
    if (mIsScaling) return;
    engine::Sprite* sprite = gameObject()->GetComponent<engine::Sprite>();
    // An element with a sprite anywhere above it never scales itself; it can only be reached by an
    // ancestor's visit. Scaling in both places would apply the factor twice.
    if (!sprite || AncestorHasSprite(gameObject())) return;
    engine::UICamera* cam = FindUICamera(viewCamera, gameObject());
    // Returns before the guard is set, so a later call can still scale once a camera is found.
    if (!cam) return;
    const glm::vec2 r = ScreenRatio(*cam);
    const glm::vec2 f = SizeFactor(r);
    glm::vec3 p = transform().position();
    transform().SetPosition({r.x * p.x, r.y * p.y, p.z});
    sprite->scale = {f.x * sprite->scale.x, f.y * sprite->scale.y, sprite->scale.z};
    mIsScaling = true;
    mScale = r;
    // Every descendant is visited, depth first; those with a sprite and a scaler of this kind that
    // has not scaled yet are scaled by this one and marked done.
    auto visit = [&](auto&& self, engine::GameObject* go) -> void {
        for (engine::Transform* ch : go->transform().children()) {
            engine::GameObject* c = ch->gameObject();
            engine::Sprite* s = c->GetComponent<engine::Sprite>();
            SpriteScaler* scaler = SameKindOn(*c);
            if (s && scaler && !scaler->mIsScaling) {
                // Child offsets use the size factor, not the screen ratio, to stay in proportion
                // to the sprites. With a ratio of (1.5, 1.2) and the smaller one as factor, a root
                // at x = 100 moves to 150 and a child at local x = 10 to 12.
                glm::vec3 lp = c->transform().localPosition();
                c->transform().SetLocalPosition({lp.x * f.x, lp.y * f.y, lp.z});
                s->scale = {s->scale.x * f.x, s->scale.y * f.y, s->scale.z};
                scaler->mIsScaling = true;
                scaler->mScale = f;
            }
            self(self, c);
        }
    };
    visit(visit, gameObject());
}

glm::vec2 AutoScaleSprite::SizeFactor(glm::vec2 r) const {
    const float m = std::min(r.x, r.y);
    return {m, m};
}

SpriteScaler* AutoScaleSprite::SameKindOn(const engine::GameObject& go) const {
    // The lookup is by concrete type, so a visit does not take along scalers of the XY kind.
    return go.GetComponent<AutoScaleSprite>();
}

SpriteScaler* AutoScaleSpriteXY::SameKindOn(const engine::GameObject& go) const {
    return go.GetComponent<AutoScaleSpriteXY>();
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
    // a scales x and y, b scales z. The two 3D modes use one value for both and so keep the
    // object's proportions.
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
