#include "game/frontend/MoreGameView.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/frontend/CrossPromotionPages.h"
#include "game/services/SocialManager.h"

namespace edo {

std::string MoreGameView::PageURL() const {
    return CrossPromotionPages::PageURL(targetURL);
}

void MoreGameView::OpenURL() {
    // The sign-in lives across scenes; a scene without one simply has nobody signed in.
    if (SocialManager* social = engine::World::Get().FindObjectOfType<SocialManager>();
        social && social->Authenticated())
        social->ReportAchievement("Repeater");
    engine::Platform::OpenURL(PageURL());
}

}  // namespace edo
