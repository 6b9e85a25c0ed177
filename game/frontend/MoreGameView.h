#pragma once
// The more-games button: opens the page that lists more of the makers' games, for this platform
// and display language.
#include <string>

#include "engine/core/Registry.h"

namespace edo {

class MoreGameView : public engine::Component {
public:
    // The page's address without its platform and language ending, from the scene.
    std::string targetURL;

    // The press message.
    void OpenURL();
    std::string PageURL() const;

    static void Reflect(engine::TypeBuilder<MoreGameView>& b) {
        b.Field("targetURL", &MoreGameView::targetURL).Message("OpenURL", &MoreGameView::OpenURL);
    }
};

}  // namespace edo
