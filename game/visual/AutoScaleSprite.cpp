#include "game/visual/AutoScaleSprite.h"

#include <algorithm>
#include <array>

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

// A sprite's rectangle in the camera's space, and back: corners from its position, pivot (from
// the top-left corner, y up) and drawn size.
struct Box {
    glm::vec2 low, high;
};

Box BoxOf(glm::vec2 position, glm::vec2 pivot, glm::vec2 size) {
    const glm::vec2 low{position.x - pivot.x * size.x, position.y - (1.0f - pivot.y) * size.y};
    return {low, low + size};
}

glm::vec2 PositionOf(const Box& b, glm::vec2 pivot) {
    const glm::vec2 size = b.high - b.low;
    return {b.low.x + pivot.x * size.x, b.low.y + (1.0f - pivot.y) * size.y};
}

}  // namespace

void SpriteScaler::Scaling() {
    if (mIsScaling) return;
    engine::Sprite* sprite = gameObject()->GetComponent<engine::Sprite>();
    if (!sprite || AncestorHasSprite(gameObject())) return;
    engine::UICamera* cam = FindUICamera(viewCamera, gameObject());
    if (!cam) return;
    const SafeLayout layout = SafeScreenLayout(*cam);
    const glm::vec2 r = layout.ratio;
    const glm::vec2 f = SizeFactor(r);
    glm::vec3 p = transform().position();
    // What reaches an edge of the design screen before scaling, when the device has insets.
    const engine::SpriteFrame* frame = nullptr;
    glm::vec2 drawn{0.0f};
    std::array<bool, 4> reaches{};  // left, bottom, right, top
    const bool insets = engine::UICamera::safeArea() != engine::UICamera::SafeArea{};
    if (insets && Bleeds() && (frame = sprite->Resolve(1))) {
        drawn = glm::abs(sprite->DesignSize(*frame) * glm::vec2(sprite->scale) *
                         glm::vec2(transform().lossyScale()));
        const Box b = BoxOf(glm::vec2(p), sprite->pivot, drawn);
        const glm::vec2 half = cam->nativeResolution * 0.5f - glm::vec2(0.5f);
        if (drawn.x > 0.0f && drawn.y > 0.0f)
            reaches = {b.low.x <= -half.x, b.low.y <= -half.y, b.high.x >= half.x,
                       b.high.y >= half.y};
    }
    transform().SetPosition({layout.centre.x + r.x * p.x, layout.centre.y + r.y * p.y, p.z});
    sprite->scale = {f.x * sprite->scale.x, f.y * sprite->scale.y, sprite->scale.z};
    if (reaches[0] || reaches[1] || reaches[2] || reaches[3]) {
        // A stretched backdrop, dim or cover that meets an edge of the design screen carries on
        // to the window's edge through the insets, so no bare band is left there.
        const glm::vec2 half = cam->targetResolution() * 0.5f;
        Box b = BoxOf(glm::vec2(transform().position()), sprite->pivot, drawn * f);
        if (reaches[0]) b.low.x = std::min(b.low.x, -half.x);
        if (reaches[1]) b.low.y = std::min(b.low.y, -half.y);
        if (reaches[2]) b.high.x = std::max(b.high.x, half.x);
        if (reaches[3]) b.high.y = std::max(b.high.y, half.y);
        const glm::vec2 grow = (b.high - b.low) / (drawn * f);
        sprite->scale = {sprite->scale.x * grow.x, sprite->scale.y * grow.y, sprite->scale.z};
        const glm::vec2 at = PositionOf(b, sprite->pivot);
        transform().SetPosition({at.x, at.y, transform().position().z});
    }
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
    const SafeLayout layout = SafeScreenLayout(*cam);
    const glm::vec2 r = layout.ratio;
    const bool threeD =
        scalingMode == ScalingMode::UseMin3D || scalingMode == ScalingMode::UseMax3D;
    const float f = threeD ? r.x : 1.125f;
    const bool global = positionScalingMode == PositionScalingMode::Global;
    glm::vec3 p = global ? transform().position() : transform().localPosition();
    // A position inside a scaled sprite moves with that sprite; any other one moves into the
    // part of the screen the insets leave.
    const glm::vec2 c =
        global || !AncestorHasSprite(gameObject()) ? layout.centre : glm::vec2(0.0f);
    p = {c.x + r.x * p.x, c.y + r.y * p.y, f * p.z};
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
