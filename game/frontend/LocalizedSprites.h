#pragma once
// Sprites that have a Japanese and an English picture ("…_jp", "…_en"): before the first frame
// each shows the picture of the display language, so a scene is laid out once for both.
#include <vector>

#include "engine/core/Registry.h"
#include "engine/sprite/Sprite.h"

namespace edo {

class LocalizedSprites : public engine::Component {
public:
    std::vector<engine::Ref<engine::Sprite>> sprites;

    // "name_jp" or "name_en" with the display language's ending; other names as they are.
    static std::string InDisplayLanguage(const std::string& spriteName);

    void Awake() override;

    static void Reflect(engine::TypeBuilder<LocalizedSprites>& b) {
        b.Field("sprites", &LocalizedSprites::sprites);
    }
};

}  // namespace edo
