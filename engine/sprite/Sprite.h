#pragma once
// An interface sprite: a named image from a sprite collection (an atlas generated at build), with
// its own colour, scale, flip and pivot. The interface camera draws it; headless runs keep the
// state so the game's logic is the same with or without a screen.
#include <glm/glm.hpp>

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

class Sprite : public Component {
public:
    std::string collection;
    std::string spriteName;
    glm::vec4 color{1.0f};
    // The sprite's own scale, apart from its object's transform (the interface scalers change it).
    glm::vec3 scale{1.0f};
    bool flipX = false;
    bool flipY = false;
    glm::vec2 pivot{0.5f, 0.5f};
    bool visible = true;
    int order = 0;  // drawing order among sprites at the same depth

    void SetSprite(std::string_view name) { spriteName.assign(name.data(), name.size()); }
    const std::string& CurrentSpriteName() const { return spriteName; }

    static void Reflect(TypeBuilder<Sprite>& b) {
        b.Field("collection", &Sprite::collection)
            .Field("spriteName", &Sprite::spriteName)
            .Field("color", &Sprite::color)
            .Field("scale", &Sprite::scale)
            .Field("flipX", &Sprite::flipX)
            .Field("flipY", &Sprite::flipY)
            .Field("pivot", &Sprite::pivot)
            .Field("visible", &Sprite::visible)
            .Field("order", &Sprite::order);
    }
};

}  // namespace engine
