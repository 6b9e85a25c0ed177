#include "game/player/AutoMenuPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/sprite/UIButton.h"
#include "engine/sprite/UICamera.h"
#include "engine/sprite/UIFocusScope.h"

namespace edo {

void AutoMenuPlayer::Reflect(engine::TypeBuilder<AutoMenuPlayer>& b) {
    b.Field("clearChoice", &AutoMenuPlayer::clearChoice)
        .Field("gameOverChoice", &AutoMenuPlayer::gameOverChoice)
        .Field("wait", &AutoMenuPlayer::wait);
}

glm::vec2 AutoMenuPlayer::SpaceToPixels(glm::vec2 space) {
    const engine::UICamera* cam = engine::UICamera::current();
    const glm::vec2 native = cam ? cam->nativeResolution : engine::UICamera::kDefaultNative;
    const glm::vec2 target = engine::UICamera::TargetFor(native);
    const glm::vec2 screen{static_cast<float>(engine::Input::screenWidth()),
                           static_cast<float>(engine::Input::screenHeight())};
    const glm::vec2 ratio{screen.x > 0.0f ? screen.x / target.x : 1.0f,
                          screen.y > 0.0f ? screen.y / target.y : 1.0f};
    return (space + target * 0.5f) * ratio;
}

engine::UIButton* AutoMenuPlayer::Shown() const {
    for (engine::UIButton* b : engine::UIButton::allEnabled()) {
        if (b->pressMessage != clearChoice && b->pressMessage != gameOverChoice) continue;
        if (b->Navigable() && engine::UIFocusScope::Admits(*b)) return b;
    }
    return nullptr;
}

void AutoMenuPlayer::Update() {
    engine::UIButton* b = Shown();
    if (b != mSeen.Get()) {
        mSeen = engine::Ref<engine::UIButton>(b);
        mSeenFor = 0.0f;
        mTapped = false;
    }
    if (!b || mTapped) return;
    mSeenFor += engine::Time::unscaledDeltaTime();
    if (mSeenFor < wait || engine::InputInjector::busy()) return;
    glm::vec2 centre{0.0f}, size{0.0f};
    if (!b->Rect(centre, size)) return;
    const glm::vec2 px = SpaceToPixels(centre);
    if (engine::InputInjector::Swipe(px, px)) {
        mTapped = true;
        engine::Log::Info("bot: taps {}", b->pressMessage);
    }
}

}  // namespace edo
