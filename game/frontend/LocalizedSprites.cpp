/*
 * Swaps the language ending of sprite names for the display language's and applies the result to
 * the listed sprites in Awake.
 */
#include "game/frontend/LocalizedSprites.h"

#include "game/interface/DisplayLanguage.h"

namespace edo {

std::string LocalizedSprites::InDisplayLanguage(const std::string& spriteName) {
    const size_t n = spriteName.size();
    // Shorter names must leave here, because n - 3 would wrap around in the unsigned size.
    if (n < 3) return spriteName;
    const std::string_view ending(spriteName.data() + n - 3, 3);
    if (ending != "_jp" && ending != "_en") return spriteName;
    return spriteName.substr(0, n - 3) + LanguageSuffix();
}

void LocalizedSprites::Awake() {
    for (const engine::Ref<engine::Sprite>& ref : sprites)
        if (engine::Sprite* s = ref.Get()) s->SetSprite(InDisplayLanguage(s->spriteName));
}

}  // namespace edo
