#pragma once
// The question whether to quit the game, opened by the back key (Escape on a keyboard) on every
// platform. Over an open pause panel the key steps back out of the panel instead, and over the
// results screen it does nothing. Closing the question restores the pause the game was in.
// It also pauses a running play when the game goes to the background.
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace edo {

class ConfirmExit : public engine::Component {
public:
    engine::Ref<engine::GameObject> confirmObj;

    bool IsOpenConfirmExit() const { return isOpenConfirmExit; }

    // Press messages of the question window.
    void PressQuit();
    // Asks the question from a screen whose own window takes the back key (the title, stage
    // select), which a key watcher would leave alone.
    void OpenConfirmExit();
    void PressReturn();

    void Update() override;
    // A play sent to the background comes back paused, its pause panel open: the player finds
    // the game where it was left, not running on into the enemies.
    void OnApplicationPause(bool paused) override;

    static void Reflect(engine::TypeBuilder<ConfirmExit>& b);

private:
    void OpenQuestion();

    bool isOpenConfirmExit = false;
    // What the question found when it opened, given back when it closes.
    bool mPausedBefore = false;
    float mTimeScaleBefore = 0.0f;
};

}  // namespace edo
