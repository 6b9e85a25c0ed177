#pragma once
// Where the cross-promotion views send the player: the makers' product pages and their
// more-games page, chosen by platform and language. The addresses are the build's
// configuration; they stay on the game's own site, and only http and https addresses are
// ever opened (engine::Platform::OpenURL).
#include <array>
#include <string>
#include <string_view>

#include "engine/platform/Platform.h"
#include "game/interface/DisplayLanguage.h"

namespace edo {

struct CrossPromotionPages {
    // The web folder of the product pages; a page is this + platform word + product key +
    // language ending + ".html".
    static constexpr std::string_view kPromotionBaseURL =
        "https://www.edo-runner.example/promotion/";
    // The more-games page without its platform and language ending; the banner templates carry
    // it as MoreGameView's targetURL.
    static constexpr std::string_view kMoreGamesURL = "https://www.edo-runner.example/moregames/";
    static constexpr std::string_view kPageEnding = ".html";
    // One product page per banner slot, named after the slot's picture (there is no picture 2).
    static constexpr std::array<std::string_view, 14> kProductKeys = {
        "/app00", "/app01", "/app03", "/app04", "/app05", "/app06", "/app07",
        "/app08", "/app09", "/app10", "/app11", "/app12", "/app13", "/app14"};

    // "iphone" on an iPhone, "android" on Android, "ipad" on every other platform.
    static std::string_view PlatformWord() {
        switch (engine::Platform::kind()) {
            case engine::Platform::Kind::IPhone:
                return "iphone";
            case engine::Platform::Kind::Android:
                return "android";
            default:
                return "ipad";
        }
    }
    // The page of `prefix` for this platform and display language.
    static std::string PageURL(std::string_view prefix, std::string_view key = {}) {
        std::string url(prefix);
        url += PlatformWord();
        url += key;
        url += LanguageSuffix();
        url += kPageEnding;
        return url;
    }
};

}  // namespace edo
