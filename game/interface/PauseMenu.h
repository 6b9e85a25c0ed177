#pragma once
// The pause panel's two confirmation windows: retry the lap, or retire to stage select.
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace edo {

class PauseMenu : public engine::Component {
public:
    engine::Ref<engine::GameObject> retryWindow;
    engine::Ref<engine::GameObject> retireWindow;

    void OpenRetryWindow();
    void CloseRetryWindow();
    void OpenRetireWindow();
    void CloseRetireWindow();

    // The back key on the open pause panel: closes an open confirmation window, else the panel
    // itself (the game runs on), as a player stepping back out of a menu expects.
    void Back();
    bool IsWindowOpen() const;

    static void Reflect(engine::TypeBuilder<PauseMenu>& b);
};

}  // namespace edo
