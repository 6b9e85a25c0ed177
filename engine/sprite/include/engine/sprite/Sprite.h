#pragma once
// An interface sprite: a named image from a sprite collection (an atlas generated at build), with
// its own colour, scale, flip and pivot. The interface camera draws it; headless runs keep the
// state so the game's logic is the same with or without a screen.
#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Registry.h"

namespace engine {

class SpriteCollection;
struct SpriteFrame;

class Sprite : public Component {
public:
    std::string collection;
    std::string spriteName;
    glm::vec4 color{1.0f};
    // The sprite's own scale, apart from its object's transform (the interface scalers change it).
    glm::vec3 scale{1.0f};
    bool flipX = false;
    bool flipY = false;
    glm::vec2 pivot{0.5f, 0.5f};  // fractions of the size from the top-left corner
    bool visible = true;
    int order = 0;  // drawing order among sprites at the same depth
    // When set (both above zero), a sprite with 9-slice borders is drawn as a panel of this
    // design size: the corners keep their size and the edges and middle stretch.
    glm::vec2 slicedSize{0.0f};

    void SetSprite(std::string_view name) { spriteName.assign(name.data(), name.size()); }
    const std::string& currentSpriteName() const { return spriteName; }

    // The entry of the current name in the collection's page of that scale, or null. Looked up
    // only when the collection, the name or the scale differ from the last call.
    const SpriteFrame* Resolve(int pageScale);
    const SpriteCollection* resolvedCollection() const { return mResolvedCollection; }
    // The drawn size in design pixels before any scale: the sliced size or the sprite's own.
    glm::vec2 DesignSize(const SpriteFrame& f) const;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Sprite*>& allEnabled();

    static void Reflect(TypeBuilder<Sprite>& b) {
        b.Field("collection", &Sprite::collection)
            .Field("spriteName", &Sprite::spriteName)
            .Field("color", &Sprite::color)
            .Field("scale", &Sprite::scale)
            .Field("flipX", &Sprite::flipX)
            .Field("flipY", &Sprite::flipY)
            .Field("pivot", &Sprite::pivot)
            .Field("visible", &Sprite::visible)
            .Field("order", &Sprite::order)
            .Field("slicedSize", &Sprite::slicedSize);
    }

private:
    size_t mEnabledSlot = EnabledList<Sprite>::kNone;
    std::string mResolvedCollectionName, mResolvedName;
    int mResolvedScale = 0;
    const SpriteCollection* mResolvedCollection = nullptr;
    int mResolvedIndex = -1;
};

}  // namespace engine
